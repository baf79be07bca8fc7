#ifndef REPORT_CSV_TABLE_H_
#define REPORT_CSV_TABLE_H_

#include <string>
#include <string_view>

#include "report/catalog_report.h"

namespace ggreport {

/// The report as CSV (RFC 4180, CR LF line ends): a header row, then one row per load and
/// range with the catalog position, name, description, diameter, weight, range, velocity
/// and energy, and for every figure its value (the stored single, in the shortest form
/// that reads back to it) and, for the rated ones, the class code.
std::string csv_table(const Report& report);

/// A CSV field: quoted, with quotes doubled, when it holds a comma, a quote, CR or LF.
std::string csv_field(std::string_view text);

}  // namespace ggreport

#endif  // REPORT_CSV_TABLE_H_
