/*
 * Makes character devices in a scratch folder and runs test code without root's rights. Both
 * depend on what the machine permits, so failure is reported through the return value, with a
 * reason for the device case, instead of failing the test.
 */
#include "common/testing/scratch_nodes.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace common::testing {

namespace {

constexpr uid_t kOrdinaryUser = 65534;
constexpr gid_t kOrdinaryGroup = 65534;

}  // namespace

std::optional<std::filesystem::path> make_device_node(const std::filesystem::path& dir,
                                                      const std::string& name, Device device,
                                                      std::string& why) {
  // The Linux numbers of the memory devices: 1,3 null, 1,5 zero, 1,7 full.
  const unsigned minor = device == Device::null ? 3 : device == Device::zero ? 5 : 7;
  const std::filesystem::path path = dir / name;
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
    why = "mknod is refused here (" + std::string(std::strerror(errno)) + ")";
    return std::nullopt;
  }
  // A mount without device support can accept mknod and still refuse the open, so only a trial
  // open proves the node usable.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    why = "a device node made with mknod cannot be opened here (" +
          std::string(std::strerror(errno)) + ")";
    unlink(path.c_str());
    return std::nullopt;
  }
  close(fd);
  return path;
}

int as_ordinary_user(const std::filesystem::path& dir, const std::function<int()>& body) {
  const bool root = geteuid() == 0;
  if (root) {
    std::error_code error;
    // lchown changes a symbolic link itself, so files outside the folder that a link points to
    // keep their owner.
    lchown(dir.c_str(), kOrdinaryUser, kOrdinaryGroup);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
      lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryGroup);
    }
  }
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (root &&
        (setgroups(0, nullptr) != 0 || setgid(kOrdinaryGroup) != 0 || setuid(kOrdinaryUser) != 0)) {
      _exit(255);
    }
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(body() & 0xFF);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

}  // namespace common::testing
