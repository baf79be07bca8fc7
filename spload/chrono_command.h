#ifndef SPLOAD_CHRONO_COMMAND_H_
#define SPLOAD_CHRONO_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload chrono: the statistics of the shot strings of chronograph files.
const Command& chrono_command();

}  // namespace spload

#endif  // SPLOAD_CHRONO_COMMAND_H_
