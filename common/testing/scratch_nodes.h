#ifndef COMMON_TESTING_SCRATCH_NODES_H_
#define COMMON_TESTING_SCRATCH_NODES_H_

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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
/// holds) is first given to that user, so that the child can work in it. Returns body's
/// return value (0 to 255), or -1 when the child could not become the user or was killed.
int as_ordinary_user(const std::filesystem::path& dir, const std::function<int()>& body);

}  // namespace common::testing

#endif  // COMMON_TESTING_SCRATCH_NODES_H_
