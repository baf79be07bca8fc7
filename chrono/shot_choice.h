#ifndef CHRONO_SHOT_CHOICE_H_
#define CHRONO_SHOT_CHOICE_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chrono/export_file.h"
#include "chrono/statistics.h"

namespace chrono {

/// A --series or --exclude that does not fit the files read; the message says what does.
class ChoiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A shot to leave out: its number as the device prints it within its series, and the
/// series ("5/3" is shot 3 of series 5); without a series, of the one series chosen.
struct ExcludedShot {
  std::optional<std::string> series;
  int shot = 0;
  bool operator==(const ExcludedShot&) const = default;
};

/// Which shots of the files to use: --series and --exclude.
struct ShotChoice {
  std::optional<std::string> series;  // "4", or "FILE:4" when several files are read
  std::vector<ExcludedShot> exclude;
  /// Whether the speeds of the shots taken must be ones a chronograph measures (a lookup of
  /// a series by name alone takes no shot).
  bool check_speeds = true;
};

/// "3,7" or "5/3,6/2" (SERIES/SHOT) as shots to leave out; anything but whole numbers from
/// 1, separated by commas, each perhaps after a series and "/", raises ChoiceError.
std::vector<ExcludedShot> read_shot_list(std::string_view text);

/// A series chosen, with the speeds of the shots it uses.
struct ChosenSeries {
  const ExportFile* file = nullptr;
  const Series* series = nullptr;
  std::vector<Decimal> speeds;  // shots with a speed that are not excluded, in file order
  std::vector<int> excluded;    // the shot numbers left out

  Statistics statistics(SpeedUnit unit) const { return Statistics(speeds, file->unit, unit); }
  /// "FILE series 4", for messages.
  std::string label() const;
};

/// The series the choice takes from the files, in file order and series order within a
/// file: all of them, or those --series names (by the device's number, or FILE:NUMBER). A
/// series no file holds, an exclusion without its series when more than one series is chosen,
/// one naming a series not chosen, a shot number the series does not hold (or holds twice),
/// or exclusions that leave no shot raise ChoiceError. A shot taken whose speed (at the
/// muzzle or downrange) no chronograph measures raises ExportError naming its line, unless
/// it is excluded. A series left with one shot adds a warning (it has no SD or ES) to
/// `warnings`.
std::vector<ChosenSeries> choose(const std::vector<ExportFile>& files, const ShotChoice& choice,
                                 std::vector<std::string>* warnings);

/// The one series a command that takes one velocity uses; more than one raises ChoiceError
/// naming those there are.
ChosenSeries choose_one(const std::vector<ExportFile>& files, const ShotChoice& choice,
                        std::vector<std::string>* warnings);

/// A warning as printed: "FILE:LINE: warning: text" ("FILE: warning: text" without a line).
std::string warning_text(const ExportFile& file, const Warning& warning);

/// The series of the files, for messages: "a.csv: 4, 5, 6; b.csv: 7".
std::string series_list(const std::vector<ExportFile>& files);

}  // namespace chrono

#endif  // CHRONO_SHOT_CHOICE_H_
