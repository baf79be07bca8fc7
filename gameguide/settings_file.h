#ifndef GAMEGUIDE_SETTINGS_FILE_H_
#define GAMEGUIDE_SETTINGS_FILE_H_

#include "gameguide/working.h"

namespace files {
class ItemReader;
}

namespace gameguide {

/// Reads the 44 items of DEFAULT.DFT: the gel multiplier into the settings, then the
/// wet-pack ratio and limits (gel limits worked out from them), the two index constants,
/// the eight diameter multipliers and the sixteen class weights into the game guide.
/// An error part way leaves the items read before it in place.
void dft_read(files::ItemReader& in, Settings& settings, GameGuide& guide);

/// Reads DEFAULT.DFT again for a new gel multiplier, as menu (7) does: item 1 is read and
/// discarded, and the wet-pack ratio and the wet-pack and gel limits are worked out with
/// the multiplier of the settings.
void dft_reread_penetration_limits(files::ItemReader& in, const Settings& settings,
                                   GameGuide& guide);

/// Sets WRF = WREM / 100 from the weight remaining of the settings.
void apply_weight_remaining(Settings& settings);

}  // namespace gameguide

#endif  // GAMEGUIDE_SETTINGS_FILE_H_
