#ifndef COMMON_TESTING_RUN_PROGRAM_H_
#define COMMON_TESTING_RUN_PROGRAM_H_

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/error.h"

namespace common::testing {

/// A fresh temporary directory, removed with everything in it at the end of the scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Writes a file (bytes as given) into the directory.
  void write(const std::string& name, const std::string& bytes) const;
  /// Reads a file of the directory; "" when missing.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  /// The names in the directory, sorted.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path path_;
};

struct ProgramResult {
  int status = -1;     // exit status, or 128 + signal
  std::string output;  // standard output
  std::string errors;  // standard error
};

/// Runs a built program (a name in build/bin, such as "spcalc") in a directory with the
/// given standard input (a pipe, so stream mode) and captures its output. A run longer
/// than timeout_seconds is killed (status 128 + 9).
ProgramResult run_program(const std::string& program, const std::filesystem::path& dir,
                          const std::string& input, const std::vector<std::string>& args = {},
                          int timeout_seconds = 30);

/// Runs a built program in a directory with its standard streams on a pseudo-terminal, as
/// from a terminal of its own, and returns its exit status (128 + signal) and what the
/// terminal showed (line ends as a terminal sends them, CR LF).
ProgramResult run_on_terminal(const std::string& program, const std::filesystem::path& dir,
                              const std::vector<std::string>& args = {});

/// Starts a built program in a directory, its standard output and error going to the file
/// `output` (made afresh), and returns its process id; the caller waits for it. `in_child`,
/// when given, runs in the child just before the program starts (to wait for a word to
/// go, to give it a standard input).
pid_t start_program(const std::string& program, const std::filesystem::path& dir,
                    const std::vector<std::string>& args, const std::filesystem::path& output,
                    const std::function<void()>& in_child = {});

/// Path of a built program.
std::filesystem::path program_path(const std::string& program);

/// Path of a file in the source tree, e.g. "data/DEFAULT.DFT".
std::filesystem::path source_path(const std::string& relative);

/// The bytes of a shipped data file of the source tree (data/NAME); a file that cannot be
/// read fails the test.
std::string shipped_file(const std::string& name);

/// The id of a process that has ended: a child's, reaped (so that kill(pid, 0) fails with
/// ESRCH until the id is given out again).
pid_t ended_process();

/// Sets the modification time of `path` (not through a link) to `seconds` ago; a failure
/// fails the test.
void set_age(const std::filesystem::path& path, int seconds);

/// Copies the shipped data files a session of the calculator needs (DEFAULT.DFT,
/// DEFAULT.LVL, RIFLE.DAT, DEFAULT.CHK) into the directory.
void write_shipped_files(const TempDir& dir);

/// Splits a transcript at LF into lines (a CR before the LF stays).
std::vector<std::string> split_lines(const std::string& text);

}  // namespace common::testing

/// Checks that a statement raises a ProgramError with the given code.
#define EXPECT_ERROR(statement, error_code)                               \
  do {                                                                    \
    try {                                                                 \
      statement;                                                          \
      ADD_FAILURE() << "expected error " << static_cast<int>(error_code); \
    } catch (const ::common::ProgramError& e) {                           \
      EXPECT_EQ(e.code(), error_code);                                    \
    }                                                                     \
  } while (0)

#endif  // COMMON_TESTING_RUN_PROGRAM_H_
