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

/// spload's CSV (LF line ends, no cell quoted) as rows of cells.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < csv.size()) {
    std::size_t end = csv.find('\n', at);
    if (end == std::string::npos) end = csv.size();
    const std::string line = csv.substr(at, end - at);
    at = end + 1;
    rows.emplace_back();
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
         start = comma + 1) {
      rows.back().push_back(line.substr(start, comma - start));
    }
    rows.back().push_back(line.substr(start));
  }
  return rows;
}

}  // namespace spload::testing

#endif  // SPLOAD_COMMAND_FIXTURE_H_
