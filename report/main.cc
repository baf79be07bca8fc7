/*
 * Hands the arguments after the program name to run, whose result becomes the exit status.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "report/ggreport.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return ggreport::run(args, std::cout, std::cerr);
}
