#include "common/program_info.h"

int main(int argc, char** argv) {
  if (auto status =
          common::handle_command_line(argc, argv, common::program_info(common::Program::spcalc))) {
    return *status;
  }
  return 0;
}
