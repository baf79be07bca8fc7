#ifndef REPORT_HTML_PAGE_H_
#define REPORT_HTML_PAGE_H_

#include <optional>
#include <string>

#include "report/catalog_report.h"

namespace ggreport {

/// The report as one self-contained HTML page (no file or network is fetched): the files
/// and settings used, the classes, the summary table of loads against rated figures with
/// the longest range for class `cls` in each cell (id "s<load>-<figure>", blank where the
/// load falls short at the first range, coloured by the class it reaches at the first
/// range), the list of loads and one chart per figure.
std::string html_page(const Report& report, int cls);

}  // namespace ggreport

#endif  // REPORT_HTML_PAGE_H_
