/*
 * Turns the argument list into a CommandLine that holds either filled options or a text with an
 * exit status. One table of rows joins each option's name, help and setter, and serves the parser
 * and the help alike. A setter judges its own value and throws BadOptionValue; parse_command_line
 * turns the option faults it catches into a usage message. Rules that span several options are
 * tested there once all rows have been applied, so the order of options on the line does not
 * matter to them.
 */
#include "report/options.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "ballistics/units.h"
#include "common/command_line.h"
#include "common/error.h"
#include "common/program_info.h"
#include "common/text_to_number.h"
#include "gameguide/quarry.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

constexpr std::string_view kName = "ggreport";
constexpr std::string_view kUsageLine = "usage: ggreport [options] CATALOG.DAT";

// Lines stay within 79 columns.
constexpr std::string_view kAbout =
    "Rates every load of a cartridge catalog at every range the catalog lists, by\n"
    "every figure of spcalc and against the same game guide: the 28 rated figures,\n"
    "JAM, GRAYS, GRAY_1.4, GRAY_2.0, MPGW, WGT_IDX and PEN_IDX for each diameter\n"
    "multiplier and the wet-pack and gel penetrations. Writes a CSV table, one row\n"
    "per load and range, and an HTML page: for the chosen class, the longest range\n"
    "at which each load still reaches it by each figure, and a chart per figure.\n"
    "With neither --csv nor --html, the page's summary table goes to standard output\n"
    "as text within 100 columns: its first columns, the same loads, the same order.\n";

constexpr std::string_view kEnd =
    "An output is never one of the files read, the other output, nor a file you\n"
    "may not write; it replaces a suite file, a chronograph export or a drag table\n"
    "only with --force.\n"
    "Exit status: 0 written, 1 a file could not be read or written or no load\n"
    "matches, 2 bad arguments or an output refused.\n";

// The help of an option starts in column 19.
constexpr std::size_t kHelpColumn = 18;

// Section titles for the help: each row of the table carries one of these three.
constexpr std::string_view kFiles = "Files (- for standard output):";
constexpr std::string_view kSettings =
    "Settings, as spcalc's menus (3) and (7) set them (start values in brackets):";
constexpr std::string_view kLoads = "Loads (for the CSV and the page alike):";

// run keeps its default of false, so the caller has only a message and a status to act on, never
// options.
CommandLine usage_error(const std::string& what) {
  CommandLine line;
  line.status = common::kExitUsage;
  line.message = std::string(kName) + ": " + what + "; " + std::string(kUsageLine) + "\n";
  return line;
}

// Both run and status keep their defaults, false and 0: a text to print and a successful exit.
CommandLine answer(std::string text) {
  CommandLine line;
  line.message = std::move(text);
  return line;
}

// Setters rely on this never returning: set_class reads *cls right after its test, and setting()
// may end in a catch block without a return.
[[noreturn]] void refuse(std::string_view value, std::string_view why) {
  throw common::BadOptionValue("'" + std::string(value) + "' " + std::string(why));
}

// A number of an option, read as a typed answer is; none when the text is not one.
std::optional<float> number_of(std::string_view text) {
  // The form is tested first; a text of the right form can still fail to convert, which
  // text_to_number reports by throwing, and that too becomes none.
  if (!is_number_text(text)) return std::nullopt;
  try {
    return common::text_to_number(text);
  } catch (const common::ProgramError&) {
    return std::nullopt;
  }
}

// A setting's number, converted as a typed answer is, so that the setting is the same
// single as in spcalc.
float setting(std::string_view value) {
  // The same two tests as in number_of, kept apart here so that each failure gets its own message.
  if (!is_number_text(value)) refuse(value, "is not a number");
  try {
    return common::text_to_number(value);
  } catch (const common::ProgramError&) {
    refuse(value, "is beyond single precision");
  }
}

// The field is a template argument, so each instance is a plain function with the signature a row
// needs, and one body serves all the settings that have no limits of their own.
template <std::optional<float> ReportInput::*field>
void set_setting(Options& o, std::string_view value) {
  o.input.*field = setting(value);
}

void set_gell_mul(Options& o, std::string_view value) {
  const float number = setting(value);
  // Written as a negated comparison so that a NaN, for which every comparison is false, is refused
  // along with 0 and negative numbers.
  if (!(number > 0)) throw common::BadOptionValue("the gel multiplier must be above 0");
  o.input.gell_mul = number;
}

// A file name or a text: an empty one is no value.
std::string text(std::string_view value) {
  if (value.empty()) throw common::BadOptionValue("needs a value");
  return std::string(value);
}

// "MIN:MAX", either end left out.
void set_interval(Interval& span, std::string_view value) {
  const std::size_t colon = value.find(':');
  // Exactly one colon is required: "150" and "1:2:3" both fail.
  if (colon == std::string_view::npos || value.find(':', colon + 1) != std::string_view::npos) {
    refuse(value, "is not MIN:MAX");
  }
  // The pairs hold pointers to the two ends, so the loop writes into the caller's interval. "150:"
  // sets low to 150 and leaves high unset; ":180" does the reverse.
  for (auto [part, end] : {std::pair{value.substr(0, colon), &span.low},
                           std::pair{value.substr(colon + 1), &span.high}}) {
    if (part.empty()) continue;
    *end = number_of(part);
    if (!*end) refuse(part, "is not a number");
  }
  // A lone ":" passes the loop without setting anything and is caught here.
  if (!span.low && !span.high) refuse(value, "gives neither end");
  // Equal ends are allowed: "168:168" passes, "180:150" does not.
  if (span.low && span.high && *span.low > *span.high) refuse(value, "ends below where it starts");
}

// The letter is stored in the case it was typed, so code that reads the limit must accept both "y"
// and "Y".
void set_limit(Options& o, std::string_view value) {
  const std::string limit = text(value);
  if (limit != "Y" && limit != "y" && limit != "N" && limit != "n") refuse(value, "is not Y or N");
  o.input.limit = limit;
}

void set_class(Options& o, std::string_view value) {
  // Called for its throw on an empty value, so that the user reads "needs a value" instead of a
  // complaint about ''. The setters below that drop its result do the same.
  text(value);
  std::optional<int> cls = parse_class_code(value);
  if (!cls) refuse(value, "is not a class (P, 1A ... 4H)");
  o.cls = *cls;
  // The class has a default, so its value alone cannot show that --class was given; the test for
  // conflicting options needs this flag.
  o.class_given = true;
}

void set_game(Options& o, std::string_view value) {
  text(value);
  const gameguide::GameMatch match = gameguide::resolve_game(value);
  if (!match.quarry) refuse(value, gameguide::unmatched_text(match));
  o.cls = match.quarry->cls;
  // The name comes from the matched quarry, not from what was typed, so a prefix is stored in
  // full. A name that is not empty also marks --game as given.
  o.game = match.quarry->name;
}

// Stored without a test of its form; game_weight_lb later answers nothing for a text that is no
// weight.
void set_game_weight(Options& o, std::string_view value) { o.game_weight = text(value); }

// True for one to `most` decimal digits and nothing else.
bool digits_only(std::string_view text, std::size_t most) {
  return !text.empty() && text.size() <= most &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void set_max_loads(Options& o, std::string_view value) {
  text(value);
  // At most 9 digits keep the value within what stoul can return, so it cannot throw. Any other
  // text, such as "+5" or "5.0", becomes 0 and fails the lower bound below.
  const std::size_t n = digits_only(value, 9) ? std::stoul(std::string(value)) : 0;
  if (n < 1 || n > kMostLoads) {
    refuse(value, "is not a whole number from 1 to " + whole(static_cast<long>(kMostLoads)));
  }
  o.max_loads = n;
  o.max_loads_given = true;
}

// Whole yards, as a catalog's header gives its ranges.
void set_range(Options& o, std::string_view value) {
  text(value);
  // Six digits reach 999999, well below 2^24, so the conversion to float is exact and the range
  // can be compared with another whole number of yards without rounding trouble.
  if (!digits_only(value, 6)) refuse(value, "is not a whole number of yards");
  o.range = static_cast<float>(std::stol(std::string(value)));
}

using Row = common::OptionRow<Options>;

// Every option: the help lists these rows, and the command line is read by them.
std::span<const Row> rows() {
  // The numbers come from the constants in the header, so the help follows when a limit changes.
  // This text and the table are static because the span returned must outlive the call.
  static const std::string max_loads =
      "loads the page shows at most, 1 to " + whole(static_cast<long>(kMostLoads)) + " (" +
      whole(static_cast<long>(kDefaultMaxLoads)) + "; the summary on standard output " +
      whole(static_cast<long>(kDefaultTextLoads)) +
      "): those that reach the class out to the longest range by the most figures";
  // A new option needs one row here and nothing in the parser, unless it excludes another option;
  // parse_command_line tests such pairs. Setters are functions or lambdas without captures, and
  // all they change is the Options passed in.
  static const Row table[] = {
      {"--csv", "FILE", "write the CSV table to FILE: every load that matches", kFiles,
       [](Options& o, std::string_view v) { o.csv = text(v); }},
      {"--html", "FILE", "write the HTML page to FILE: the best loads, at most N", kFiles,
       [](Options& o, std::string_view v) { o.html = text(v); }},
      {"--lvl", "FILE", "limit file (DEFAULT.LVL)", kFiles,
       [](Options& o, std::string_view v) { o.input.lvl = text(v); }},
      {"--dft", "FILE", "settings file (DEFAULT.DFT)", kFiles,
       [](Options& o, std::string_view v) { o.input.dft = text(v); }},
      {"--force", "",
       "let --csv or --html replace a catalog, *.LVL, *.CHK, DEFAULT.DFT, CSV of loads, "
       "chronograph export or drag table",
       kFiles, [](Options& o, std::string_view) { o.force = true; }},
      {"--rsp", "N", "Hatcher and Cooper bullet shape factor (1000)", kSettings,
       set_setting<&ReportInput::rsp>},
      {"--mat-et", "N", "Matunas ET bullet shape factor (.0075)", kSettings,
       set_setting<&ReportInput::mat_et>},
      {"--wrem", "N", "bullet weight remaining, per cent (100)", kSettings,
       set_setting<&ReportInput::wrem>},
      {"--bmf", "N", "Bekker mushroom factor (1)", kSettings, set_setting<&ReportInput::bmf>},
      {"--pmul", "N", "PEN_IDX multiplier (1)", kSettings, set_setting<&ReportInput::pmul>},
      {"--gell-mul", "N",
       "gel multiplier (the settings file's); the wet-pack and gel limits are worked out again "
       "from the settings file",
       kSettings, set_gell_mul},
      {"--gmin", "N", "minimum gel penetration, inch, -1 for none (-1)", kSettings,
       set_setting<&ReportInput::gmin>},
      {"--limit", "Y|N", "limit WGT_IDX by PEN_IDX (Y)", kSettings, set_limit},
      {"--class", "CODE",
       "quarry class of the summary: P, 1A-1G, 2L, 2, 2M, 3, 3D, 4, 4M or 4H (2 deer)", kSettings,
       set_class},
      {"--game", "NAME",
       "the quarry of the summary by name instead: rat, squirrel, rabbit, jack rabbit, fox, "
       "racoon, coyote, wolf, antelope, deer, bear, elk, moose, lion or elephant (any case, a "
       "prefix of one name); 4M and 4H by --class only",
       kSettings, set_game},
      {"--game-weight", "W",
       "the quarry by its weight instead: the class whose band of game weights holds W, in lb "
       "(650, 650lb) or kg (300kg); the page lists the bands",
       kSettings, set_game_weight},
      {"--name", "TEXT", "only loads whose name or bullet contains TEXT, any case", kLoads,
       [](Options& o, std::string_view v) { o.filters.name = text(v); }},
      {"--diameter", "MIN:MAX", "only loads of a diameter from MIN to MAX inch", kLoads,
       [](Options& o, std::string_view v) { set_interval(o.filters.diameter, text(v)); }},
      {"--weight", "MIN:MAX",
       "only loads of a weight from MIN to MAX grain (an end may be left out: 150: or :180)",
       kLoads, [](Options& o, std::string_view v) { set_interval(o.filters.weight, text(v)); }},
      {"--max-loads", "N", max_loads, kLoads, set_max_loads},
      {"--sort", "FIGURE",
       "rank them instead by the range one figure reaches: TLR, GRAYS, \"WGT_IDX 1.40\" ... as "
       "the CSV's header names them",
       kLoads, [](Options& o, std::string_view v) { o.sort = text(v); }},
      {"--range", "R",
       "rank them instead by how many figures reach the class at R, a range of the catalog in "
       "whole yards; the page shows the count",
       kLoads, set_range},
  };
  return table;
}

// The message of a command line the rows cannot take.
std::string fault_text(const common::OptionFault& fault) {
  using Kind = common::OptionFault::Kind;
  // The value itself is at fault only for bad_value, which leaves the switch so that the reason
  // follows the option's name, as in "--max-loads: '0' is not a whole number from 1 to 100".
  switch (fault.kind()) {
    case Kind::unknown:
      return "unknown option '" + fault.option() + "'";
    case Kind::given_twice:
      return fault.option() + " is given twice";
    case Kind::needs_value:
      return fault.option() + " needs a value";
    case Kind::takes_no_value:
      return fault.option() + ": takes no value";
    case Kind::bad_value:
      break;
  }
  return fault.option() + ": " + fault.what();
}

}  // namespace

std::optional<float> game_weight_lb(std::string_view value) {
  std::string number(value);
  double per_unit = 1;
  // More than a test: on a match it also cuts the unit and the blanks before it from number, so
  // "650 LB" becomes "650". The unit must be passed in lower case, as only the text's letters are
  // folded.
  auto ends_with = [&](std::string_view unit) {
    if (number.size() < unit.size()) return false;
    for (std::size_t i = 0; i < unit.size(); ++i) {
      const char c = number[number.size() - unit.size() + i];
      // The cast to unsigned char is needed because tolower is undefined for negative values,
      // which a char outside ASCII may have.
      if (static_cast<char>(std::tolower(static_cast<unsigned char>(c))) != unit[i]) return false;
    }
    number.resize(number.size() - unit.size());
    while (!number.empty() && number.back() == ' ') number.pop_back();
    return true;
  };
  // Kilograms are divided by the kilograms in a pound, so "300kg" comes out at about 661 lb.
  if (ends_with("kg")) {
    per_unit = 1 / ballistics::kKilogramsPerPound;
  } else {
    // Called only to cut the unit: pounds need no factor, and a plain number has nothing to cut,
    // so the result is not used.
    ends_with("lb");
  }
  const std::optional<float> weight = number_of(number);
  if (!weight) return std::nullopt;
  // The product is formed in double and rounded to single once, at the end.
  return static_cast<float>(*weight * per_unit);
}

std::string usage_line() { return std::string(kUsageLine); }

std::span<const common::OptionRow<Options>> option_rows() { return rows(); }

std::string usage_text() {
  const std::span<const Row> groups[] = {rows()};
  return "Usage: ggreport [options] CATALOG.DAT\n       ggreport --help | --version\n\n" +
         std::string(kAbout) + "\n" + common::option_help<Options>(groups, kHelpColumn) + "\n" +
         std::string(kEnd);
}

std::string version_text() {
  const common::ProgramInfo info{kName, common::suite_name(), common::suite_version(), {}};
  return common::version_line(info) + "\n";
}

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  // --help and --version answer whatever else stands on the line.
  switch (common::help_or_version(args)) {
    case common::Asked::help:
      return answer(usage_text());
    case common::Asked::version:
      return answer(version_text());
    case common::Asked::nothing:
      break;
  }
  CommandLine line;
  // Set before anything is checked. Each error below returns a new CommandLine from usage_error
  // instead of this one, so options filled only in part are never handed on as a report to make.
  line.run = true;
  const std::span<const Row> groups[] = {rows()};
  std::vector<std::string_view> catalogs;
  try {
    // Fills line.options through the rows and returns the arguments that belong to no option,
    // which are taken as catalogs.
    catalogs = common::apply_options<Options>(args, groups, line.options);
  } catch (const common::OptionFault& fault) {
    return usage_error(fault_text(fault));
  }
  // Exactly one catalog must remain after this test and the next, which is what makes catalogs[0]
  // valid below.
  if (catalogs.empty()) return usage_error("no catalog given");
  if (catalogs.size() > 1) {
    return usage_error("one catalog only, not '" + std::string(catalogs[0]) + "' and '" +
                       std::string(catalogs[1]) + "'");
  }
  line.options.input.catalog = catalogs[0];
  const Options& o = line.options;
  // Two empty names are equal as well, but mean that neither output was asked for, hence the first
  // condition. "-" for both is refused, since the table and the page would mix on standard output.
  if (!o.csv.empty() && o.csv == o.html) return usage_error("--csv and --html name the same file");
  // Counts which of the three were given: "--class 2 --game elk" makes 2 and is refused, while the
  // default class alone counts 0.
  if ((o.class_given ? 1 : 0) + (o.game.empty() ? 0 : 1) + (o.game_weight ? 1 : 0) > 1) {
    return usage_error("--game, --class and --game-weight each name the quarry: give one");
  }
  // The range is an optional, so "--range 0" counts as given even though its value is 0.
  if (o.range && !o.sort.empty()) {
    return usage_error("--range and --sort both rank the page's loads: give one of them");
  }
  return line;
}

}  // namespace ggreport
