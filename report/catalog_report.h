#ifndef REPORT_CATALOG_REPORT_H_
#define REPORT_CATALOG_REPORT_H_

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gameguide/working.h"
#include "report/figures.h"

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

/// A catalog rated: the settings and tables used, the figures and the loads.
struct Report {
  ReportInput input;
  gameguide::Working working;  // settings and game-guide tables as used
  std::vector<float> ranges;   // the catalog's ranges, in header order
  std::vector<Figure> figures;
  std::vector<Load> loads;
};

/// Works out every figure of loads at every range with the settings and tables of a
/// report, on a state of its own: one rater per thread.
class LoadRater {
 public:
  /// The frame must outlive the rater.
  explicit LoadRater(const Report& frame);

  /// Rates a load whose cartridge and position are set. Raises DataError.
  void rate(Load& load);

 private:
  const Report& frame_;
  gameguide::Working w_;
};

/// Reads a catalog load by load and works out every figure of each at every range, so
/// that a catalog of any size is rated in the memory of one load. Number items must be
/// numbers in full, diameters and weights above 0 and velocities not below 0. Raises
/// DataError.
class CatalogReader {
 public:
  /// Reads the settings file (and, with a gel multiplier, its penetration limits again as
  /// menu (7) does), applies the settings, loads the limit file, opens the catalog and
  /// reads its header.
  explicit CatalogReader(const ReportInput& input);
  ~CatalogReader();

  /// The settings, tables, ranges and figures; no loads.
  const Report& frame() const { return frame_; }

  /// Reads and rates the next load into `load` (its storage is reused); false at the end
  /// record, after which the catalog is closed.
  bool next(Load& load);

  /// Reads the next load's cartridge and position only, for a LoadRater to rate.
  bool read(Load& load);

 private:
  struct Files;
  Report frame_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<LoadRater> rater_;
  bool ended_ = false;
};

/// The whole catalog rated, every load in memory: for catalogs of a size that fits.
Report build_report(const ReportInput& input);

}  // namespace ggreport

#endif  // REPORT_CATALOG_REPORT_H_
