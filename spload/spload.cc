#include "spload/spload.h"

#include <string>

#include "common/command_line.h"
#include "common/error.h"
#include "common/program_info.h"
#include "spload/subcommands.h"

namespace spload {
namespace {

constexpr int kExitUsage = 2;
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

const Subcommand* find_command(std::string_view name) {
  for (const Subcommand& command : subcommands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::string usage_line(const Subcommand& command) {
  return "spload " + std::string(command.name) + " " + std::string(command.synopsis);
}

std::string option_lines(const Subcommand& command) {
  std::string text;
  for (std::span<const OptionSpec> group : command.options) {
    for (const OptionSpec& option : group) {
      std::string left = option.name.empty()
                             ? ""
                             : std::string(option.name) +
                                   (option.value.empty() ? "" : " " + std::string(option.value));
      std::string line = "  " + left;
      line += std::string(line.size() < 24 ? 24 - line.size() : 1, ' ');
      text += line + std::string(option.help) + "\n";
    }
  }
  return text;
}

int usage_error(std::ostream& err, const std::string& what, const Subcommand* command) {
  err << kName << ": " << what << "; usage: "
      << (command ? usage_line(*command) : "spload COMMAND [options] (spload --help)") << "\n";
  return kExitUsage;
}

}  // namespace

std::string usage_text() {
  std::string text = "Usage: spload COMMAND [options]\n       spload --help | --version\n\n" +
                     std::string(kAbout) + "\nCommands:\n";
  for (const Subcommand& command : subcommands()) {
    std::string line = "  " + std::string(command.name);
    line += std::string(line.size() < 12 ? 12 - line.size() : 1, ' ');
    text += line + std::string(command.summary) + "\n";
  }
  return text + std::string(kEnd);
}

std::string command_usage_text(std::string_view name) {
  const Subcommand* command = find_command(name);
  if (command == nullptr) return usage_text();
  return "Usage: " + usage_line(*command) + "\n\n" + std::string(command->about) + "\nOptions:\n" +
         option_lines(*command) + std::string(kEnd);
}

int run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
  // --help and --version answer whatever else stands on the line.
  for (std::string_view arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "--version") {
      if (arg == "--version") {
        const common::ProgramInfo info{kName, common::suite_name(), common::suite_version(), {}};
        out << common::version_line(info) << "\n";
      } else {
        out << (args.empty() ? usage_text() : command_usage_text(args[0]));
      }
      if (!out.flush()) {
        err << kName << ": cannot write to standard output\n";
        return common::kExitError;
      }
      return 0;
    }
  }
  if (args.empty()) return usage_error(err, "no command given", nullptr);
  const Subcommand* command = find_command(args[0]);
  if (command == nullptr) {
    return usage_error(err, "unknown command '" + std::string(args[0]) + "'", nullptr);
  }
  int status = 0;
  try {
    const std::vector<std::string_view> rest(args.begin() + 1, args.end());
    Arguments parsed(rest, command->options);
    status = command->run(Invocation{parsed, out, err});
  } catch (const UsageError& e) {
    return usage_error(err, std::string(command->name) + ": " + e.what(), command);
  } catch (const FileProblem& e) {
    err << kName << ": " << e.what() << "\n";
    return common::kExitError;
  }
  if (!out.flush()) {
    err << kName << ": cannot write to standard output\n";
    return common::kExitError;
  }
  return status;
}

}  // namespace spload
