/*
 * Gives tests device nodes of their own and a way to run code or a built program without root's
 * rights. What the machine does not allow comes back as an empty result with a reason in words, so
 * that a test can skip. as_ordinary_user and ProgramCopy both rely on closed_to_ordinary_user,
 * which walks a path from its root and looks for a folder that user cannot enter.
 */
#include "common/testing/scratch_nodes.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/testing/run_program.h"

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
  // On a file system mounted without devices mknod can succeed and only the open fails, so the
  // node is tried once before it is handed out.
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

std::string closed_to_ordinary_user(const std::filesystem::path& path) {
  if (geteuid() != 0) return "";
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return "cannot tell where " + path.string() + " is (" + error.message() + ")";
  std::filesystem::path folder;
  for (const std::filesystem::path& part : absolute) {
    folder /= part;
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
      return "cannot examine " + folder.string() + " (" + std::strerror(errno) + ")";
    }
    if (!S_ISDIR(info.st_mode)) continue;
    // Only the first class that matches counts, as in the kernel's own check: owner, else group,
    // else others. A root-owned folder of mode 0700 has no S_IXOTH bit and is closed; with 0711 it
    // can be entered.
    const mode_t search = info.st_uid == kOrdinaryUser    ? S_IXUSR
                          : info.st_gid == kOrdinaryGroup ? S_IXGRP
                                                          : S_IXOTH;
    if ((info.st_mode & search) == 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
      return "the ordinary user (uid " + std::to_string(kOrdinaryUser) + ") cannot enter " +
             folder.string() + " (mode " + mode + "), on the way to " + absolute.string();
    }
  }
  return "";
}

std::optional<int> as_ordinary_user(const std::filesystem::path& dir,
                                    const std::function<int()>& body, std::string& why) {
  const bool root = geteuid() == 0;
  if (root) {
    std::error_code error;
    // lchown changes a link itself, not the file it points to, which may lie outside dir. The
    // change of owner comes before the path check, which therefore judges dir by its owner bits.
    lchown(dir.c_str(), kOrdinaryUser, kOrdinaryGroup);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
      lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryGroup);
    }
    why = closed_to_ordinary_user(dir);
    if (!why.empty()) return std::nullopt;
  }
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    // The groups go first, because after setuid the process no longer has the privilege to change
    // them.
    if (root &&
        (setgroups(0, nullptr) != 0 || setgid(kOrdinaryGroup) != 0 || setuid(kOrdinaryUser) != 0)) {
      _exit(255);
    }
    if (chdir(dir.c_str()) != 0) _exit(255);
    _exit(body() & 0xFF);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then repeated so that the child is still reaped.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

ProgramCopy::ProgramCopy(const std::string& program) {
  // Each step runs only while error is clear, so the message tells of the first failure. path_ is
  // set last, once the copy exists and its folder can be reached.
  std::error_code error;
  std::filesystem::permissions(folder_.path(), std::filesystem::perms(0711), error);
  const std::filesystem::path copy = folder_.path() / program;
  if (!error) std::filesystem::copy_file(program_path(program), copy, error);
  if (!error) std::filesystem::permissions(copy, std::filesystem::perms(0755), error);
  if (error) {
    why_ = "cannot copy " + program + " into " + folder_.path().string() + " (" + error.message() +
           ")";
    return;
  }
  why_ = closed_to_ordinary_user(folder_.path());
  if (why_.empty()) path_ = copy;
}

}  // namespace common::testing
