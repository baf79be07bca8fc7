#ifndef SPLOAD_TABLE_COMMAND_H_
#define SPLOAD_TABLE_COMMAND_H_

#include <string_view>

#include "spload/subcommands.h"

namespace spload {

/// spload table: the downrange table of one load as aligned columns, or CSV with --csv.
int run_table(const Invocation& call);

extern const std::string_view kTableAbout;
extern const OptionGroups kTableOptions;

}  // namespace spload

#endif  // SPLOAD_TABLE_COMMAND_H_
