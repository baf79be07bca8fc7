#ifndef COMMON_REPLACEMENT_FILE_H_
#define COMMON_REPLACEMENT_FILE_H_

#include <string>

namespace common {

/// A new file written beside the one it replaces. It takes the place of the old file
/// only when commit() is called; otherwise it is removed and the old file stays as it was.
class ReplacementFile {
 public:
  explicit ReplacementFile(const std::string& target);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  /// The name to write the new file under: the target's name with a suffix of the
  /// process id and ".tmp", in the same folder.
  const std::string& name() const { return name_; }

  /// Renames the new file over the old one; a failure raises error 57.
  void commit();

 private:
  std::string target_;
  std::string name_;
  bool committed_ = false;
};

}  // namespace common

#endif  // COMMON_REPLACEMENT_FILE_H_
