#include "common/console.h"
#include "common/program_info.h"
#include "spcalc/spine/session.h"

int main(int argc, char** argv) {
  if (auto status =
          common::handle_command_line(argc, argv, common::program_info(common::Program::spcalc)))
    return *status;
  return common::run_program([](common::Console& console) {
    spcalc::Session session(console);
    return session.run();
  });
}
