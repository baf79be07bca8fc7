#include "common/program_info.h"
#include "console/console.h"
#include "probul/probul.h"

int main(int argc, char** argv) {
  try {
    const common::ProgramInfo& info = common::program_info(common::Program::probul);
    if (auto status = common::handle_command_line(argc, argv, info)) return *status;
    probul::SteadyClock clock;
    return console::run_program(
        info.name, [&clock](console::Console& console) { return probul::run(console, clock); });
  } catch (...) {
    // Nothing escapes as an abort: what even the frame could not report.
    return console::ended_by_fault("probul");
  }
}
