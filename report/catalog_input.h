#ifndef REPORT_CATALOG_INPUT_H_
#define REPORT_CATALOG_INPUT_H_

#include <memory>

#include "report/figures.h"
#include "report/rater.h"
#include "report/report_inputs.h"

namespace ggreport {

/// Reads a catalog load by load and works out every figure of each at every range, so
/// that a catalog of any size is rated in the memory of one load. Number items must be
/// numbers in full, diameters and weights above 0 and velocities not below 0. Raises
/// DataError.
class CatalogInput {
 public:
  /// Reads the settings file (and, with a gel multiplier, its penetration limits again as
  /// menu (7) does), applies the settings, loads the limit file, opens the catalog and
  /// reads its header.
  explicit CatalogInput(const ReportInput& input);
  ~CatalogInput();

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

}  // namespace ggreport

#endif  // REPORT_CATALOG_INPUT_H_
