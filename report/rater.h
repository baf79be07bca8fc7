#ifndef REPORT_RATER_H_
#define REPORT_RATER_H_

#include <vector>

#include "gameguide/rate.h"
#include "report/figures.h"
#include "report/report_inputs.h"

namespace ggreport {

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
  gameguide::Rater rater_;
};

}  // namespace ggreport

#endif  // REPORT_RATER_H_
