#ifndef SPLOAD_LADDER_COMMAND_H_
#define SPLOAD_LADDER_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload ladder: velocity against powder charge from the chronograph's series, the flat
/// spots, and a page with the plot.
const Command& ladder_command();

}  // namespace spload

#endif  // SPLOAD_LADDER_COMMAND_H_
