#include "spload/card_command.h"

#include <string>

#include "files/file_kind.h"
#include "spload/card.h"
#include "spload/card_guide.h"
#include "spload/card_page.h"
#include "spload/data_file.h"
#include "spload/load_options.h"
#include "spload/shot_options.h"

namespace spload {
namespace {

// The card's ranges when none are given: 0 to 500 yd by 50.
constexpr DefaultRanges kCardRanges{kDefaultLastRange, 50};
constexpr int kDefaultZeroYd = 200;
constexpr double kDefaultWindMph = 10;  // full value, from 9 o'clock
constexpr double kFpsPerMph = 5280.0 / 3600;

const OptionSpec kOwn[] = {
    {"--game", "NAME", "the quarry by name: deer, elk, bear ... (or --class)"},
    {"--class", "CODE", "the quarry by class code: P, 1A ... 2, 2M, 3 ... 4H"},
    {"--figure", "NAME", "one figure decides, as ggreport's CSV heads it (OGW)"},
    {"--lvl", "FILE", "limit file (DEFAULT.LVL)"},
    {"--dft", "FILE", "settings file (DEFAULT.DFT)"},
    {"--csv", "", "CSV instead of the card"},
    {"--html", "FILE", "also write the card as a page; - instead of the card"},
};

constexpr std::string_view kAbout =
    "Shows one load against one quarry at each range: velocity and energy as a\n"
    "catalog made by 'spload add' holds them, the path and drift of the shot, and\n"
    "how many of the game guide's rated figures reach the quarry's class (enough\n"
    "when more than half do, or with --figure when that one does), with the\n"
    "highest class most of them reach. The closing line says how far the load is\n"
    "enough. Zero 200 yd and a 10 mph wind from the left unless given; ranges 0 to\n"
    "500 yd by 50. The game guide is DEFAULT.LVL and DEFAULT.DFT of this folder,\n"
    "else the installed ones.\n";

int run(const Invocation& call) {
  const Arguments& args = call.args;
  args.no_operands();
  CardRequest request{read_load(args), read_weather(args), read_shot(args)};
  if (!request.load.weight_gr) throw UsageError::missing("--weight", "bullet weight");
  if (!request.load.diameter_in) throw UsageError::missing("--diameter", "bullet diameter");
  request.ranges = read_ranges(args, kCardRanges);
  if (!request.shot.shot.zero_yd) request.shot.shot.zero_yd = kDefaultZeroYd;
  request.wind_given = request.shot.wind_mph.has_value();
  if (!request.wind_given) {
    request.shot.wind_mph = kDefaultWindMph;
    request.shot.shot.cross_wind_fps = kDefaultWindMph * kFpsPerMph;
  }
  request.quarry = read_quarry(args);
  const std::optional<std::string_view> html = args.value("--html");
  if (html && *html == "-" && args.has("--csv")) {
    throw UsageError("--html", "- (the standard output) not together with --csv");
  }
  const GuideFiles sources = guide_files(args);
  if (html && *html != "-") {
    try {
      files::check_output(std::string(*html), files::FileKind::none, {sources.lvl, sources.dft},
                          false);
    } catch (const files::OutputRefused& refused) {
      throw DataFileError(refused.what());
    }
  }
  const LoadedGuide guide = load_guide(sources, static_cast<float>(*request.load.diameter_in),
                                       static_cast<float>(*request.load.weight_gr), call.err);
  if (std::optional<std::string_view> figure = args.value("--figure")) {
    request.figure = guide.figure_place(*figure);
    request.figure_name = guide.figures[*request.figure];
  }
  request.guide_name = sources.lvl;
  const Card card = make_card(request, guide.card);
  // The page goes to the standard output in place of the card when its name is "-".
  if (html && *html == "-") {
    call.out << card_page(card, guide.card);
    return 0;
  }
  call.out << (args.has("--csv") ? card_csv(card, guide.card) : card_text(card, guide.card));
  if (html) write_output_file(std::string(*html), card_page(card, guide.card));
  return 0;
}

}  // namespace

const Command& card_command() {
  static const std::span<const OptionSpec> groups[] = {load_option_group(), air_option_group(),
                                                       range_option_group(kCardRanges),
                                                       shot_option_group(), kOwn};
  static const Command command{"card",
                               "--mv V --bc BC --weight W --diameter D --game NAME [options]",
                               "one load against one quarry: enough, and where to hold",
                               kAbout,
                               groups,
                               run};
  return command;
}

}  // namespace spload
