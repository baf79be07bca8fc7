#ifndef REPORT_PAGE_STYLE_H_
#define REPORT_PAGE_STYLE_H_

#include <string>
#include <string_view>

#include "report/figures.h"

namespace ggreport {

/// The style sheet of the page: class colours c0 to c15, the summary table and the charts.
std::string_view page_style();

/// The script of the page: a click on a load (a legend entry, a summary row or a chart
/// line) marks it in every chart and in the table; a second click unmarks it.
std::string_view page_script();

/// The colour of a load's chart line, from its place in the catalog; neighbours differ.
std::string load_colour(std::size_t index);

/// Catalog texts whose HTML form is longer than this are cut on the page (the CSV holds
/// them whole), so that the page stays small whatever the catalog holds.
inline constexpr std::size_t kLongestText = 120;

/// The class the page asks about, with its quarry: "class 3 elk, moose", or, for a quarry
/// asked for by name that its class shares, "elk (class 3 elk, moose)".
std::string goal_text(int cls, std::string_view game);

/// How a load is named on the page: ".308 Winchester, 150 gr SOFT POINT".
std::string load_title(const Load& load);

}  // namespace ggreport

#endif  // REPORT_PAGE_STYLE_H_
