#ifndef REPORT_REPORT_INPUTS_H_
#define REPORT_REPORT_INPUTS_H_

// What a report is made from: the settings file, the settings of the options and the
// limit file, read into the state the figures are worked out with; and the report they
// frame.

#include <optional>
#include <string>
#include <vector>

#include "gameguide/working.h"
#include "report/data_error.h"
#include "report/figures.h"

namespace files {
class FileTable;
}  // namespace files

namespace ggreport {

/// What the report is made from: the files and the settings of menus (3) and (7).
struct ReportInput {
  std::string catalog;
  std::string lvl = "DEFAULT.LVL";
  std::string dft = "DEFAULT.DFT";
  std::optional<float> rsp, mat_et, wrem, bmf, pmul, gell_mul, gmin;
  std::optional<std::string> limit;
};

/// A catalog rated: the settings and tables used, the figures and the loads.
struct Report {
  ReportInput input;
  gameguide::Working working;  // settings and game-guide tables as used
  std::vector<float> ranges;   // the catalog's ranges, in header order
  std::vector<Figure> figures;
  std::vector<Load> loads;
};

/// Reads the game guide of `input` into `w` (gameguide::read_guide: the settings file, with
/// a gel multiplier its penetration limits again as menu (7) does, and the limit file) and
/// applies the settings of `input`. Raises DataError.
void read_inputs(const ReportInput& input, gameguide::Working& w);

/// Opens a file for reading as file `number`; a file that is missing or cannot be read
/// raises DataError naming it.
void open_read(files::FileTable& files, int number, const std::string& name);

/// Raises the DataError of a file that cannot be opened: missing, or not readable.
[[noreturn]] void cannot_open(const std::string& name);

}  // namespace ggreport

#endif  // REPORT_REPORT_INPUTS_H_
