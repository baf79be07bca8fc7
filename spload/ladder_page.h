#ifndef SPLOAD_LADDER_PAGE_H_
#define SPLOAD_LADDER_PAGE_H_

#include <string>

#include "spload/ladder.h"

namespace spload {

/// The ladder as one self-contained HTML page: the mean velocity against the charge with
/// the SD as a bar at each point and the flat spots shaded, in inline SVG, and the table
/// under it. Nothing outside the page is loaded.
std::string ladder_page(const Ladder& ladder, const std::string& powder,
                        const std::vector<std::string>& series_names);

}  // namespace spload

#endif  // SPLOAD_LADDER_PAGE_H_
