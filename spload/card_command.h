#ifndef SPLOAD_CARD_COMMAND_H_
#define SPLOAD_CARD_COMMAND_H_

#include <string_view>

#include "spload/subcommands.h"

namespace spload {

/// spload card: one load against one quarry at each range, as text, CSV or a page.
int run_card(const Invocation& call);

extern const std::string_view kCardAbout;
extern const OptionGroups kCardOptions;

}  // namespace spload

#endif  // SPLOAD_CARD_COMMAND_H_
