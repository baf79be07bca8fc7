#ifndef SPLOAD_COMMAND_FIXTURE_H_
#define SPLOAD_COMMAND_FIXTURE_H_

// Runs spload in the test's own process, as main() does, and keeps what it wrote.

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "spload/spload.h"

namespace spload::testing {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome run_spload(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  int status = run(views, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace spload::testing

#endif  // SPLOAD_COMMAND_FIXTURE_H_
