#ifndef TOOLS_SOURCES_REPORT_H_
#define TOOLS_SOURCES_REPORT_H_

#include <string>
#include <vector>

#include "tools/catalog_build.h"

namespace tools {

/// A value with a fixed number of decimals, through a mask of that many decimals without
/// its padding: (2.375, 2) gives "2.38", (-0.26, 1) "-0.3", (0.04, 1) "0.0", (-0.04, 1)
/// "-0.0". For the account, not for catalogs.
std::string fixed_text(double value, int decimals);

/// The model against a printed downrange velocity of one row.
struct ModelCheck {
  const BuiltCatalog* catalog;
  const BuiltRow* row;
  int range;
  double published;
  double model;
  double error_percent() const { return (model - published) / published * 100; }
};

/// Every printed downrange velocity of every catalog with the model's figure beside it.
std::vector<ModelCheck> model_checks(const std::vector<BuiltCatalog>& catalogs);

/// The generated part of SOURCES.md: bullet forms, expansion words, the model check and,
/// for every catalog and the diameter list, where each record and number comes from.
std::string sources_report(const std::vector<BuiltCatalog>& catalogs, const Sources& sources);

}  // namespace tools

#endif  // TOOLS_SOURCES_REPORT_H_
