/*
 * Fits a ballistic coefficient to the downrange speeds in chronograph files and prints the results
 * as text or CSV. Control runs through run: it checks the options, reads the files, picks the
 * series, hands each to measure_series and formats what comes back with aligned or csv. The weight
 * and diameter it reads go into the Bullet line and are not passed to measure_series. Values are
 * held in grains, inches, yards and ft/s throughout, and metric units are applied while the text
 * is put together.
 */
#include "spload/bc_command.h"

#include <sstream>
#include <string>
#include <vector>

#include "ballistics/units.h"
#include "common/csv_writer.h"
#include "spload/chrono_options.h"
#include "spload/columns.h"
#include "spload/load_options.h"
#include "spload/measured_bc.h"

namespace spload {
namespace {

// The table cannot mark an option as required: run itself raises the usage error when --weight or
// --diameter is missing, with --csv too, although the CSV does not show them.
const OptionSpec kOwn[] = {
    {"--weight", "W", "the bullet's weight (grain; g with --units metric)"},
    {"--diameter", "D", "the bullet's diameter (inch; mm with --units metric)"},
    {"--drag", "G1|G7", "the drag function of the BC (G1)"},
    {"--distance-unit", "yd|m",
     "the unit of the distances of a file that does not say (a per-shot export without its "
     "report)"},
    {"--csv", "", "CSV, one row a shot, instead of the text"},
};

// The limits named here (two speeds, 0.01 to 2, 30 yd, 3 decimals) are plain words, so a change of
// the fitting has to be repeated in them.
constexpr std::string_view kAbout =
    "Fits, for each shot of a radar chronograph's files that has a muzzle speed and\n"
    "two speeds downrange or more, the ballistic coefficient whose trajectory,\n"
    "started at that shot's muzzle speed as recorded, in the air given, passes\n"
    "closest to its recorded speeds at their distances (least squares in ft/s), and\n"
    "prints for each series the shots used, the mean BC, its SD and the 95 %\n"
    "interval of the mean (Student's t), the span of the distances and the air.\n"
    "The distances are those of the file's columns (V10;V20;... of a LabRadar\n"
    "report, in its Units distances; the Dx columns of the 2023 app's per-shot\n"
    "export, in the units of the report beside it). A speed of 0 or none is no\n"
    "point; a shot left with fewer than two is left out, so is one whose fit does\n"
    "not settle or gives a BC outside 0.01 to 2, with a warning; a farthest speed\n"
    "under 30 yd (27 m) is warned of as uncertain. The mean of a series, rounded\n"
    "to 3 decimals, is what --bc-from FILE[:N] gives table, mpbr, card and add.\n";

// Takes grains and inches whatever `units` is, and converts for display alone. The sectional
// density is pounds over square inches in both systems: 140 gr at 0.264 in is 0.02 / 0.069696 =
// 0.287.
std::string bullet_line(double weight_gr, double diameter_in, UnitSystem units) {
  const double sd = weight_gr / ballistics::kGrainsPerPound / (diameter_in * diameter_in);
  const bool metric = units == UnitSystem::metric;
  return "Bullet: " +
         (metric ? brief(weight_gr / ballistics::kGrainsPerGram, 2) + " g, " +
                       brief(diameter_in * ballistics::kMillimetresPerInch, 2) + " mm"
                 : brief(weight_gr, 1) + " gr, " + brief(diameter_in, 3) + " in") +
         " (SD " + fixed(sd, 3) + ")\n";
}

// The weather is held in Fahrenheit and inches of mercury: 59 F becomes (59 - 32) / 1.8 = 15 C,
// and 29.92 inHg becomes 1013 hPa.
std::string air_words(const ballistics::Weather& w, UnitSystem units) {
  if (units == UnitSystem::metric) {
    const double celsius =
        (w.temperature_f - ballistics::kFahrenheitAtFreezing) / ballistics::kFahrenheitPerCelsius;
    return brief(celsius, 0) + " C, " +
           brief(w.pressure_inhg * ballistics::kHectopascalsPerInHg, 0) + " hPa, " +
           brief(w.humidity_percent, 0) + " %";
  }
  return weather_text(w);
}

// "Series 6: 10 shots, G7 BC 0.243 (SD 0.006; 95 % of the mean 0.239 to 0.247), from speeds
// at 10 to 50 yd in 59 F, 29.92 inHg, 0 %", the span on a line of its own when wider than a
// screen.
std::string series_text(const SeriesBc& s, const BcFitting& how) {
  const std::size_t n = s.shots.size();
  std::string text = "Series " + chrono::shown(s.chosen.series->name) + ": " + std::to_string(n) +
                     (n == 1 ? " shot, " : " shots, ") +
                     std::string(ballistics::drag_model_name(how.drag)) + " BC " +
                     fixed(s.mean, 3) + " (";
  // `low` alone decides whether there is an interval, and `high` is read on its word, so the two
  // must be set together. A single shot has neither.
  text += s.low ? "SD " + fixed(s.sd, 3) + "; 95 % of the mean " + fixed(*s.low, 3) + " to " +
                      fixed(*s.high, 3)
                : "one shot: no interval";
  text += "),";
  const bool metric = how.units == UnitSystem::metric;
  // The span is kept in yards; 10 to 50 yd is shown as 9 to 46 m.
  const double k = metric ? ballistics::kMetresPerYard : 1;
  const std::string span = "from speeds at " + brief(s.nearest_yd * k, 0) + " to " +
                           brief(s.farthest_yd * k, 0) + (metric ? " m" : " yd") + " in " +
                           air_words(how.weather, how.units);
  // The 1 is the joining space. A text of 76 characters and a span of 51 would make a line of 128,
  // so the span goes below, indented by two.
  if (text.size() + 1 + span.size() <= kHeadingWidth) return text + " " + span + '\n';
  return text + "\n  " + span + '\n';
}

// One row a shot, the file and series repeated in each. The unit of the rms is in its column's
// name, so heading and values must switch on the same `metric`.
std::string csv(const std::vector<SeriesBc>& all, const BcFitting& how) {
  const bool metric = how.units == UnitSystem::metric;
  std::string text;
  common::CsvWriter out(text);
  for (std::string_view head : {"file", "series", "shot", "drag", "bc", "points"}) out.text(head);
  out.text(metric ? "rms_mps" : "rms_fps");
  out.end_row();
  for (const SeriesBc& s : all) {
    for (const ShotBc& shot : s.shots) {
      // Control bytes of a name as \xNN, as in the chronograph's own CSV.
      out.text(chrono::shown(s.chosen.file->name));
      out.text(chrono::shown(s.chosen.series->name));
      out.number(static_cast<long>(shot.number));
      out.text(ballistics::drag_model_name(how.drag));
      // Four decimals here against the three of the text, so a mean taken from the rows loses less
      // to rounding. The BC is the same number in both unit systems.
      out.number_text(fixed(shot.bc, 4));
      out.number(static_cast<long>(shot.points));
      out.number_text(fixed(metric ? shot.rms_fps * ballistics::kMetresPerFoot : shot.rms_fps, 2));
      out.end_row();
    }
  }
  return text;
}

std::string aligned(const std::vector<SeriesBc>& all, const BcFitting& how,
                    const std::string& bullet) {
  std::string text = bullet;
  const chrono::ExportFile* file = nullptr;
  for (const SeriesBc& s : all) {
    // The file's heading is printed when the pointer changes, so series of one file share it as
    // long as they follow one another in `all`.
    if (s.chosen.file != file) {
      file = s.chosen.file;
      text +=
          chrono::shown(file->name) + ": " + std::string(chrono::format_name(file->format)) + '\n';
    }
    text += series_text(s, how);
  }
  return text;
}

// The order matters: a usage error is thrown before a file is read, and a file or fit that fails
// ends the command before anything is written.
CommandResult run(const Invocation& call) {
  const std::vector<std::string_view>& operands = call.args.operands();
  if (operands.empty()) throw UsageError("no chronograph file given");
  const BcFitting how = read_bc_fitting(call.args);
  const std::optional<double> weight = quantity_option(call.args, "--weight", kWeight);
  if (!weight) throw UsageError::missing("--weight", "bullet weight");
  // Written as a negation so that a NaN is refused as well; `*weight <= 0` would let it through.
  if (!(*weight > 0)) throw UsageError("--weight", "the weight must be above 0");
  const std::optional<double> diameter = quantity_option(call.args, "--diameter", kDiameter);
  if (!diameter) throw UsageError::missing("--diameter", "bullet diameter");
  // The diameter's square is a divisor in bullet_line, so 0 must not get that far.
  if (!(*diameter > 0)) throw UsageError("--diameter", "the diameter must be above 0");

  // The chosen series refer to files by pointer, so this vector has to stay in place until the
  // output is made.
  const std::vector<chrono::ExportFile> files =
      read_chrono_files(std::vector<std::string>(operands.begin(), operands.end()), call.args);
  // Warnings of the choice are held back here and written after those of the files, ahead of those
  // of the fits.
  std::ostringstream warnings;
  const std::vector<chrono::ChosenSeries> chosen = chosen_series(files, call.args, &warnings);
  std::vector<SeriesBc> all;
  for (const chrono::ChosenSeries& one : chosen) all.push_back(measure_series(one, how));
  // Everything is worked out before the first byte is written.
  const std::string text = call.args.has("--csv")
                               ? csv(all, how)
                               : aligned(all, how, bullet_line(*weight, *diameter, how.units));
  report_warnings(call.err, files);
  call.err << warnings.str();
  for (const SeriesBc& s : all) {
    for (const std::string& warning : s.warnings) report(call.err, warning);
  }
  call.out << text;
  return 0;
}

}  // namespace

// The command is returned by reference, so it is static, and so is the array of groups it is built
// from. Both are set up at the first call.
const Command& bc_command() {
  static const std::span<const OptionSpec> groups[] = {chrono_choice_group(), units_option_group(),
                                                       air_option_group(), kOwn};
  static const Command command{"bc",
                               "FILE... --weight W --diameter D [--drag G1|G7] [options]",
                               "the BC a radar chronograph's downrange speeds give",
                               kAbout,
                               groups,
                               run};
  return command;
}

}  // namespace spload
