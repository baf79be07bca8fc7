#include "spload/subcommands.h"

#include "spload/table_command.h"

namespace spload {

// One row per subcommand; its options and what it does are in its own file.
const Subcommand kSubcommands[] = {
    {"table", "--mv V --bc BC [options]", "the downrange table of one load", kTableAbout,
     kTableOptions, run_table},
};

std::span<const Subcommand> subcommands() { return kSubcommands; }

}  // namespace spload
