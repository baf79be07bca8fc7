#ifndef SPLOAD_CARD_PAGE_H_
#define SPLOAD_CARD_PAGE_H_

#include <string>

#include "spload/card.h"

namespace spload {

/// The card as one self-contained HTML page (no file, script or font from outside): the
/// closing line at the top, the heading, the range table, and two small inline pictures:
/// the path against the line of sight (with the vital zone as a band when there is one)
/// and the figures reaching the class at each range. It reads on a phone 400 px wide
/// without scrolling sideways and prints on one page for up to 21 ranges.
std::string card_page(const Card& card, const CardGuide& guide);

}  // namespace spload

#endif  // SPLOAD_CARD_PAGE_H_
