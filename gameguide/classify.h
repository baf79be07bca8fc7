#ifndef GAMEGUIDE_CLASSIFY_H_
#define GAMEGUIDE_CLASSIFY_H_

#include "gameguide/classes.h"

namespace gameguide {

/// The class a value reaches in a limit table: the highest index 1 to 15 whose limit is
/// at or below the value, else 0 ("P "), negative values included. Slots 0 and 16 are
/// not read.
int gg_classify(float value, const LimitTable& table);

}  // namespace gameguide

#endif  // GAMEGUIDE_CLASSIFY_H_
