#ifndef REPORT_LEGEND_H_
#define REPORT_LEGEND_H_

#include <optional>
#include <string>

#include "report/catalog_report.h"

namespace ggreport {

/// The legend under the page's table, as HTML: the columns, what a number, a 0 and a blank
/// cell mean for class `cls`, bold cells, colours, the sort marks, the units and every
/// figure key of the report spelt out; with `range_slot`, the column of the figures that
/// reach the class at that range.
std::string summary_legend(const Report& report, int cls, std::optional<std::size_t> range_slot);

}  // namespace ggreport

#endif  // REPORT_LEGEND_H_
