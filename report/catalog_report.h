#ifndef REPORT_CATALOG_REPORT_H_
#define REPORT_CATALOG_REPORT_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/figures.h"
#include "spcalc/formulas/working.h"

namespace ggreport {

/// A file that cannot be read or written, or a record that cannot be used; the message
/// names the file and the record.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What the report is made from: the files and the settings of menus (3) and (7).
struct ReportInput {
  std::string catalog;
  std::string lvl = "DEFAULT.LVL";
  std::string dft = "DEFAULT.DFT";
  std::optional<float> rsp, mat_et, wrem, bmf, pmul, gell_mul, gmin;
  std::optional<std::string> limit;
};

/// A whole catalog rated: the settings and tables used, the figures and every load.
struct Report {
  ReportInput input;
  spcalc::Working working;    // settings and game-guide tables as used
  std::vector<float> ranges;  // the catalog's ranges, in header order
  std::vector<Figure> figures;
  std::vector<Load> loads;
};

/// Reads the settings file (and, with a gel multiplier, its penetration limits again as
/// menu (7) does), applies the settings, loads the limit file and works out every figure
/// of every load of the catalog at every range. Number items must be numbers in full,
/// diameters and weights above 0 and velocities not below 0. Raises DataError.
Report build_report(const ReportInput& input);

}  // namespace ggreport

#endif  // REPORT_CATALOG_REPORT_H_
