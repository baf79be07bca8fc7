#include "common/program_info.h"
#include "console/console.h"
#include "spcalc/spine/session.h"

int main(int argc, char** argv) {
  try {
    const common::ProgramInfo& info = common::program_info(common::Program::spcalc);
    if (auto status = common::handle_command_line(argc, argv, info)) return *status;
    return console::run_program(info.name, [](console::Console& console) {
      spcalc::Session session(console);
      return session.run();
    });
  } catch (...) {
    // Nothing escapes as an abort: what even the frame could not report.
    return console::ended_by_fault("spcalc");
  }
}
