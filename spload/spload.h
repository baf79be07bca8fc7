#ifndef SPLOAD_SPLOAD_H_
#define SPLOAD_SPLOAD_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace spload {

/// The whole program: "spload COMMAND [options]" with the arguments after the program
/// name. --help and --version answer whatever else stands on the line (--help after a
/// command shows that command's help). Messages go to `err`, prefixed "spload: "; a bad
/// argument is one line naming it and the command's usage. Returns the exit status: 0
/// done, 1 a file problem or errors found, 2 bad arguments.
int run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

struct Command;

/// One command with the arguments after its name: the one funnel that turns what the
/// command throws into a message and a status (any exception at all included: one line,
/// status 1, never an abort).
int run_command(const Command& command, const std::vector<std::string_view>& args,
                std::ostream& out, std::ostream& err);

/// The --help text of the program, and of one command.
std::string usage_text();
std::string command_usage_text(std::string_view command);

}  // namespace spload

#endif  // SPLOAD_SPLOAD_H_
