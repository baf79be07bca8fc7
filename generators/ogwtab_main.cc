/*
 * Runs the optimum-game-weight generator under the common program runner, unless the command line
 * already settles the exit status.
 */
#include "common/console.h"
#include "common/program_info.h"
#include "generators/ogwtab.h"

int main(int argc, char** argv) {
  const common::ProgramInfo& info = common::program_info(common::Program::ogwtab);
  if (auto status = common::handle_command_line(argc, argv, info)) return *status;
  return common::run_program(info.name, [](common::Console& console) {
    return generators::run_ogwtab(console, "OGW.TXT");
  });
}
