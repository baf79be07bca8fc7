/*
 * Runs the diameter-weight generator with DW.TXT as its output file, unless handling the command
 * line already yields an exit status.
 */
#include "common/console.h"
#include "common/program_info.h"
#include "generators/dwtab.h"

int main(int argc, char** argv) {
  if (auto status =
          common::handle_command_line(argc, argv, common::program_info(common::Program::dwtab)))
    return *status;
  return common::run_program(
      [](common::Console& console) { return generators::run_dwtab(console, "DW.TXT"); });
}
