#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/replacement_file.h"
#include "spload/spload.h"

int main(int argc, char** argv) {
  common::ignore_file_size_signal();
  try {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    return spload::run(args, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    // The report of the run itself ran out of memory: a line that needs none.
    std::fputs("spload: out of memory\n", stderr);
  } catch (const std::exception&) {
    std::fputs("spload: internal error\n", stderr);
  } catch (...) {
    std::fputs("spload: internal error\n", stderr);
  }
  return common::kExitError;
}
