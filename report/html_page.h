#ifndef REPORT_HTML_PAGE_H_
#define REPORT_HTML_PAGE_H_

#include <optional>
#include <string>

#include "report/catalog_report.h"

namespace ggreport {

/// What the page says at its top of the loads it shows.
struct PageNotice {
  long catalog_loads = 0;  // loads in the catalog
  long matched = 0;        // loads that the filters let through, all of them without filters
  std::string filters;     // the filters in words, "" for none
  std::optional<std::size_t> sort_figure;  // the figure that ranked the loads, if one did
  std::optional<std::size_t> range_slot;   // the place in the header of the range that
                                           // ranked them (best first), if one did
  std::string csv;   // the name the CSV table is written to, "" when it is not
  std::string game;  // the quarry asked for by name (--game), "" when the class was given
};

/// The report as one self-contained HTML page (no file or network is fetched): the files
/// and settings used, the classes, the summary table of loads against rated figures with
/// the longest range for class `cls` in each cell (id "s<load>-<figure>", blank where the
/// load falls short at the first range, coloured by the class it reaches at the first
/// range), the list of loads and one chart per figure. The notice at the top tells how
/// many loads the catalog holds, how many match and which of them the page shows.
std::string html_page(const Report& report, int cls, const PageNotice& notice);

}  // namespace ggreport

#endif  // REPORT_HTML_PAGE_H_
