#ifndef REPORT_SVG_CHART_H_
#define REPORT_SVG_CHART_H_

#include <string>

#include "report/catalog_report.h"

namespace ggreport {

/// The chart of one figure as an HTML figure with an inline SVG: the figure's value
/// against range for every load (a logarithmic value axis), over the classes of its limit
/// table drawn as horizontal bands labelled with their codes, and the lower bound of the
/// chosen class as a dashed line. Each line carries the load's number (data-load) and a
/// title with its values and classes.
std::string svg_chart(const Report& report, std::size_t figure, int cls);

}  // namespace ggreport

#endif  // REPORT_SVG_CHART_H_
