#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"
#include "common/text_to_number.h"
#include "spcalc/spine/spine_fixtures.h"

namespace spcalc::testing {
namespace {

using common::testing::split_lines;
using common::testing::TempDir;
using Lines = std::vector<std::string>;

struct Reference {
  const char* dia;
  const char* weight;
  const char* velocity;
};

// One reference cartridge per class boundary, rising in diameter and weight.
constexpr Reference kReferences[] = {
    {".172", "20", "1700"},  {".204", "32", "1800"},  {".224", "40", "2000"},
    {".224", "55", "2300"},  {".243", "70", "2500"},  {".257", "87", "2600"},
    {".264", "100", "2700"}, {".277", "130", "2800"}, {".308", "150", "2800"},
    {".338", "200", "2700"}, {".375", "270", "2600"}, {".416", "350", "2500"},
    {".458", "450", "2300"}, {".5", "570", "2200"},   {".577", "750", "2100"},
    {".6", "900", "2000"},
};

std::string reference_name(int i) { return "REF " + std::to_string(i + 1); }

// Sixteen reference records with a record below 0.1 inch among them; the end record
// only when asked for.
std::string check_file(bool with_end_record) {
  std::string text;
  for (int i = 0; i < 16; ++i) {
    const Reference& r = kReferences[i];
    text += std::string(r.dia) + ", " + reference_name(i) + ", 1A, 2, SP, " + r.weight + ", " +
            r.velocity + ", .78\r\n";
    if (i == 7) text += ".05, TOO SMALL, 1A, 2, SP, 10, 1000, .78\r\n";
  }
  if (with_end_record) text += "100, END, 0, 0, 0, 0, 0, 0\r\n";
  return text;
}

const char kLvlHeader[] =
    "    TLR,    TRN,    RSP,    MAT,    ARN,    ASS,    BEK,    BWS,    WOT,     OGW,"
    "    ACK,    WTR,    ASP,    BON,    PWD,    HWD,    GEL,    MOM,   MOMW,    IPS,"
    "    CPR,   RSPS,    HSP,    JOS,    SAB,    LT1,    LT2,    KRP";

// Splits at a separator; the text after the last separator is the last part.
Lines split(const std::string& text, const std::string& separator) {
  Lines parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos;) {
    parts.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

class LimitMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    write_standard_files(dir_);
    dir_.write("DEFAULT.CHK", check_file(true));
    dir_.write("RIFLE.DAT", "3, 0, 100, 200\r\n100, END, 0, 0, 0, 0, 0, 0, 0\r\n");
  }
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  TempDir dir_;
};

TEST_F(LimitMenu, WrittenFileLoadsBackIntoTheSameTables) {
  // Write, then let the catalog menu load the new file.
  auto result = run_session(dir_, {"6", "y", "y", "1", "1", "", "8"});
  ASSERT_EQ(result.status, 0);
  std::string written = dir_.read("DEFAULT.LVL");
  Lines lines = split(written, "\r\n");
  ASSERT_EQ(lines.size(), 18u);  // header, sixteen rows, nothing after the last CR LF
  EXPECT_EQ(lines[0], kLvlHeader);
  EXPECT_EQ(lines[17], "");
  const GameGuide& guide = result.working.guide;
  for (int row = 1; row <= 16; ++row) {
    Lines fields = split(lines[row], ",");
    ASSERT_EQ(fields.size(), 28u) << "row " << row;
    for (int column = 0; column < 28; ++column) {
      std::string field = fields[column];
      if (!field.empty() && field[0] == '%') field.erase(0, 1);
      EXPECT_EQ(guide.lim[column][row], common::text_to_number(field))
          << "row " << row << " column " << column;
    }
  }
  for (const LimitTable& table : guide.lim) EXPECT_EQ(table[0], 0);
  EXPECT_EQ(files(),
            (std::set<std::string>{"DEFAULT.CHK", "DEFAULT.DFT", "DEFAULT.LVL", "RIFLE.DAT"}));
}

TEST_F(LimitMenu, WriteRunShowsEveryReferenceWithoutKeysAndDoesNotLoad) {
  auto result = run_session(dir_, {"6", "y", "y", "8"});
  ASSERT_EQ(result.status, 0);
  auto lines = split_lines(result.output);
  EXPECT_EQ(lines_from(result.output, " ENTER CHOISE  [ 1 ] ? 6", 4),
            (Lines{" ENTER CHOISE  [ 1 ] ? 6", "", "WRITE A NEW [ DEFAULT.LVL ] FILE, (y/N)? y",
                   " WARNING, THE OLD DISK FILE WILL BE OVER WRITTEN, CONTINUE (y/N)? y"}));
  Lines expected;
  for (int i = 0; i < 16; ++i) {
    expected.push_back(reference_name(i) + ", SP, " + kReferences[i].weight + " GRAIN, " +
                       kReferences[i].dia + " INCH");
  }
  EXPECT_EQ(headings_of(result.output), expected);
  EXPECT_EQ(count_lines(result.output, "PRESS 'Q' TO QUIT CATALOG LIST AND RETURN TO MENU"), 0);
  // The end record: the cleared screen gets its line ended, then the main menu.
  auto end = std::find(lines.begin(), lines.end(), "\f");
  ASSERT_LT(end + 3, lines.end());
  EXPECT_EQ(Lines(end, end + 4), (Lines{"\f", "", "", " (1) CARTRIDGE CATALOGS"}));
  // The new file is not loaded.
  for (const LimitTable& table : result.working.guide.lim) EXPECT_EQ(table, LimitTable{});
}

TEST_F(LimitMenu, FailedWriteLeavesTheOldFileAsItWas) {
  dir_.write("DEFAULT.CHK", check_file(false));
  auto result = run_spcalc(dir_, "6\ny\ny\n");
  EXPECT_EQ(result.status, 1);
  auto lines = split_lines(result.output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{"UNEXPECTED ERROR, ENDING PROGRAM", "ERROR # 62 "}));
  EXPECT_EQ(dir_.read("DEFAULT.LVL"), limit_file_fixture());
  EXPECT_EQ(files(),
            (std::set<std::string>{"DEFAULT.CHK", "DEFAULT.DFT", "DEFAULT.LVL", "RIFLE.DAT"}));
}

// Files of this process cannot grow past a size while the object lives, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(LimitMenu, FullDiskLeavesTheOldFileAsItWas) {
  SessionRun result;
  {
    FileSizeLimit limit(1000);
    result = run_session(dir_, {"6", "y", "y", "8"});
  }
  EXPECT_EQ(result.status, common::kExitError);
  auto lines = split_lines(result.output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
            (Lines{"UNEXPECTED ERROR, ENDING PROGRAM", "ERROR # 61 "}));
  EXPECT_EQ(dir_.read("DEFAULT.LVL"), limit_file_fixture());
  EXPECT_EQ(files(),
            (std::set<std::string>{"DEFAULT.CHK", "DEFAULT.DFT", "DEFAULT.LVL", "RIFLE.DAT"}));
}

TEST_F(LimitMenu, OnlyExactYesAnswersWrite) {
  struct Case {
    Lines answers;
    bool warned;
  };
  const Case cases[] = {
      {{"", ""}, false}, {{"yes", ""}, false}, {{"Y ", ""}, false}, {{"N", ""}, false},
      {{"y", ""}, true}, {{"Y", "n"}, true},   {{"y", "Y "}, true},
  };
  for (const Case& c : cases) {
    Lines script{"6"};
    script.insert(script.end(), c.answers.begin(), c.answers.end());
    if (!c.warned) script.pop_back();
    script.insert(script.end(), {"", "Q", "8"});
    auto result = run_session(dir_, script);
    SCOPED_TRACE(c.answers[0] + "|" + c.answers[1]);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(count_lines(result.output,
                          " WARNING, THE OLD DISK FILE WILL BE OVER WRITTEN, CONTINUE (y/N)? " +
                              c.answers[1]),
              c.warned ? 1 : 0);
    EXPECT_EQ(dir_.read("DEFAULT.LVL"), limit_file_fixture());
    // Browsing loads the file and shows the key help and the first reference.
    EXPECT_EQ(count_lines(result.output, "PRESS 'Q' TO QUIT CATALOG LIST AND RETURN TO MENU"), 1);
    EXPECT_EQ(headings_of(result.output), Lines{"REF 1, SP, 20 GRAIN, .172 INCH"});
    EXPECT_EQ(result.working.guide.lim[3][16], 160.03f);
  }
}

// A *.LVL name that stands for the *.CHK file being read (the same name, a hard link, a
// symbolic link) is refused with a message, and the *.CHK file is kept as it was.
TEST_F(LimitMenu, RefusesToWriteOverTheCheckFile) {
  std::filesystem::create_hard_link(dir_.path() / "DEFAULT.CHK", dir_.path() / "HARD.LVL");
  std::filesystem::create_symlink("DEFAULT.CHK", dir_.path() / "SOFT.LVL");
  const std::set<std::string> before = files();
  for (const char* name : {"DEFAULT.CHK", "HARD.LVL", "SOFT.LVL"}) {
    SCOPED_TRACE(name);
    auto result = run_session(dir_, {"4", name, "6", "y", "y", "8"});
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(lines_from(result.output,
                         " WARNING, THE OLD DISK FILE WILL BE OVER WRITTEN, CONTINUE (y/N)? y", 6),
              (Lines{" WARNING, THE OLD DISK FILE WILL BE OVER WRITTEN, CONTINUE (y/N)? y", "",
                     " THE *.LVL FILE IS THE *.CHK FILE BEING READ, IT IS KEPT", "", "",
                     " (1) CARTRIDGE CATALOGS"}));
    EXPECT_EQ(headings_of(result.output), Lines{});
    EXPECT_EQ(dir_.read("DEFAULT.CHK"), check_file(true));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "SOFT.LVL"));
    EXPECT_EQ(files(), before);
  }
  // Another name is written as before: a new limit file, its header and sixteen rows (a
  // missing file would read as "", which differs from the old one too).
  auto other = run_session(dir_, {"6", "y", "y", "8"});
  EXPECT_EQ(other.status, 0);
  const std::string written = dir_.read("DEFAULT.LVL");
  EXPECT_NE(written, limit_file_fixture());
  const Lines rows = split(written, "\r\n");
  ASSERT_EQ(rows.size(), 18u) << written;
  EXPECT_EQ(rows[0], kLvlHeader);
}

// The rest of the output rule: a *.LVL name that is another of the suite's files (by its
// name or its content) or a write-protected file is kept with a message.
TEST_F(LimitMenu, KeepsAFileOfAnotherKindOrAWriteProtectedOne) {
  dir_.write("NOTES.TXT", "3, 0, 100, 200\r\n.308, 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n");
  dir_.write("MINE.TXT", "my notes\r\n");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"NOTES.TXT", " THE *.LVL FILE IS NO LIMIT FILE, IT IS KEPT"},  // a catalog inside
      {"RIFLE.DAT", " THE *.LVL FILE IS NO LIMIT FILE, IT IS KEPT"},
      {"DEFAULT.DFT", " THE *.LVL FILE IS NO LIMIT FILE, IT IS KEPT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = dir_.read(c.name);
    auto result = run_session(dir_, {"4", c.name, "6", "y", "y", "8"});
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(lines_from(result.output,
                         " WARNING, THE OLD DISK FILE WILL BE OVER WRITTEN, CONTINUE (y/N)? y", 3),
              (Lines{" WARNING, THE OLD DISK FILE WILL BE OVER WRITTEN, CONTINUE (y/N)? y", "",
                     c.message}));
    EXPECT_EQ(dir_.read(c.name), before);
  }
  // A file that is no suite file is replaced, as before.
  ASSERT_EQ(run_session(dir_, {"4", "MINE.TXT", "6", "y", "y", "8"}).status, 0);
  EXPECT_EQ(split(dir_.read("MINE.TXT"), "\r\n")[0], kLvlHeader);

  // Root may write a read-only file: an ordinary user tries.
  ASSERT_EQ(chmod((dir_.path() / "DEFAULT.LVL").c_str(), 0444), 0);
  const std::string protected_before = dir_.read("DEFAULT.LVL");
  std::string why;
  const auto outcome = common::testing::as_ordinary_user(
      dir_.path(),
      [&] {
        auto result = run_session(dir_, {"6", "y", "y", "8"});
        return result.status == 0 &&
                       count_lines(result.output,
                                   " THE *.LVL FILE IS WRITE-PROTECTED, IT IS KEPT") == 1
                   ? 0
                   : 1;
      },
      why);
  if (!outcome) GTEST_SKIP() << why;
  EXPECT_EQ(*outcome, 0);
  EXPECT_EQ(dir_.read("DEFAULT.LVL"), protected_before);
}

// Another program holding the *.LVL file's lock (another spcalc writing it): the write
// waits for it, and after 10 s gives up with a message, the file kept.
TEST_F(LimitMenu, WaitsForAnotherWriterOfTheLimitFile) {
  const std::string name = (dir_.path() / "DEFAULT.LVL").string();
  for (int held_ms : {10500, 300}) {
    SCOPED_TRACE(held_ms);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
      const int fd = open(name.c_str(), O_RDONLY);
      flock(fd, LOCK_EX);
      char c = 'l';
      [[maybe_unused]] ssize_t w = write(ready[1], &c, 1);
      usleep(held_ms * 1000);
      _exit(0);
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    auto result = run_session(dir_, {"6", "y", "y", "8"});
    int status;
    waitpid(holder, &status, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(result.status, 0);
    const bool gave_up =
        count_lines(result.output,
                    " THE *.LVL FILE IS BEING CHANGED BY ANOTHER PROGRAM, IT IS KEPT") == 1;
    EXPECT_EQ(gave_up, held_ms > 10000);
    if (gave_up) {
      EXPECT_EQ(dir_.read("DEFAULT.LVL"), limit_file_fixture());
    } else {
      EXPECT_EQ(split(dir_.read("DEFAULT.LVL"), "\r\n")[0], kLvlHeader);
    }
  }
}

TEST_F(LimitMenu, MissingCheckFileWritesNothing) {
  std::filesystem::remove(dir_.path() / "DEFAULT.CHK");
  auto result = run_spcalc(dir_, "6\n8\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(lines_from(result.output, " ENTER CHOISE  [ 1 ] ? 6", 5),
            (Lines{" ENTER CHOISE  [ 1 ] ? 6", "", "FILE NOT FOUND", "", ""}));
  EXPECT_EQ(dir_.read("DEFAULT.LVL"), limit_file_fixture());
}

}  // namespace
}  // namespace spcalc::testing
