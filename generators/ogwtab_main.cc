#include "common/program_info.h"
#include "console/console.h"
#include "generators/ogwtab.h"

int main(int argc, char** argv) {
  try {
    const common::ProgramInfo& info = common::program_info(common::Program::ogwtab);
    if (auto status = common::handle_command_line(argc, argv, info)) return *status;
    return console::run_program(info.name, [](console::Console& console) {
      return generators::run_ogwtab(console, "OGW.TXT");
    });
  } catch (...) {
    // Nothing escapes as an abort: what even the frame could not report.
    return console::ended_by_fault("ogwtab");
  }
}
