/*
 * Loads the guide from its settings file and limit file, and answers which game weights belong to
 * which class. Both files go through one helper that opens, reads and closes them and turns reader
 * errors into GuideFileError with the file's name. The settings are read before the limits, so a
 * fault in the settings file ends the load before the limit file is opened. The weight functions
 * work on the class weights held in the guide.
 */
#include "gameguide/guide_reader.h"

#include "common/csv_writer.h"
#include "files/text_file.h"
#include "gameguide/classes.h"
#include "gameguide/lvl_file.h"
#include "gameguide/settings_file.h"

namespace gameguide {

namespace {

using common::ErrorCode;
using common::ProgramError;

constexpr int kSettingsFile = 1;
constexpr int kLimitFile = 2;

// Opens one file, reads it with `read` and closes it; the end of the file and the other
// errors of the reader become the messages of the file.
void read_file(files::FileTable& table, const OpenGuideFile& open, int number,
               const std::string& name, files::FileKind kind, const std::string& ends_early,
               const std::function<void(files::ItemReader&)>& read) {
  // Opening stays outside the try block, so an error raised by the caller's own opener passes on
  // in its own words.
  open(table, number, name, kind);
  try {
    read(table.reader(number));
  } catch (const ProgramError& error) {
    // Both paths close the file, which frees the number: the settings file may be opened a second
    // time under the same one.
    table.close(number);
    if (error.code() == ErrorCode::input_past_end) throw GuideFileError(name + ": " + ends_early);
    throw GuideFileError(name + ": cannot be used: " + what_went_wrong(error));
  }
  table.close(number);
}

}  // namespace

std::string what_went_wrong(const ProgramError& error) {
  switch (error.code()) {
    case ErrorCode::illegal_function_call:
      return "a value outside a formula's domain (error 5)";
    case ErrorCode::overflow:
      return "a value beyond single precision (error 6)";
    case ErrorCode::division_by_zero:
      return "a division by zero (error 11)";
    default:
      return "error " + std::to_string(error.number());
  }
}

void read_guide(const GuideFiles& names, const OpenGuideFile& open, std::optional<float> gell_mul,
                Settings& settings, GameGuide& guide) {
  files::FileTable table;
  const std::string settings_end = "the file ends before its 44 numbers";
  read_file(table, open, kSettingsFile, names.dft, files::FileKind::settings, settings_end,
            [&](files::ItemReader& in) { dft_read(in, settings, guide); });
  if (gell_mul) {
    // The new multiplier has to be in the settings before the second read, which is handed them;
    // gell_prev follows only once that read has succeeded.
    settings.gellmul = *gell_mul;
    read_file(table, open, kSettingsFile, names.dft, files::FileKind::settings, settings_end,
              [&](files::ItemReader& in) { dft_reread_penetration_limits(in, settings, guide); });
    settings.gell_prev = settings.gellmul;
  }
  read_file(table, open, kLimitFile, names.lvl, files::FileKind::limits,
            "the file ends before its header and 16 rows of 28 limits",
            [&](files::ItemReader& in) { lvl_read(in, guide); });
}

WeightBand class_weight_band(const GameGuide& guide, int cls) {
  // Class 15 reads slot 16 below, so a larger class would run past the ladder.
  if (cls < 0 || cls >= kClassCount) throw std::out_of_range("no class " + std::to_string(cls));
  const std::size_t k = static_cast<std::size_t>(cls);
  return WeightBand{cls == 0 ? 0.0f : guide.ggw[k], guide.ggw[k + 1]};
}

std::string weight_text(float lb) { return common::shortest_text(lb); }

std::optional<int> class_of_weight(const GameGuide& guide, float weight_lb) {
  for (int cls = 0; cls < kClassCount; ++cls) {
    const WeightBand band = class_weight_band(guide, cls);
    if (band.lower <= weight_lb && weight_lb < band.upper) return cls;
  }
  return std::nullopt;
}

}  // namespace gameguide
