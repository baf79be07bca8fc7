#ifndef PROBUL_PROBUL_H_
#define PROBUL_PROBUL_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "files/text_file.h"

namespace probul {

inline constexpr std::string_view kDataFile = "PROBUL.DTA";
inline constexpr std::string_view kTitle = "PROPROTIONAL BULLET WEIGHT AND SECTIONAL DENSITY";
/// The ball column and thirteen heavier ones.
inline constexpr int kColumns = 14;
/// Each column after the ball is this many times the one before (the first, 1.13 squared).
inline constexpr float kGrowth = 1.13f;
/// Seconds between one block and the look at the keyboard.
inline constexpr double kPauseSeconds = 0.3;

/// Elapsed time in seconds; an interface so that tests do not sleep.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double now() = 0;
  virtual void sleep_for(double seconds) = 0;
};

/// The process's monotonic clock.
class SteadyClock : public Clock {
 public:
  double now() override;
  void sleep_for(double seconds) override;
};

/// Waits until the given time has passed on the clock; a clock that runs backwards ends the
/// wait at once.
void pause(Clock& clock, double seconds);

/// The fourteen bullets of one diameter.
struct Block {
  float diameter = 0;                     // inch
  std::array<float, kColumns> weight{};   // grain; column 0 is the lead ball
  std::array<float, kColumns> density{};  // sectional density, lb per square inch
};

/// Weights grow from the ball by 1.13 per step, one single-precision product per column.
/// A diameter of 0 raises error 11 (the density divides 0 by 0).
Block compute_block(float diameter);

/// The diameter through ".###", "#.##" or "##.#", chosen by its size.
std::string diameter_field(float diameter);
/// Up to 2 grains "##.##"; under a pound (7000 grains) the rounded grains through "#####";
/// from a pound up the pounds through "##.##" (under 10 lb), "###.#" (under 100 lb) or
/// "#####".
std::string weight_field(float weight);
/// The density rounded half up to three decimals, through the mask the unrounded density
/// chooses (as for the diameter).
std::string density_field(float density);

/// Prints the weight line, the density line and the label line of a block.
void print_block(console::Console& console, const Block& block);

/// Reads the count and that many diameters. A count that is not a whole number of at least 1,
/// or a field that is not a number, leaves the reading and fills *problem. Reading past the
/// end of the file raises error 62.
std::vector<float> read_diameters(files::ItemReader& reader, std::string* problem);

/// The title and one block per diameter, a look at the keyboard after each ("Q" or "q" ends
/// at once), then the repeat question; any answer but "N" or "n" prints it all again.
/// Returns the exit status.
int show_table(console::Console& console, Clock& clock, const std::vector<float>& diameters);

/// The whole program: reads PROBUL.DTA of the current directory and shows the table.
int run(console::Console& console, Clock& clock);

}  // namespace probul

#endif  // PROBUL_PROBUL_H_
