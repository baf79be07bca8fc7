#ifndef GAMEGUIDE_FORMULA_ROWS_H_
#define GAMEGUIDE_FORMULA_ROWS_H_

#include <array>
#include <string_view>

#include "common/mask.h"
#include "gameguide/working.h"

namespace gameguide {

/// Single-precision constants used in double arithmetic.
inline constexpr double kGravity = 32.174f;  // ft/s^2
inline constexpr double kPi = 3.14159f;

inline double square(double x) { return x * x; }
inline double cube(double x) { return x * x * x; }

/// The inputs the formulas read, widened to double once.
struct Operands {
  explicit Operands(const Working& w)
      : wgt(w.cartridge.wgt),
        dia(w.cartridge.dia),
        vel(w.values.vel),
        en(w.values.en),
        sd(w.q.sd),
        area(w.q.area) {}
  double wgt, dia, vel, en, sd, area;
};

/// What a formula reads: the column's velocity (VEL) or its energy (EN).
enum class Input { velocity, energy };

/// Which table rates a formula.
enum class Rating {
  own_table,     // the limit table of its *.LVL column
  class_weight,  // the class weights GGW
  unrated,       // shown without a class
};

/// One row of a formula screen: the label, the value's screen mask, where its three
/// columns start and how the value is computed and rated.
struct FormulaRow {
  std::string_view label;
  common::Mask mask;  // ends with one blank
  int tab;            // first column; then tab + 22 and tab + 44
  bool stepped;       // columns 2 and 3 are reached by a tab to tab + 20 (tab + 42) first
  Input input;
  Column column;  // limit table and *.LVL column of an own_table row
  Rating rating;
  float (*compute)(Working& w);  // stores the value under its name and returns it
};

/// The limit table that rates a row's value; null for an unrated row.
const LimitTable* table_of(const FormulaRow& row, const GameGuide& guide);

/// Sets the row's input for column 0, 1 or 2 (VEL or EN from the shown velocities and
/// energies), runs its formula and rates the value when the row is rated. Prints nothing.
float run_column(const FormulaRow& row, Working& w, int column);

/// The seventeen rows of the main screen (stopping power, then penetration), in screen
/// order.
const std::array<FormulaRow, 17>& main_rows();

/// The seventeen rows of the additional screen, in screen order.
const std::array<FormulaRow, 17>& additional_rows();

/// Rows 1 to 11 of the additional screen are *.LVL columns 18 to 28; the others are not
/// written.
inline constexpr std::size_t kWrittenAdditionalRows = 11;

/// Sectional density WGT / 7000 / DIA^2, lb per sq in.
float sectional_density(const Cartridge& c);

/// Frontal area (DIA / 2)^2 x 3.14159, sq in.
float frontal_area(const Cartridge& c);

/// Energy VEL^2 x WGT / (32.174 x 7000 x 2) ft-lb, the divisor formed first.
float energy(const Cartridge& c, float vel);

/// Hands a value to classification: it becomes the value last rated, and its class the
/// current class.
void classify(Working& w, float value, const LimitTable& table);

/// Momentum WGT x VEL / (32.174 x 7000), stored as MOM.
float momentum(Working& w);

/// OPTIMAL WGT and OGW: VEL^3 x WGT^2 x 1.5e-12 lb.
float optimal_game_weight(Working& w);

/// The 10% gel penetration at the current VEL and expansion multiplier XP; sets MOM, GELQ
/// and GEL and returns GEL. Classification is left to the caller.
float gell_pen(Working& w);

}  // namespace gameguide

#endif  // GAMEGUIDE_FORMULA_ROWS_H_
