#include <iostream>
#include <string_view>
#include <vector>

#include "common/replacement_file.h"
#include "spload/spload.h"

int main(int argc, char** argv) {
  common::ignore_file_size_signal();
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return spload::run(args, std::cout, std::cerr);
}
