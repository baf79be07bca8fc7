/*
 * Reads and writes whole files for the commands. Reading gathers the file into one string, with
 * its kind and size checked on the open descriptor first. The three writers meet in
 * write_replacement, which hands the bytes to a common::ReplacementFile; they differ in what they
 * settle beforehand: the kind of the target and its link, a name that must be free, or "-" for
 * standard output. System failures become DataFileError, its text built from the file's name and
 * errno.
 */
#include "spload/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "common/file_guard.h"
#include "common/printable.h"
#include "common/replacement_file.h"

namespace spload {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  // Two owners of one descriptor would close it twice, and the second close could hit a file
  // opened since under the same number.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    // A failed open leaves -1 here, which is not closed. The destructor also runs when fail throws
    // midway through a read.
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void fail(const std::string& name, const std::string& why) {
  throw DataFileError(name + ": " + why);
}

std::string kind_of_file(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  return "is not a regular file";
}

void write_replacement(const std::string& name, std::string_view bytes,
                       common::FileNotices& notices, bool replace = true) {
  try {
    common::ReplacementFile file(name, &notices);
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (replace) {
      file.commit();
    } else {
      file.commit_new();
    }
  } catch (const common::FileWriteError& error) {
    // EEXIST means a taken name just for commit_new; when replacing, it falls through to the
    // general message.
    if (!replace && error.system_error() == EEXIST) {
      fail(name, "exists already; --create starts a new catalog only");
    }
    fail(name, std::string("cannot be written: ") + std::strerror(error.system_error()));
  } catch (const common::ProgramError& error) {
    fail(name, "cannot be written (error " + std::to_string(error.number()) + ")");
  }
}

}  // namespace

std::string read_data_file(const std::string& name) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) fail(name, "no such file");
    fail(name, std::string("cannot be read: ") + std::strerror(errno));
  }
  struct stat status {};
  // Asking the descriptor rather than the name ties the answer to the file being read, even if the
  // name is moved to another file meanwhile.
  if (::fstat(fd.get(), &status) != 0) fail(name, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) fail(name, kind_of_file(status.st_mode));
  const std::string too_large = std::string("larger than ") + common::kLargestWholeFileText;
  // Tested before the reserve, so a huge sparse file is refused without memory being set aside for
  // it. A file of exactly the limit passes.
  if (static_cast<std::uint64_t>(status.st_size) > common::kLargestWholeFile) fail(name, too_large);
  std::string bytes;
  // The size is just a hint here: the loop runs until read returns 0, so a file that shrinks or
  // grows is still read to its end.
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A signal came before any byte was read, so nothing is lost by trying again.
      if (errno == EINTR) continue;
      fail(name, std::string("cannot be read: ") + std::strerror(errno));
    }
    // A file that grows while it is read is held to the same bound.
    if (bytes.size() + static_cast<std::size_t>(got) > common::kLargestWholeFile) {
      fail(name, too_large);
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

void replace_data_file(const std::string& name, std::string_view bytes,
                       common::FileNotices& notices) {
  struct stat status {};
  // stat follows links, so a link to a folder is refused too. When stat fails, as for a name not
  // there yet, the write goes ahead.
  if (::stat(name.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    fail(name, kind_of_file(status.st_mode));
  }
  // A catalog reached through a link is the file the link names: that one is replaced,
  // and the link stays.
  std::error_code error;
  std::string target = name;
  if (std::filesystem::is_symlink(name, error)) {
    const std::filesystem::path resolved = std::filesystem::canonical(name, error);
    if (error) fail(name, "the link leads nowhere: " + error.message());
    target = resolved.string();
  }
  write_replacement(target, bytes, notices);
}

void create_data_file(const std::string& name, std::string_view bytes,
                      common::FileNotices& notices) {
  write_replacement(name, bytes, notices, false);
}

void write_output_file(const std::string& name, std::string_view bytes,
                       common::FileNotices& notices) {
  if (name == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    // Tested after the flush, since a full disk or closed output may show up no earlier than when
    // the buffered bytes go out.
    if (!std::cout) throw DataFileError("cannot write to standard output");
    return;
  }
  write_replacement(name, bytes, notices);
}

std::string hard_link_note(const std::string& name) {
  struct stat status {};
  // Needs to run before the replacement: the count read afterwards would be that of the new file.
  if (::stat(name.c_str(), &status) != 0 || status.st_nlink <= 1) return "";
  return common::printable(name, common::BadByteForm::hex) +
         ": its other names (hard links) keep the catalog as it was";
}

}  // namespace spload
