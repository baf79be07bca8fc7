#ifndef SPLOAD_LADDER_PAGE_H_
#define SPLOAD_LADDER_PAGE_H_

#include <string>

#include "spload/ladder.h"

namespace spload {

/// The ladder as one self-contained HTML page: the powder, the bullet and the files; the
/// mean velocity against the charge with the SD as a bar at each point (said under it) and
/// the flat spots shaded, in inline SVG; the table; and the findings of the text, the
/// command to type included. Nothing outside the page is loaded.
std::string ladder_page(const Ladder& ladder, const LadderHeading& heading,
                        const std::vector<std::string>& series_names);

}  // namespace spload

#endif  // SPLOAD_LADDER_PAGE_H_
