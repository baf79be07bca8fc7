#ifndef REPORT_CSV_TABLE_H_
#define REPORT_CSV_TABLE_H_

#include <string>
#include <vector>

#include "report/catalog_report.h"

namespace ggreport {

/// The report as CSV (RFC 4180, CR LF line ends, texts guarded against formulas as
/// common::CsvWriter writes them): a header row, then one row per load and range with the
/// catalog position, name, description, diameter, weight, range, velocity and energy, and
/// for every figure its value (the stored single, in the shortest form that reads back to
/// it) and, for the rated ones, the class code. Written a load at a time.
class CsvTable {
 public:
  explicit CsvTable(const std::vector<Figure>& figures);

  /// Appends the header row to `out`.
  void header(std::string& out) const;
  /// Appends the rows of one load to `out`.
  void rows(const Load& load, std::string& out) const;

 private:
  const std::vector<Figure>& figures_;
  std::vector<std::string> class_codes_;  // as CSV cells
};

/// The whole report as CSV, every load of it.
std::string csv_table(const Report& report);

}  // namespace ggreport

#endif  // REPORT_CSV_TABLE_H_
