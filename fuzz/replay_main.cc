// Runs a fuzz target over files and folders of inputs, once each, for compilers without
// libFuzzer: `target_fuzz corpus/target` replays a corpus. Arguments starting with "-" are
// libFuzzer options and are ignored.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument.empty() || argument[0] == '-') continue;
    std::filesystem::path path = std::filesystem::absolute(argument);
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.push_back(path);
    }
  }
  std::sort(inputs.begin(), inputs.end());
  // Every input is read before the first run: a target may change the current directory.
  std::vector<std::string> contents;
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 2;
    }
    contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  for (std::size_t i = 0; i < contents.size(); ++i) {
    std::fprintf(stderr, "Running: %s\n", inputs[i].c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(contents[i].data()),
                           contents[i].size());
  }
  std::fprintf(stderr, "Executed %zu inputs\n", contents.size());
  return 0;
}
