#ifndef REPORT_CATALOG_REPORT_H_
#define REPORT_CATALOG_REPORT_H_

// A catalog's report: its inputs, the reader that rates it load by load and the rater of
// one load, and the whole report in memory.

#include "report/catalog_input.h"
#include "report/data_error.h"
#include "report/rater.h"
#include "report/report_inputs.h"

namespace ggreport {

/// The whole catalog rated, every load in memory: for catalogs of a size that fits.
Report build_report(const ReportInput& input);

}  // namespace ggreport

#endif  // REPORT_CATALOG_REPORT_H_
