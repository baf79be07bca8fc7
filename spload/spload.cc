#include "spload/spload.h"

#include <exception>
#include <new>
#include <string>

#include "common/command_line.h"
#include "common/error.h"
#include "common/file_guard.h"
#include "common/file_notice.h"
#include "common/printable.h"
#include "common/program_info.h"
#include "files/file_kind.h"
#include "spload/catalog_edit.h"
#include "spload/command.h"
#include "spload/data_file.h"

namespace spload {
namespace {

constexpr std::string_view kName = "spload";

// Lines stay within 79 columns.
constexpr std::string_view kAbout =
    "Describes your own loads: from the muzzle velocity of the chronograph and the\n"
    "ballistic coefficient of the bullet box, the velocity, energy, time of flight,\n"
    "path and drift at each range, by a point-mass model with the G1 or G7 drag\n"
    "function and the air of the day.\n";

constexpr std::string_view kEnd =
    "\n"
    "'spload COMMAND --help' shows the options of a command.\n"
    "Exit status: 0 done, 1 a file problem or errors found, 2 bad arguments.\n";

// Names must match exactly; an unknown one gives nullptr. The pointer leads to the table's own
// entry, which therefore has to outlive the call to commands().
const Command* find_command(std::string_view name) {
  for (const Command& command : commands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// The usage line of a message: the command's first form.
std::string usage_line(const Command& command) {
  const std::string_view first = command.synopsis.substr(0, command.synopsis.find('\n'));
  return "spload " + std::string(command.name) + " " + std::string(first);
}

// The usage lines of the help: each form of the command under the first.
std::string usage_lines(const Command& command) {
  std::string lines;
  for (std::size_t start = 0; start <= command.synopsis.size();) {
    std::size_t end = command.synopsis.find('\n', start);
    if (end == std::string_view::npos) end = command.synopsis.size();
    lines += (lines.empty() ? "Usage: spload " : "       spload ") + std::string(command.name) +
             " " + std::string(command.synopsis.substr(start, end - start)) + '\n';
    start = end + 1;
  }
  return lines;
}

// Options and commands are listed in columns: the help of an option from column 25, the
// summary of a command from column 13.
constexpr std::size_t kOptionHelpColumn = 24;
constexpr std::size_t kSummaryColumn = 12;

// A null command means none was recognised, and the general usage line is shown instead. The
// status is returned so that callers can end with this call.
int usage_error(std::ostream& err, const std::string& what, const Command* command) {
  report(err, what + "; usage: " +
                  (command ? usage_line(*command) : "spload COMMAND [options] (spload --help)"));
  return common::kExitUsage;
}

// Whatever was written is sent on; output that cannot be is a failure of its own.
int flushed(std::ostream& out, std::ostream& err, int status) {
  // A stream that failed in an earlier write also tests false here, so writers need not check each
  // line. The error then replaces whatever status was passed in.
  if (out.flush()) return status;
  report(err, "cannot write to standard output");
  return common::kExitError;
}

}  // namespace

std::string usage_text() {
  std::string text = "Usage: spload COMMAND [options]\n       spload --help | --version\n\n" +
                     std::string(kAbout) + "\nCommands:\n";
  std::vector<common::HelpRow> rows;
  for (const Command& command : commands()) rows.push_back({command.name, command.summary, ""});
  return text + common::help_lines(rows, kSummaryColumn) + std::string(kEnd);
}

std::string command_usage_text(std::string_view name) {
  const Command* command = find_command(name);
  if (command == nullptr) return usage_text();
  return usage_lines(*command) + "\n" + std::string(command->about) + "\nOptions:\n" +
         common::option_help(command->options, kOptionHelpColumn) + std::string(kEnd);
}

namespace {
int run_line(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
}  // namespace

int run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  try {
    return run_line(args, out, err);
  } catch (const std::exception& e) {
    // Before a command runs (its funnel catches the rest): still one line, never an abort.
    report(err, std::string("internal error: ") + e.what());
  } catch (...) {
    report(err, "internal error");
  }
  return common::kExitError;
}

namespace {

int run_line(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  // --help and --version answer whatever else stands on the line.
  const common::Asked asked = common::help_or_version(args);
  if (asked == common::Asked::version) {
    const common::ProgramInfo info{kName, common::suite_name(), common::suite_version(), {}};
    out << common::version_line(info) << "\n";
    return flushed(out, err, 0);
  }
  if (asked == common::Asked::help) {
    out << command_usage_text(args[0]);
    return flushed(out, err, 0);
  }
  if (args.empty()) return usage_error(err, "no command given", nullptr);
  const Command* command = find_command(args[0]);
  if (command == nullptr) {
    return usage_error(err, "unknown command '" + std::string(args[0]) + "'", nullptr);
  }
  return run_command(*command, std::vector<std::string_view>(args.begin() + 1, args.end()), out,
                     err);
}

}  // namespace

int run_command(const Command& command, const std::vector<std::string_view>& args,
                std::ostream& out, std::ostream& err) {
  // The one funnel: a command throws what ends it, and the status is chosen here.
  const std::string name(command.name);
  int status = 0;
  bool changed = false;
  // What the writers have to say about the user's files (a temporary a killed run left).
  common::FileNotices notices(kName, err, false);
  try {
    Arguments parsed(args, command.options);
    const CommandResult result = command.run(Invocation{parsed, out, err, notices});
    status = result.status;
    changed = result.changed;
  } catch (const UsageError& e) {
    return usage_error(err, name + ": " + e.what(), &command);
  } catch (const files::OutputRefused& e) {
    report(err, e.what());
    return common::kExitUsage;
  } catch (const DataFileError& e) {
    report(err, e.what());
    for (const std::string& line : e.lines()) {
      err << "  " << common::printable(line, common::BadByteForm::hex) << '\n';
    }
    status = common::kExitError;
  } catch (const common::LockTimeout& e) {
    report(err, e.what());
    status = common::kExitError;
  } catch (const RecordError& e) {
    report(err, name + ": " + e.what() + "; nothing is written");
    status = common::kExitError;
  } catch (const std::bad_alloc&) {
    report(err, name + ": out of memory; nothing is written");
    status = common::kExitError;
  } catch (const std::exception& e) {
    // A refusal of a library that no command turned into its own words: one line, never an
    // abort; the temporaries went as the stack unwound.
    report(err, name + ": internal error: " + e.what() + "; nothing is written");
    status = common::kExitError;
  } catch (...) {
    report(err, name + ": internal error; nothing is written");
    status = common::kExitError;
  }
  if (changed && status == 0 && !out.flush()) {
    // The change is made: only its confirmation is lost.
    report(err, "cannot write to standard output; the change is made");
    return 0;
  }
  return flushed(out, err, status);
}

}  // namespace spload
