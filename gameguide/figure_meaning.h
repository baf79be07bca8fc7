#ifndef GAMEGUIDE_FIGURE_MEANING_H_
#define GAMEGUIDE_FIGURE_MEANING_H_

#include <string>

#include "gameguide/rate.h"

namespace gameguide {

/// What a figure's key stands for, in words: "Taylor knock-out value: bullet weight in lb x
/// velocity x diameter". Every figure of figure_list() has one: ggreport's legend and the
/// card's page spell the figures out with it.
std::string figure_meaning(const Figure& figure);

}  // namespace gameguide

#endif  // GAMEGUIDE_FIGURE_MEANING_H_
