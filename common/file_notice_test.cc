/*
 * Checks the exact text of the unopened-file note and when it reaches its stream, written straight
 * or kept back. String streams take the place of standard error, and no file is opened, since the
 * error numbers are passed in by hand.
 */
#include "common/file_notice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "common/program_info.h"

namespace common {
namespace {

// Builds the whole expected line, newline included; the folder is given separately because the
// notes name the file without its path.
std::string note(std::string_view program, std::string_view name, std::string_view folder,
                 std::string_view reason) {
  return std::string(program) + ": " + std::string(name) + ": cannot be opened in " +
         std::string(folder) + " (" + std::string(reason) + "); the shipped data files are in " +
         std::string(installed_data_dir()) +
         " and in data/ of the source (make run copies them into build/work/)\n";
}

TEST(FileNotices, EachSinkWritesItsOwnNotesOnly) {
  std::ostringstream straight, kept;
  FileNotices now("probul", straight, false);
  FileNotices later("spcalc", kept, true);
  now.note_unopened_file("/no/where/PROBUL.DTA", ENOENT);
  later.note_unopened_file("/no/where/RIFLE.DAT", ENOENT);
  later.note_unopened_file("/no/where/RIFLE.DAT", ENOENT);  // once for each name
  // The full stop ends the \x1b escape in the literal; a hex digit there would be read as part of
  // it.
  later.note_unopened_file("/no/where/A\x1b.LVL", EISDIR);
  EXPECT_EQ(straight.str(), note("probul", "PROBUL.DTA", "/no/where", "No such file or directory"));
  EXPECT_EQ(kept.str(), "");  // kept back while the program draws on the terminal
  later.end();
  EXPECT_EQ(kept.str(), note("spcalc", "RIFLE.DAT", "/no/where", "No such file or directory") +
                            note("spcalc", "A\\x1b.LVL", "/no/where", "a folder, not a file"));
  // The stream still holds the first output, so an unchanged size shows that nothing was added.
  later.end();  // nothing twice
  EXPECT_EQ(kept.str().size(),
            (note("spcalc", "RIFLE.DAT", "/no/where", "No such file or directory") +
             note("spcalc", "A\\x1b.LVL", "/no/where", "a folder, not a file"))
                .size());
}

}  // namespace
}  // namespace common
