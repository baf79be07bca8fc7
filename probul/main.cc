#include "common/console.h"
#include "common/program_info.h"
#include "probul/probul.h"

int main(int argc, char** argv) {
  if (auto status =
          common::handle_command_line(argc, argv, common::program_info(common::Program::probul)))
    return *status;
  probul::SteadyClock clock;
  return common::run_program(
      [&clock](common::Console& console) { return probul::run(console, clock); });
}
