#ifndef SPLOAD_SUBCOMMANDS_H_
#define SPLOAD_SUBCOMMANDS_H_

#include <ostream>
#include <span>
#include <stdexcept>
#include <string_view>

#include "spload/options.h"

namespace spload {

/// A file that cannot be read or written, or holds errors: the program prints the message
/// ("spload: " before it) and ends with status 1.
class FileProblem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What a subcommand runs with.
struct Invocation {
  const Arguments& args;
  std::ostream& out;
  std::ostream& err;
};

/// The option groups of a subcommand (the shared ones of options.h and its own).
using OptionGroups = std::span<const std::span<const OptionSpec>>;

/// One subcommand: a row of the table below. It returns the exit status (0 done, 1 a file
/// problem or errors found); it may throw UsageError (status 2) and FileProblem (1).
struct Subcommand {
  std::string_view name;      // "table"
  std::string_view synopsis;  // after "spload table ", for the usage line
  std::string_view summary;   // one line for spload --help
  std::string_view about;     // the subcommand's --help text before its options
  OptionGroups options;
  int (*run)(const Invocation& call);
};

/// Every subcommand, in the order spload --help lists them.
std::span<const Subcommand> subcommands();

}  // namespace spload

#endif  // SPLOAD_SUBCOMMANDS_H_
