#include "common/console.h"
#include "probul/probul.h"

int main() {
  probul::SteadyClock clock;
  return common::run_program(
      [&clock](common::Console& console) { return probul::run(console, clock); });
}
