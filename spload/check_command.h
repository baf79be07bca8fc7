#ifndef SPLOAD_CHECK_COMMAND_H_
#define SPLOAD_CHECK_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload check FILE...: catalogs, *.CHK, *.LVL and DEFAULT.DFT as the calculator reads
/// them.
const Command& check_command();

}  // namespace spload

#endif  // SPLOAD_CHECK_COMMAND_H_
