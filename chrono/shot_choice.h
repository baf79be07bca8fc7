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

/// Which shots of the files to use: --series and --exclude.
struct ShotChoice {
  std::optional<std::string> series;  // "4", or "FILE:4" when several files are read
  std::vector<int> exclude;           // shot numbers as the device prints them
};

/// "3,7" as shot numbers; anything but whole numbers from 1, separated by commas, raises
/// ChoiceError.
std::vector<int> read_shot_list(std::string_view text);

/// A series chosen, with the speeds of the shots it uses.
struct ChosenSeries {
  const ExportFile* file = nullptr;
  const Series* series = nullptr;
  std::vector<Decimal> speeds;  // shots with a speed that are not excluded, in file order
  std::vector<int> excluded;    // as given

  Statistics statistics(SpeedUnit unit) const { return Statistics(speeds, file->unit, unit); }
  /// "FILE series 4", for messages.
  std::string label() const;
};

/// The series the choice takes from the files, in file order and series order within a
/// file: all of them, or those --series names (by the device's number, or FILE:NUMBER). A
/// series no file holds, --exclude with more than one series, a shot number the series does
/// not hold, or an exclusion that leaves no shot raise ChoiceError. A series left with one
/// shot adds a warning (it has no SD or ES) to `warnings`.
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
