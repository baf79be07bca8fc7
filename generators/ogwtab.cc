/*
 * Builds the optimum-game-weight table by solving game weight = velocity^3 x weight^2 x
 * coefficient for the bullet of each class. Normally the velocity is given and the weight follows;
 * where the resulting bullet is too thin, the diameter is fixed instead and the velocity follows.
 * run_ogwtab collects the settings and hands the row and header functions to the shared table
 * routine.
 */
#include "generators/ogwtab.h"

#include "common/error.h"
#include "common/mask.h"
#include "common/number_form.h"

namespace generators {

using common::divide;
using common::format_masked;
using common::plain_number;
using common::real_power;
using common::to_single;

// For 2L at the defaults, 100 / (2300^3 x 1.5e-12) is about 5479, its root 74.0 grains; divided by
// 1.35 x 2.55 that is a 21.5 grain ball, 0.2429 inch across.
OgwRow ogw_row(const OgwSettings& settings, const GameClass& game_class) {
  const float g = game_class.weight;
  float vv = settings.velocity;
  // Cubed in double; the coefficient itself stays single, which shows in the last digit of some
  // weights.
  const double vv3 = static_cast<double>(vv) * vv * vv;
  float w = to_single(real_power(divide(g, vv3 * kOgwCoefficient), 1.0 / 2));
  const float f = proportion_factor(settings.rifle_pistol);
  float b = to_single(divide(w, static_cast<double>(settings.proportion) * f));
  float d = lead_ball_diameter(b);
  // A diameter equal to the minimum stays as it is.
  if (settings.min_diameter > d) {
    // The order matters, each value resting on the one before. For 1A, 0.224 inch gives a 16.9
    // grain ball, a 58.1 grain bullet and 536 ft/s.
    d = settings.min_diameter;
    b = lead_ball_weight(d);
    w = bullet_weight(f, b, settings.proportion);
    const double w2 = static_cast<double>(w) * w;
    vv = to_single(real_power(divide(g, w2 * kOgwCoefficient), 1.0 / 3));
  }
  return {d, w, vv};
}

Row ogw_table_row(const OgwSettings& settings, const GameClass& game_class) {
  const OgwRow row = ogw_row(settings, game_class);
  return Row{format_masked(row.diameter, "#.####"), format_masked(row.weight, "####.#"),
             format_masked(row.velocity, "####"), plain_number(game_class.weight),
             std::string(game_class.code)};
}

int run_ogwtab(console::Console& console, const std::string& file_name) {
  OgwSettings settings;
  print_banner(console, " OPTIMUM GAME WEIGHT v1.23",
               " CALCULATES VALUES FOR *.CHK FILES, USING OPTIMUM GAME WEIGHT");
  ask_proportion(console, settings.proportion, settings.rifle_pistol);
  ask_number(console, "ENTER VELOCITY ", settings.velocity, true);
  // Zero or below is accepted and switches the minimum off; proportion and velocity must be
  // positive because ogw_row divides by them.
  ask_number(console, "ENTER MINIMUM BULLET DIAMETER ", settings.min_diameter, false);

  print_and_write_table(
      console,
      Headings{{{"BULLET", "BULLET", "BULLET", "OPT GAME"},
                {"DIA", "WEIGHT", "VEL", "WEIGHT"},
                {"INCH", "GRAIN", "FPS", "LB"}}},
      file_name,
      [&](files::ItemWriter& file) {
        // Both callbacks hold settings by reference, which is sound because they run before
        // print_and_write_table returns.
        write_proportion_line(file, settings.proportion, settings.rifle_pistol);
        file.line_end();
      },
      [&](const GameClass& game_class) { return ogw_table_row(settings, game_class); });
  return common::kExitNormal;
}

}  // namespace generators
