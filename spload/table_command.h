#ifndef SPLOAD_TABLE_COMMAND_H_
#define SPLOAD_TABLE_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload table: the downrange table of one load as aligned columns, or CSV with --csv.
const Command& table_command();

}  // namespace spload

#endif  // SPLOAD_TABLE_COMMAND_H_
