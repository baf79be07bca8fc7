#ifndef GAMEGUIDE_GUIDE_READER_H_
#define GAMEGUIDE_GUIDE_READER_H_

// The game guide read from its two files, the settings file (DEFAULT.DFT) and a limit file
// (*.LVL), with one wording of what can go wrong in them; and the game weights of each
// class. Every program that rates loads outside the calculator's menus reads it here:
//
//   gameguide::Working w;  // the settings at their start values
//   gameguide::read_guide({"DEFAULT.LVL", "DEFAULT.DFT"}, open_file, std::nullopt,
//                         w.settings, w.guide);
//   gameguide::Rater rater(w.guide, w.settings);

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/error.h"
#include "files/file_kind.h"
#include "gameguide/working.h"

namespace files {
class FileTable;
}  // namespace files

namespace gameguide {

/// A settings or limit file that cannot be used; the message names it and says why:
/// "DEFAULT.DFT: the file ends before its 44 numbers", "DEFAULT.LVL: the file ends before
/// its header and 16 rows of 28 limits", "DEFAULT.DFT: cannot be used: a division by zero
/// (error 11)".
class GuideFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a program error means in a message: "a division by zero (error 11)", "a value
/// outside a formula's domain (error 5)", "a value beyond single precision (error 6)",
/// else "error N".
std::string what_went_wrong(const common::ProgramError& error);

/// The names of the game guide's two files.
struct GuideFiles {
  std::string lvl = "DEFAULT.LVL";  // the limit file
  std::string dft = "DEFAULT.DFT";  // the settings file
};

/// How a program opens a file of the game guide: as file `number` of `files` (1 the
/// settings, 2 the limit file, as the calculator numbers them), `kind` saying which. A
/// program raises its own error, in its own words, for a file it cannot open or will not
/// use.
using OpenGuideFile = std::function<void(files::FileTable& files, int number,
                                         const std::string& name, files::FileKind kind)>;

/// Reads the settings file (its gel multiplier into `settings`, its tables into `guide`),
/// then, with `gell_mul`, the settings file again for that multiplier as menu (7) does,
/// then the limit file's 28 tables into `guide`. Each file is opened through `open` and
/// closed after it is read. Raises GuideFileError naming the file that cannot be used.
void read_guide(const GuideFiles& names, const OpenGuideFile& open, std::optional<float> gell_mul,
                Settings& settings, GameGuide& guide);

/// The game weights of a class, in lb: lower <= weight < upper.
struct WeightBand {
  float lower = 0;
  float upper = 0;
};

/// The band of class `cls` (0 "P " to 15 "4H"): from the class weight GGW(cls) (0 for
/// class P) up to GGW(cls + 1). std::out_of_range for another class.
WeightBand class_weight_band(const GameGuide& guide, int cls);

/// The lowest class whose band holds `weight_lb` (lower <= weight < upper); nothing for a
/// weight that no band holds (below 0, at or above the upper weight of 4H, or not a
/// number).
std::optional<int> class_of_weight(const GameGuide& guide, float weight_lb);

/// A game weight of a band as both ggreport's page and spload's card write it, lb without
/// the unit: the shortest text that reads back as the same single ("0.78", "3.125", "800").
std::string weight_text(float lb);

}  // namespace gameguide

#endif  // GAMEGUIDE_GUIDE_READER_H_
