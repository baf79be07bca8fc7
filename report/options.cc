#include "report/options.h"

#include <algorithm>
#include <optional>

#include "common/command_line.h"
#include "common/error.h"
#include "common/program_info.h"
#include "common/text_to_number.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

constexpr int kExitUsage = 2;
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
    "\n"
    "Files (- for standard output):\n"
    "  --csv FILE      write the CSV table to FILE: every load that matches\n"
    "  --html FILE     write the HTML page to FILE: the best loads, at most N\n"
    "  --lvl FILE      limit file (DEFAULT.LVL)\n"
    "  --dft FILE      settings file (DEFAULT.DFT)\n"
    "  --force         let --csv or --html replace a catalog, *.LVL, *.CHK,\n"
    "                  DEFAULT.DFT or CSV of loads\n"
    "Settings, as spcalc's menus (3) and (7) set them (start values in brackets):\n"
    "  --rsp N         Hatcher and Cooper bullet shape factor (1000)\n"
    "  --mat-et N      Matunas ET bullet shape factor (.0075)\n"
    "  --wrem N        bullet weight remaining, per cent (100)\n"
    "  --bmf N         Bekker mushroom factor (1)\n"
    "  --pmul N        PEN_IDX multiplier (1)\n"
    "  --gell-mul N    gel multiplier (the settings file's); the wet-pack and gel\n"
    "                  limits are worked out again from the settings file\n"
    "  --gmin N        minimum gel penetration, inch, -1 for none (-1)\n"
    "  --limit Y|N     limit WGT_IDX by PEN_IDX (Y)\n"
    "  --class CODE    quarry class of the summary: P, 1A-1G, 2L, 2, 2M, 3, 3D, 4,\n"
    "                  4M or 4H (2)\n"
    "Loads (for the CSV and the page alike):\n"
    "  --name TEXT     only loads whose name or bullet contains TEXT, any case\n"
    "  --diameter MIN:MAX  only loads of a diameter from MIN to MAX inch\n"
    "  --weight MIN:MAX    only loads of a weight from MIN to MAX grain (an end\n"
    "                  may be left out: 150: or :180)\n"
    "  --max-loads N   loads the page shows at most, 1 to 100 (60): those that\n"
    "                  reach the class out to the longest range by the most figures\n"
    "  --sort FIGURE   rank them instead by the range one figure reaches: TLR,\n"
    "                  GRAYS, \"WGT_IDX 1.40\" ... as the CSV's header names them\n"
    "\n"
    "An output is never one of the files read, nor a write-protected file.\n"
    "Exit status: 0 written, 1 a file could not be read or written or no load\n"
    "matches, 2 bad arguments or an output refused.\n";

using NumberField = std::optional<float> ReportInput::*;

// The options that take a number, and the setting each one sets.
struct NumberOption {
  std::string_view name;
  NumberField field;
};

constexpr NumberOption kNumberOptions[] = {
    {"--rsp", &ReportInput::rsp},   {"--mat-et", &ReportInput::mat_et},
    {"--wrem", &ReportInput::wrem}, {"--bmf", &ReportInput::bmf},
    {"--pmul", &ReportInput::pmul}, {"--gell-mul", &ReportInput::gell_mul},
    {"--gmin", &ReportInput::gmin},
};

// The options that take a file name or a text.
constexpr std::string_view kTextOptions[] = {"--lvl",    "--dft",       "--csv",  "--html",
                                             "--limit",  "--class",     "--name", "--diameter",
                                             "--weight", "--max-loads", "--sort"};

CommandLine usage_error(const std::string& what) {
  CommandLine line;
  line.status = kExitUsage;
  line.message = std::string(kName) + ": " + what + "; " + std::string(kUsageLine) + "\n";
  return line;
}

CommandLine answer(std::string text) {
  CommandLine line;
  line.message = std::move(text);
  return line;
}

// A number of an option, read as a typed answer is; none when the text is not one.
std::optional<float> number_of(std::string_view text) {
  if (!is_number_text(text)) return std::nullopt;
  try {
    return common::text_to_number(text);
  } catch (const common::ProgramError&) {
    return std::nullopt;
  }
}

// "MIN:MAX", either end left out; returns an error text, or "" when the value is good.
std::string set_interval(Interval& span, std::string_view value) {
  const std::size_t colon = value.find(':');
  if (colon == std::string_view::npos || value.find(':', colon + 1) != std::string_view::npos) {
    return "'" + std::string(value) + "' is not MIN:MAX";
  }
  for (auto [text, end] : {std::pair{value.substr(0, colon), &span.low},
                           std::pair{value.substr(colon + 1), &span.high}}) {
    if (text.empty()) continue;
    *end = number_of(text);
    if (!*end) return "'" + std::string(text) + "' is not a number";
  }
  if (!span.low && !span.high) return "'" + std::string(value) + "' gives neither end";
  if (span.low && span.high && *span.low > *span.high) {
    return "'" + std::string(value) + "' ends below where it starts";
  }
  return "";
}

// Sets an option's value; returns an error text, or "" when the value is good.
std::string set_option(Options& o, std::string_view name, std::string_view value) {
  for (const NumberOption& option : kNumberOptions) {
    if (name != option.name) continue;
    if (!is_number_text(value)) return "'" + std::string(value) + "' is not a number";
    float number = 0;
    try {
      // Converted as a typed answer is, so the setting is the same single as in spcalc.
      number = common::text_to_number(value);
    } catch (const common::ProgramError&) {
      return "'" + std::string(value) + "' is beyond single precision";
    }
    if (name == "--gell-mul" && !(number > 0)) return "the gel multiplier must be above 0";
    o.input.*option.field = number;
    return "";
  }
  if (value.empty()) return "needs a value";
  if (name == "--lvl") {
    o.input.lvl = value;
  } else if (name == "--dft") {
    o.input.dft = value;
  } else if (name == "--csv") {
    o.csv = value;
  } else if (name == "--html") {
    o.html = value;
  } else if (name == "--limit") {
    if (value != "Y" && value != "y" && value != "N" && value != "n") {
      return "'" + std::string(value) + "' is not Y or N";
    }
    o.input.limit = std::string(value);
  } else if (name == "--class") {
    std::optional<int> cls = parse_class_code(value);
    if (!cls) return "'" + std::string(value) + "' is not a class (P, 1A ... 4H)";
    o.cls = *cls;
  } else if (name == "--name") {
    o.filters.name = value;
  } else if (name == "--diameter") {
    return set_interval(o.filters.diameter, value);
  } else if (name == "--weight") {
    return set_interval(o.filters.weight, value);
  } else if (name == "--max-loads") {
    const bool digits = value.size() <= 9 && std::all_of(value.begin(), value.end(), [](char c) {
                          return c >= '0' && c <= '9';
                        });
    const std::size_t n = digits ? std::stoul(std::string(value)) : 0;
    if (n < 1 || n > kMostLoads) {
      return "'" + std::string(value) + "' is not a whole number from 1 to " +
             whole(static_cast<long>(kMostLoads));
    }
    o.max_loads = n;
  } else if (name == "--sort") {
    o.sort = value;
  }
  return "";
}

bool takes_value(std::string_view name) {
  for (const NumberOption& option : kNumberOptions) {
    if (name == option.name) return true;
  }
  for (std::string_view option : kTextOptions) {
    if (name == option) return true;
  }
  return false;
}

}  // namespace

std::string usage_line() { return std::string(kUsageLine); }

std::string usage_text() {
  return "Usage: ggreport [options] CATALOG.DAT\n       ggreport --help | --version\n\n" +
         std::string(kAbout);
}

std::string version_text() {
  const common::ProgramInfo info{kName, common::suite_name(), common::suite_version(), {}};
  return common::version_line(info) + "\n";
}

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  // --help and --version answer whatever else stands on the line.
  for (std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help") return answer(usage_text());
    if (arg == "--version") return answer(version_text());
  }
  CommandLine line;
  line.run = true;
  std::vector<std::string_view> catalogs;
  std::vector<std::string_view> given;
  common::OptionWords words(args);
  while (words.next()) {
    if (words.is_operand()) {
      catalogs.push_back(words.word());
      continue;
    }
    const std::string_view name = words.word();
    std::optional<std::string_view> value = words.attached_value();
    if (name == "--force" && !value) {
      line.options.force = true;
      continue;
    }
    if (!takes_value(name)) return usage_error("unknown option '" + std::string(name) + "'");
    // A second value would silently take the place of the first.
    if (std::find(given.begin(), given.end(), name) != given.end()) {
      return usage_error(std::string(name) + " is given twice");
    }
    given.push_back(name);
    if (!value) {
      value = words.take_value();
      if (!value) return usage_error(std::string(name) + " needs a value");
    }
    std::string problem = set_option(line.options, name, *value);
    if (!problem.empty()) return usage_error(std::string(name) + ": " + problem);
  }
  if (catalogs.empty()) return usage_error("no catalog given");
  if (catalogs.size() > 1) {
    return usage_error("one catalog only, not '" + std::string(catalogs[0]) + "' and '" +
                       std::string(catalogs[1]) + "'");
  }
  line.options.input.catalog = catalogs[0];
  const Options& o = line.options;
  if (o.csv.empty() && o.html.empty()) return usage_error("nothing to write: give --csv or --html");
  if (o.csv == o.html) return usage_error("--csv and --html name the same file");
  return line;
}

}  // namespace ggreport
