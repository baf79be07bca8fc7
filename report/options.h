#ifndef REPORT_OPTIONS_H_
#define REPORT_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"
#include "gameguide/classes.h"
#include "report/catalog_report.h"
#include "report/selection.h"

namespace ggreport {

/// Loads the page shows when --max-loads does not say; the most it may say, which keeps
/// the page of any catalog under 8 MB.
inline constexpr std::size_t kDefaultMaxLoads = 60;
inline constexpr std::size_t kMostLoads = 100;
/// Loads the summary on standard output (neither --csv nor --html) shows when --max-loads
/// does not say.
inline constexpr std::size_t kDefaultTextLoads = 20;

/// Everything the command line asks for.
struct Options {
  ReportInput input;
  int cls =
      gameguide::kDeerClass;  // the quarry class of the summary, "2" unless --class or --game says
  bool class_given = false;   // --class
  std::string game;           // --game: the quarry's name as the help gives it, "elk"
  /// --game-weight as given: the class is the one whose band holds it, once the guide is
  /// read (game_weight_lb).
  std::optional<std::string> game_weight;
  std::string csv;   // "" when not asked for, "-" standard output
  std::string html;  // "" when not asked for, "-" standard output
  Filters filters;
  std::size_t max_loads = kDefaultMaxLoads;  // loads the page shows at most
  bool max_loads_given = false;              // --max-loads (the text summary has its own)
  std::string sort;                          // the figure that ranks them, "" the default
  std::optional<float> range;                // --range: the range that ranks them, yd
  bool force = false;                        // --force: an output may replace a suite file
};

/// The outcome of reading the command line: a report to make, or a text to print and an
/// exit status (0 for --help and --version on standard output, 2 for a usage error on
/// standard error, one line).
struct CommandLine {
  bool run = false;
  Options options;
  int status = 0;
  std::string message;
};

/// Reads the arguments after the program name. Options may come before or after the
/// catalog, as "--name value" or "--name=value"; "--" ends the options.
CommandLine parse_command_line(const std::vector<std::string_view>& args);

/// The weight of --game-weight in lb: a plain number of pounds, or one followed by lb or kg
/// (a blank between allowed, any case), as spload reads a weight; nothing for a text that
/// is no weight.
std::optional<float> game_weight_lb(std::string_view value);

/// "usage: ggreport [options] CATALOG.DAT", which ends a usage error's message.
std::string usage_line();

/// Every option, as a row: its name, value, help, the help's section and how it is
/// applied. The help lists exactly these, and the command line is read by them.
std::span<const common::OptionRow<Options>> option_rows();

/// The --help text.
std::string usage_text();

/// The --version line, with its line end.
std::string version_text();

}  // namespace ggreport

#endif  // REPORT_OPTIONS_H_
