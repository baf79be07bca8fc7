#ifndef REPORT_OPTIONS_H_
#define REPORT_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

#include "report/catalog_report.h"

namespace ggreport {

/// Everything the command line asks for.
struct Options {
  ReportInput input;
  int cls = 9;       // the quarry class of the summary, "2" unless --class says otherwise
  std::string csv;   // "" when not asked for
  std::string html;  // "" when not asked for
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

/// The --help text.
std::string usage_text();

/// The --version line, with its line end.
std::string version_text();

}  // namespace ggreport

#endif  // REPORT_OPTIONS_H_
