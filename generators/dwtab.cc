/*
 * Works back from the game weight of a class to the bullet that matches it by the diameter weight
 * index, then derives the bullet's weight and OGW. run_dwtab collects the settings and hands
 * print_and_write_table two callbacks, one for the lines that record the inputs and one that makes
 * a row from a class. dw_row does the arithmetic and dw_table_row turns its results into text.
 */
#include "generators/dwtab.h"

#include <cmath>

#include "common/error.h"
#include "common/mask.h"
#include "common/number_form.h"

namespace generators {

using common::format_masked;
using common::plain_number;
using common::to_single;

namespace {

// Game weight in lb is (5.5 x expanded diameter in inch)^6.
constexpr double kDiameterWeightCoefficient = 5.5;

}  // namespace

// Solves weight = (5.5 x expansion x d)^6 for d. A game weight of 64 lb with expansion 1 gives 2 /
// 5.5 = 0.3636 inch, and expansion 2 halves that. The bullet weight is built on d, and OGW on that
// weight.
DwRow dw_row(const DwSettings& settings, const GameClass& game_class) {
  const double denominator = std::pow(static_cast<double>(settings.expansion), 6) *
                             std::pow(kDiameterWeightCoefficient, 6);
  const float d =
      to_single(common::real_power(common::divide(game_class.weight, denominator), 1.0 / 6));
  const float b = lead_ball_weight(d);
  const float w = bullet_weight(proportion_factor(settings.rifle_pistol), b, settings.proportion);
  const double v = settings.velocity;
  // The products are formed in double and rounded to single once. OGW grows with the cube of
  // velocity and the square of bullet weight.
  const float o = to_single(v * v * v * (static_cast<double>(w) * w) * kOgwCoefficient);
  return {d, w, o};
}

// The cells must keep the order of the headings in run_dwtab.
Row dw_table_row(const DwSettings& settings, const GameClass& game_class) {
  const DwRow row = dw_row(settings, game_class);
  return Row{format_masked(row.diameter, "#.####"), format_masked(row.weight, "####.#"),
             plain_number(game_class.weight), std::string(game_class.code),
             format_masked(row.ogw, "#####")};
}

int run_dwtab(console::Console& console, const std::string& file_name) {
  DwSettings settings;
  print_banner(console, " DIAMETER WEIGHT v1.23",
               " CALCULATES VALUES FOR *.CHK FILES, USING DIAMETER WEIGHT INDEX");
  ask_proportion(console, settings.proportion, settings.rifle_pistol);
  ask_number(console, "ENTER EXPANSION FACTOR ", settings.expansion, true);
  ask_number(console, "ENTER VELOCITY ", settings.velocity, true);

  // Both callbacks hold the settings by reference, so the questions above have to be answered
  // first.
  print_and_write_table(
      console,
      Headings{{{"BULLET", "BULLET", "GAME", "GAME", "OGW"},
                {"DIA", "WEIGHT", "WEIGHT", "GUIDE", "WEIGHT"},
                {"INCH", "GRAIN", "LB", "INDEX", "LB"}}},
      file_name,
      [&](files::ItemWriter& file) {
        file.write_text("BULLET EXPANSION =");
        file.write_number(settings.expansion);
        file.line_end();
        write_proportion_line(file, settings.proportion, settings.rifle_pistol);
        file.write_text("VELOCITY =");
        file.write_number(settings.velocity);
        file.line_end();
        // The second line end leaves an empty line after the inputs.
        file.line_end();
      },
      [&](const GameClass& game_class) { return dw_table_row(settings, game_class); });
  return common::kExitNormal;
}

}  // namespace generators
