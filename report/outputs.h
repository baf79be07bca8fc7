#ifndef REPORT_OUTPUTS_H_
#define REPORT_OUTPUTS_H_

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace common {
class FileNotices;
}  // namespace common

namespace ggreport {

/// The files a report writes. "-" is standard output, written as the report goes; any
/// other name gets a new file beside it that takes the old one's place only when every
/// output is complete (commit), so that a failure changes none of them.
class Outputs {
 public:
  /// `notices`, when given, hears of each temporary of a killed run that a new file removes;
  /// it outlives the outputs.
  explicit Outputs(std::ostream& standard_output, common::FileNotices* notices = nullptr);
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;
  ~Outputs();

  /// Starts an output and returns its number. Raises DataError.
  std::size_t add(const std::string& name);
  /// Appends to an output. Raises DataError.
  void write(std::size_t output, std::string_view text);
  /// Completes every output and puts the new files in place, one after the other; when
  /// one cannot take its place, the ones put in place before it are put back as they
  /// were. Raises DataError.
  void commit();

 private:
  struct Output;
  std::ostream& standard_output_;
  common::FileNotices* notices_;
  std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace ggreport

#endif  // REPORT_OUTPUTS_H_
