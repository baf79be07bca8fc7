#ifndef GENERATORS_OGWTAB_H_
#define GENERATORS_OGWTAB_H_

#include <string>

#include "console/console.h"
#include "generators/ladder.h"

namespace generators {

/// The four answers of the optimum-game-weight generator, with their defaults.
struct OgwSettings {
  float proportion = 1.35f;
  std::string rifle_pistol = "R";
  float velocity = 2300;        // ft/s
  float min_diameter = 0.224f;  // inch
};

/// The reference bullet of one class.
struct OgwRow {
  float diameter;  // inch
  float weight;    // grain
  float velocity;  // ft/s
};

/// Finds the bullet that just reaches the class's game weight at the chosen velocity; a
/// bullet thinner than the minimum keeps the minimum diameter and gets the velocity at which
/// it reaches the game weight instead.
OgwRow ogw_row(const OgwSettings& settings, const GameClass& game_class);

/// The row of a class as the table shows it: diameter, weight, velocity, game weight, code.
Row ogw_table_row(const OgwSettings& settings, const GameClass& game_class);

/// The whole program: banner, questions, table on the screen and in the file. Returns the
/// exit status.
int run_ogwtab(console::Console& console, const std::string& file_name);

}  // namespace generators

#endif  // GENERATORS_OGWTAB_H_
