#include "common/console.h"
#include "generators/dwtab.h"

int main() {
  return common::run_program(
      [](common::Console& console) { return generators::run_dwtab(console, "DW.TXT"); });
}
