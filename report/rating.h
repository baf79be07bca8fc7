#ifndef REPORT_RATING_H_
#define REPORT_RATING_H_

#include <functional>
#include <string>
#include <vector>

#include "report/catalog_report.h"
#include "report/csv_table.h"
#include "report/selection.h"

namespace ggreport {

/// Loads rated together, in catalog order, with their CSV rows.
struct RatedLoads {
  std::vector<Load> loads;
  std::string csv;  // the rows of the loads, when a table was given
};

/// Reads the rest of a catalog, rates the loads that the filters let through and writes
/// their CSV rows (when `table` is not null), on `threads` threads besides the reading
/// one (none: everything on this one). `each` gets the loads in catalog order, a group at
/// a time, on this thread. Returns the number of loads the catalog held. A DataError of a
/// record is raised after the loads before that record have gone to `each`.
long rate_catalog(CatalogInput& reader, const Filters& filters, const CsvTable* table,
                  unsigned threads, const std::function<void(RatedLoads&)>& each);

/// The threads to rate on besides the reading one: one less than the processors this
/// program may run on, at most 7.
unsigned rating_threads();

}  // namespace ggreport

#endif  // REPORT_RATING_H_
