#ifndef COMMON_TESTING_SCRATCH_NODES_H_
#define COMMON_TESTING_SCRATCH_NODES_H_

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/testing/run_program.h"

namespace common::testing {

/// The character devices a test may need, made in its own scratch folder so that a fault
/// in the code under test harms only that node, never the machine's /dev.
enum class Device { null, zero, full };

/// Makes the device node `name` in `dir` with mknod, or returns nothing and sets `why`
/// when mknod is refused (no privilege) or the node cannot be opened there (a folder on a
/// file system mounted without devices): the test then skips, saying why.
std::optional<std::filesystem::path> make_device_node(const std::filesystem::path& dir,
                                                      const std::string& name, Device device,
                                                      std::string& why);

/// Runs body in a child process as an ordinary user (uid and gid 65534) when this process
/// is root, which may write a read-only file; as this user otherwise. `dir` (and all it
/// holds) is first given to that user, and the child works in it (its current folder), so
/// that nothing it does needs the folder the test was started in, which that user may not
/// enter (a build in a clone under a folder of root's own). Returns body's return value (0
/// to 255), or -1 when the child could not become the user or was killed; nothing, with
/// `why` set, when that user cannot reach `dir` (a folder on its path is closed to others):
/// the test then skips, saying why.
std::optional<int> as_ordinary_user(const std::filesystem::path& dir,
                                    const std::function<int()>& body, std::string& why);

/// Empty when the ordinary user of as_ordinary_user may enter `path` (or this process is
/// not root, and so runs its programs as itself); else why not, naming the folder on the
/// path that is closed to that user.
std::string closed_to_ordinary_user(const std::filesystem::path& path);

/// A built program (build/bin/NAME) copied where the ordinary user may run it: a folder of
/// its own under the system's temporary folder, mode 0711, removed with this object. The
/// build folder may lie where that user cannot enter (a clone under a folder of root's
/// own), and exec needs every folder on the program's path.
class ProgramCopy {
 public:
  explicit ProgramCopy(const std::string& program);

  /// The copy; empty when it could not be made or the user cannot reach it, and then why()
  /// says why (the test skips).
  const std::filesystem::path& path() const { return path_; }
  const std::string& why() const { return why_; }

 private:
  TempDir folder_;
  std::filesystem::path path_;
  std::string why_;
};

}  // namespace common::testing

#endif  // COMMON_TESTING_SCRATCH_NODES_H_
