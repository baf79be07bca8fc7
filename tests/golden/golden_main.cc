// golden_write SOURCE FILE: runs every case of tests/golden/golden.h in process and writes
// the numbers of their outputs to FILE (a temporary file beside it, then renamed).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/golden/golden.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: golden_write SOURCE_DIR FILE\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path file = argv[2];
  std::vector<golden::Case> cases = golden::cases();
  for (golden::Case& c : cases) golden::run(c, source);
  const std::filesystem::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    golden::write(out, cases);
    out.flush();
    if (!out) {
      std::cerr << "golden_write: cannot write " << temporary << '\n';
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::cerr << "golden_write: cannot replace " << file << ": " << error.message() << '\n';
    return 1;
  }
  std::cout << cases.size() << " cases written to " << file.string() << '\n';
  return 0;
}
