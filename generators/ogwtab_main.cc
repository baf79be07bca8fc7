#include "common/console.h"
#include "common/program_info.h"
#include "generators/ogwtab.h"

int main(int argc, char** argv) {
  if (auto status =
          common::handle_command_line(argc, argv, common::program_info(common::Program::ogwtab)))
    return *status;
  return common::run_program(
      [](common::Console& console) { return generators::run_ogwtab(console, "OGW.TXT"); });
}
