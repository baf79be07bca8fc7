/*
 * Runs the card command: it turns the command line into a CardRequest, has make_card() work the
 * card out, and writes it as text, CSV or a page. Options are read into the request first, then
 * missing ones get defaults, and combinations that clash are refused. The game guide is loaded
 * only after those checks, because a quarry given by weight and a figure given by name can be
 * looked up only in it. The finished card carries its own request, which the spread step reads
 * from then on. card_command() at the end ties run(), the help text and the option groups
 * together.
 */
#include "spload/card_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ballistics/units.h"
#include "files/file_kind.h"
#include "outputs/output_rule.h"
#include "spload/card.h"
#include "spload/card_guide.h"
#include "spload/card_page.h"
#include "spload/chrono_options.h"
#include "spload/columns.h"
#include "spload/data_file.h"
#include "spload/load_options.h"
#include "spload/path_spread.h"
#include "spload/point_blank.h"
#include "spload/record_load.h"
#include "spload/shot_options.h"

namespace spload {
namespace {

// The card's ranges when none are given: 0 to 500 yd by 50.
constexpr DefaultRanges kCardRanges{kDefaultLastRange, 50};
// Read by both default_zero() and the help text, so a change here alters the two together.
constexpr double kDefaultZero = 200;    // yd, or m with --units metric
constexpr double kDefaultWindMph = 10;  // full value, from 9 o'clock

// The table only declares the options. Which of them exclude or need one another (--why, --csv,
// --by-figure, --html -) is checked in run().
const OptionSpec kOwn[] = {
    {"--game", "NAME", "the quarry by name: deer, elk, bear ... (or --class)"},
    {"--class", "CODE", "the quarry by class code: P, 1A ... 2, 2M, 3 ... 4H"},
    {"--game-weight", "W",
     "the quarry by its weight, lb or kg (a plain number kg with --units metric): the class "
     "whose band of game weights holds it (800lb: 3)"},
    {"--figure", "NAME", "one figure decides, as ggreport's CSV heads it (OGW)"},
    {"--lvl", "FILE", "limit file (DEFAULT.LVL)"},
    {"--dft", "FILE", "settings file (DEFAULT.DFT)"},
    {"--csv", "", "CSV instead of the card"},
    {"--why", "",
     "the working: each rated figure's value and class at the --at range (else the last) and "
     "how far it reaches the class"},
    {"--by-figure", "", "with --csv: one row a range and rated figure instead"},
    {"--html", "FILE", "also write the card as a page; - instead of the card"},
    {"--force", "", "let --html replace a suite file, a chronograph export or a drag table"},
    {"--at", "R",
     "where to hold at R (yd or m, added to the ranges): the strike, the hold, and with "
     "--angles, --click the angles, clicks"},
};

// The help before the options; the defaults it names are the ones the card takes, the
// ranges those its range rows show.
std::string about() {
  // One number serves both units: under metric the default zero is 200 m itself, not 200 yd
  // converted.
  const std::string zero = brief(kDefaultZero, 0);
  return "Shows one load against one quarry at each range: velocity and energy as a\n"
         "catalog made by 'spload add' holds them, the path and drift of the shot, and\n"
         "how many of the game guide's rated figures reach the quarry's class (enough\n"
         "when more than half do, or with --figure when that one does), with the\n"
         "highest class most of them reach. The quarry line names the class's band of\n"
         "game weights (3: game of 800 to 1600 lb); --game-weight W picks the class by\n"
         "it. The closing line says how far the load is enough; --at R adds where to\n"
         "hold at R (minus the path and drift: + is high and right), --why the working\n"
         "(each figure's value and class, and how far it reaches the class), and with\n"
         "--vital one line for your zero and one for the best zero of the zone.\n"
         "The zero is --zero or --sight-in when given, else with --vital the\n"
         "zero of the point-blank range, else " +
         zero + " yd (" + zero + " m); the wind " + brief(kDefaultWindMph, 0) +
         " mph from the\nleft (9 o'clock) unless given; ranges 0 to " +
         std::to_string(kCardRanges.last) + " yd (m) by " + std::to_string(kCardRanges.step) +
         ". The game guide is\n"
         "DEFAULT.LVL and DEFAULT.DFT of this folder, else the installed ones.\n";
}

// The zero when neither --zero nor --sight-in is given: with a vital zone the zero of its
// point-blank range, else 200 yd (200 m with --units metric).
void default_zero(CardRequest& request) {
  // A reference into the request, so the zero set below lands in the setup the card is made from.
  ShotOptions& shot = request.setup.shot;
  if (shot.path()) return;
  const bool metres = shot.units == UnitSystem::metric;
  // The vital zone's zero comes first, whatever the units, and is already in yards. Without a
  // zone, metric takes 200 m, which is 200 / 0.9144 = about 218.7 yd, and otherwise the zero is
  // 200 yd.
  const double yd = request.point_blank ? request.point_blank->figures.zero_yd
                    : metres            ? kDefaultZero / ballistics::kMetresPerYard
                                        : kDefaultZero;
  // The zero is kept twice, in yards in the inner shot and as a range marked with its unit. Both
  // must name the same distance.
  shot.shot.zero_yd = yd;
  shot.zero = GivenRange{yd, metres};
}

// The wind when none is given: 10 mph, full value from 9 o'clock.
void default_wind(ShotOptions& shot) {
  if (shot.wind_mph) return;
  shot.wind_mph = kDefaultWindMph;
  // The same wind in ft/s, to be kept in step with wind_mph: 10 mph is about 14.67 ft/s.
  shot.shot.cross_wind_fps = kDefaultWindMph * ballistics::kFpsPerMph;
}

// --at R as given (the grammar of --ranges).
GivenRange at_range(std::string_view text, UnitSystem units) {
  try {
    return parse_given_range(text, units);
  } catch (const UsageError& e) {
    // Rethrown under --at, so that the message names the option the user typed.
    throw UsageError("--at", e.what());
  }
}

// The range among the card's, put in its place when it is not one of them already (to a
// millionth of a yard: 300 m is the sixth step of 50 m).
GivenRange add_range(std::vector<GivenRange>& ranges, const GivenRange& range) {
  constexpr double kSameYd = 1e-6;
  // Finds the first range not below the new one, within the tolerance; this relies on the ranges
  // being in ascending order. For 325 yd among steps of 50 that is 350, so 325 goes in before it.
  // Past the last range the search gives end() and the new one is appended.
  auto place = std::find_if(ranges.begin(), ranges.end(),
                            [&](const GivenRange& r) { return r.yd > range.yd - kSameYd; });
  // The range already there is returned rather than the one asked for, so request.at equals an
  // entry of the list exactly and not just to within rounding.
  if (place != ranges.end() && std::abs(place->yd - range.yd) < kSameYd) return *place;
  ranges.insert(place, range);
  return range;
}

CommandResult run(const Invocation& call) {
  const Arguments& args = call.args;
  args.no_operands();
  CardRequest request(read_setup(args, kCardRanges, true));
  const LoadOptions& load = request.setup.load;
  // Weight and diameter are dereferenced further down when the guide is loaded, so both must be
  // present from here on.
  if (!load.weight_gr) throw UsageError::missing("--weight", "bullet weight");
  if (!load.diameter_in) throw UsageError::missing("--diameter", "bullet diameter");
  if (std::optional<std::string_view> at = args.value("--at")) {
    // Done before the card is made, so that the --at range gets a line of its own when the bullet
    // reaches it.
    request.at = add_range(request.setup.ranges, at_range(*at, request.setup.shot.units));
  }
  request.vital_in = quantity_option(args, "--vital", kPathLength);
  if (request.vital_in) request.point_blank = point_blank_range(request.setup, *request.vital_in);
  // Must be settled before default_zero(), while path() still tells whether the user gave a zero.
  request.best_zero = request.point_blank && !request.setup.shot.path();
  default_zero(request);
  default_wind(request.setup.shot);
  // Empty when the quarry is given by weight; its class is then found once the guide is loaded.
  const std::optional<int> quarry = read_quarry(args);
  if (args.has("--why") && args.has("--csv")) {
    throw UsageError("--why", "not with --csv: the CSV of the working is --by-figure");
  }
  if (args.has("--by-figure") && !args.has("--csv")) {
    throw UsageError("--by-figure", "needs --csv (the text's working is --why)");
  }
  request.why = args.has("--why");
  const std::optional<std::string_view> html = args.value("--html");
  if (html && html->empty()) throw UsageError("--html", "names no file");
  if (html && *html == "-" && args.has("--csv")) {
    throw UsageError("--html", "- (the standard output) not together with --csv");
  }
  const GuideFiles sources = guide_files(args);
  if (html && *html != "-") {
    // Never over a file the card reads: the game guide, the chronograph export, the radar
    // file of --bc-from, the drag table, the catalog or CSV of --from.
    std::vector<std::string> inputs{sources.lvl, sources.dft};
    for (std::string_view option : {"--chrono", "--bc-from", "--from"}) {
      if (std::optional<std::string_view> file = args.value(option)) inputs.emplace_back(*file);
    }
    // FILE:N of --bc-from, unless the whole is a file's name (as read_bc_from reads it).
    if (std::optional<std::string_view> radar = args.value("--bc-from")) {
      // The last colon splits FILE:N, so "radar.txt:3" adds "radar.txt" to the inputs beside the
      // whole text added above. A colon in first place leaves no file name and is passed over.
      // With the error code given, a failed file test counts as "not a file" instead of throwing.
      std::error_code error;
      const std::size_t colon = radar->rfind(':');
      if (colon != std::string_view::npos && colon > 0 &&
          !std::filesystem::is_regular_file(std::string(*radar), error)) {
        inputs.emplace_back(radar->substr(0, colon));
      }
    }
    if (!load.drag_file.empty()) inputs.push_back(load.drag_file);
    // Checked before the guide is loaded and anything is printed, so a refused page name stops the
    // command with no card half delivered.
    outputs::check_output(std::string(*html), files::FileKind::none, inputs, args.has("--force"));
  }
  const LoadedGuide guide = load_guide(sources, static_cast<float>(*load.diameter_in),
                                       static_cast<float>(*load.weight_gr), call.err);
  // The class given by name or code wins; the weight is looked up only without one.
  request.quarry = quarry ? *quarry : guide.class_of_weight(args, request.setup.shot.units);
  if (std::optional<std::string_view> figure = args.value("--figure")) {
    // The place indexes guide.card.figures, and the name is taken from there, so the card shows
    // the guide's spelling and not the user's.
    request.figure = guide.figure_place(*figure);
    request.figure_name = guide.card.figures[*request.figure];
  }
  request.guide_name = sources.lvl;
  Card card = make_card(request, guide.card);
  // Runs only when a velocity spread is asked for. It needs the finished card, since it works from
  // the flight that make_card() computed.
  if (std::optional<double> sd = spread_sd(args, card.request.setup)) {
    const PathSpread spread = path_spread(card.request.setup, card.flight, *sd);
    for (std::size_t i = 0; i < card.lines.size(); ++i) {
      // Lines and spread are matched by index, so path_spread() must give an entry for each line,
      // in the same order. The lines cover only the ranges reached, which may be fewer than those
      // asked for.
      card.lines[i].table.low_in = spread.low_in[i];
      card.lines[i].table.high_in = spread.high_in[i];
    }
    card.spread_columns = true;
    card.spread = spread_words(card.request.setup, card.flight, spread);
  }
  // Goes to the error stream, which keeps the CSV or page on the standard output unmixed.
  report_chrono(call.err, load);
  // The page goes to the standard output in place of the card when its name is "-".
  if (html && *html == "-") {
    call.out << card_page(card, guide.card);
    return 0;
  }
  // --by-figure is tested first because it comes with --csv; the other way round its branch would
  // never be taken.
  call.out << (args.has("--by-figure") ? by_figure_csv(card, guide.card)
               : args.has("--csv")     ? card_csv(card, guide.card)
                                       : card_text(card, guide.card));
  // Only a real file name gets here, as "-" has returned above; the page is written in addition to
  // the text or CSV.
  if (html) write_output_file(std::string(*html), card_page(card, guide.card), call.notices);
  return 0;
}

}  // namespace

const Command& card_command() {
  // The objects here are static because the command returned by reference draws on them after this
  // function ends. They are built once, on the first call, in the order written, so the groups and
  // help text exist before the command that uses them.
  static const RangeOptionGroup card_ranges(kCardRanges);
  static const std::span<const OptionSpec> groups[] = {load_option_group(),
                                                       record_option_group(),
                                                       chrono_load_group(),
                                                       units_option_group(),
                                                       powder_option_group(),
                                                       air_option_group(),
                                                       card_ranges.rows(),
                                                       shot_option_group(),
                                                       sight_option_group(),
                                                       vital_option_group(),
                                                       kOwn};
  static const std::string about_text =
      about() + std::string(kRecordAbout) +
      "The card's velocity, energy and figures are then the record's own.\n";
  static const Command command{"card",
                               "--mv V --bc BC --weight W --diameter D --game NAME [options]\n"
                               "--from FILE (--record N | --name TEXT) --game NAME [options]",
                               "one load against one quarry: enough, and where to hold",
                               about_text,
                               groups,
                               run};
  return command;
}

}  // namespace spload
