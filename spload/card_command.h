#ifndef SPLOAD_CARD_COMMAND_H_
#define SPLOAD_CARD_COMMAND_H_

#include "spload/command.h"

namespace spload {

/// spload card: one load against one quarry at each range, as text, CSV or a page.
const Command& card_command();

}  // namespace spload

#endif  // SPLOAD_CARD_COMMAND_H_
