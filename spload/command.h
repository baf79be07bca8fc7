#ifndef SPLOAD_COMMAND_H_
#define SPLOAD_COMMAND_H_

#include <ostream>
#include <span>
#include <string_view>

#include "common/file_notice.h"
#include "spload/arguments.h"

namespace spload {

/// What a command runs with.
struct Invocation {
  const Arguments& args;
  std::ostream& out;
  std::ostream& err;
  common::FileNotices& notices;  // what the writers say of the user's files, on `err`
};

/// How a command that returns ended: its exit status (0 done, 1 errors found), and whether
/// it changed a file. After a change a confirmation that cannot be written is said on
/// standard error and the status stays 0 (a script that retried would make the change
/// twice).
struct CommandResult {
  CommandResult(int exit_status) : status(exit_status) {}  // a status alone: no file changed
  static CommandResult file_changed() {
    CommandResult done(0);
    done.changed = true;
    return done;
  }

  int status;
  bool changed = false;
};

/// One command: a row of the program's command table. Each command's file
/// (`<name>_command.cc`) exports its row and nothing else. `run` returns its CommandResult; it
/// reports a fault by throwing: UsageError (the program
/// prints it with the usage line, status 2), files::OutputRefused (the output rule: the
/// program prints it, status 2), DataFileError or common::LockTimeout (the program prints
/// it, status 1). Running out of memory is a file problem too (status 1); the temporaries
/// go as the stack unwinds.
struct Command {
  std::string_view name;  // "table"
  // After "spload table ", for the usage line; a second form after a line end is the help's
  // second usage line.
  std::string_view synopsis;
  std::string_view summary;  // one line for spload --help
  std::string_view about;    // the command's --help text before its options
  OptionGroups options;
  CommandResult (*run)(const Invocation& call);
};

/// Every command, in the order spload --help lists them.
std::span<const Command> commands();

/// Writes a message of the program to `err` on a line of its own, "spload: " before it
/// and its control bytes shown as \xNN (common::printable): the one place that prefix is
/// written.
void report(std::ostream& err, std::string_view message);

}  // namespace spload

#endif  // SPLOAD_COMMAND_H_
