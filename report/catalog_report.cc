/*
 * Gathers a whole catalog in memory by copying the reader's frame and then appending a copy of
 * each rated load, since one `Load` is refilled throughout.
 */
#include "report/catalog_report.h"

namespace ggreport {

Report build_report(const ReportInput& input) {
  CatalogInput reader(input);
  Report report = reader.frame();
  Load load;
  while (reader.next(load)) report.loads.push_back(load);
  return report;
}

}  // namespace ggreport
