#ifndef SPLOAD_BC_COMMAND_H_
#define SPLOAD_BC_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload bc: the BC that a radar chronograph's downrange speeds give, shot by shot and for
/// each series.
const Command& bc_command();

}  // namespace spload

#endif  // SPLOAD_BC_COMMAND_H_
