#ifndef SPCALC_SCREENS_GUIDE_NAMES_H_
#define SPCALC_SCREENS_GUIDE_NAMES_H_

// The game guide's types, which the calculator's screens and spine use as their own.

#include "gameguide/classes.h"
#include "gameguide/working.h"

namespace spcalc {

using gameguide::Cartridge;
using gameguide::CatalogHeader;
using gameguide::Column;
using gameguide::Display;
using gameguide::GameGuide;
using gameguide::kClassCodes;
using gameguide::LimitTable;
using gameguide::Quantities;
using gameguide::Settings;
using gameguide::Working;

}  // namespace spcalc

#endif  // SPCALC_SCREENS_GUIDE_NAMES_H_
