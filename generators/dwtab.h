#ifndef GENERATORS_DWTAB_H_
#define GENERATORS_DWTAB_H_

#include <string>

#include "console/console.h"
#include "generators/ladder.h"

namespace generators {

/// The four answers of the diameter-weight generator, with their defaults.
struct DwSettings {
  float proportion = 1.5f;
  std::string rifle_pistol = "R";
  float expansion = 1.71f;  // expanded diameter / bullet diameter
  float velocity = 2300;    // ft/s
};

/// The reference bullet of one class and the optimum game weight it reaches.
struct DwRow {
  float diameter;  // inch
  float weight;    // grain
  float ogw;       // lb
};

/// Finds the diameter whose expanded diameter gives the class's game weight by the
/// diameter-weight index, the bullet weight of that diameter and its optimum game weight.
DwRow dw_row(const DwSettings& settings, const GameClass& game_class);

/// The row of a class as the table shows it: diameter, weight, game weight, code, optimum
/// game weight.
Row dw_table_row(const DwSettings& settings, const GameClass& game_class);

/// The whole program: banner, questions, table on the screen and in the file. Returns the
/// exit status.
int run_dwtab(console::Console& console, const std::string& file_name);

}  // namespace generators

#endif  // GENERATORS_DWTAB_H_
