#include "report/options.h"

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
    "Files:\n"
    "  --csv FILE      write the CSV table to FILE\n"
    "  --html FILE     write the HTML page to FILE\n"
    "  --lvl FILE      limit file (DEFAULT.LVL)\n"
    "  --dft FILE      settings file (DEFAULT.DFT)\n"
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
    "\n"
    "Exit status: 0 written, 1 a file could not be read or written, 2 bad arguments.\n";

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
constexpr std::string_view kTextOptions[] = {"--lvl",  "--dft",   "--csv",
                                             "--html", "--limit", "--class"};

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
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (options_ended || arg == "-" || arg.substr(0, 1) != "-") {
      catalogs.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (std::size_t equals = arg.find('='); equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (!takes_value(name)) return usage_error("unknown option '" + std::string(name) + "'");
    if (!value) {
      if (i + 1 == args.size()) return usage_error(std::string(name) + " needs a value");
      value = args[++i];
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
