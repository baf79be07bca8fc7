#include "common/console.h"
#include "generators/ogwtab.h"

int main() {
  return common::run_program(
      [](common::Console& console) { return generators::run_ogwtab(console, "OGW.TXT"); });
}
