#ifndef SPCALC_SPINE_SPINE_FIXTURES_H_
#define SPCALC_SPINE_SPINE_FIXTURES_H_

// Fixture files and transcript helpers shared by the calculator's end-to-end tests.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/testing/run_program.h"
#include "console/console.h"
#include "console/testing/scripted_terminal.h"
#include "spcalc/screens/guide_names.h"
#include "spcalc/spine/session.h"

namespace spcalc::testing {

/// A settings file with gel multiplier 1 and wet-pack ratio 0.5.
inline const char kDefaultDft[] =
    "1, 0.5\r\n"
    "1.574, 1.983, 2.5, 3.15, 3.969, 5, 6.3, 7.937, 10, 12.599, 15.874, 20, 25.198, 31.748, "
    "40, 50.397\r\n"
    "5.5, 40\r\n"
    "1, 1.2, 1.4, 1.6, 1.71, 2, 2.5, 3\r\n"
    "0.78, 1.56, 3.125, 6.25, 12.5, 25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800, "
    "25600\r\n";

/// The items 3 to 18 of kDefaultDft: the wet-pack limits before the gel multiplier.
inline const std::vector<double> kWetPackItems{1.574,  1.983,  2.5, 3.15,   3.969,  5,
                                               6.3,    7.937,  10,  12.599, 15.874, 20,
                                               25.198, 31.748, 40,  50.397};

/// A *.LVL file whose row i holds i x 10 + column / 100 in every column, so that any
/// mix-up of rows or columns shows.
inline std::string limit_file_fixture() {
  std::string text =
      "    TLR,    TRN,    RSP,    MAT,    ARN,    ASS,    BEK,    BWS,    WOT,     OGW,"
      "    ACK,    WTR,    ASP,    BON,    PWD,    HWD,    GEL,    MOM,   MOMW,    IPS,"
      "    CPR,   RSPS,    HSP,    JOS,    SAB,    LT1,    LT2,    KRP\r\n";
  for (int row = 1; row <= 16; ++row) {
    for (int column = 0; column < 28; ++column) {
      text += "  " + std::to_string(row * 10) + "." + (column < 10 ? "0" : "") +
              std::to_string(column) + (column < 27 ? "," : "\r\n");
    }
  }
  return text;
}

/// A rifle catalog of three ranges and four records rising in diameter.
inline const char kRifleCatalog[] =
    "3, 0, 100, 200\r\n"
    ".224, 223 REM, 1A, 2, SP, 55, 3240, 2750, 2300\r\n"
    ".243, 243 WIN, 1B, 2, SP, 100, 2960, 2700, 2450\r\n"
    ".308, 308 WIN, 2, 2, PSP, 150, 2900, 2650, 2420\r\n"
    ".375, 375 H&H, 3, 2, SP, 300, 2530, 2300, 2100\r\n"
    "100, END, 0, 0, 0, 0, 0, 0, 0\r\n";

/// Writes the settings file and the default limit file into a directory.
inline void write_standard_files(const common::testing::TempDir& dir) {
  dir.write("DEFAULT.DFT", kDefaultDft);
  dir.write("DEFAULT.LVL", limit_file_fixture());
}

/// The screens of a transcript: the text after each form feed (the first entry is what
/// came before the first one).
inline std::vector<std::string> screens_of(const std::string& output) {
  std::vector<std::string> screens{""};
  for (char c : output) {
    if (c == '\f') {
      screens.emplace_back();
    } else {
      screens.back() += c;
    }
  }
  return screens;
}

/// The screens that show a cartridge, in order.
inline std::vector<std::string> cartridge_screens(const std::string& output) {
  std::vector<std::string> shown;
  for (const std::string& screen : screens_of(output)) {
    if (screen.find(" GRAIN,") != std::string::npos) shown.push_back(screen);
  }
  return shown;
}

/// A screen up to the key question at the start of a line.
inline std::string body_of(const std::string& screen) {
  return screen.substr(0, screen.find("\n? "));
}

/// The lines of a transcript from the first one equal to `from`, `count` of them (fewer
/// when the transcript ends first). The free space of a listing, which changes from run
/// to run, reads "FREE".
inline std::vector<std::string> lines_from(const std::string& output, const std::string& from,
                                           int count) {
  auto lines = common::testing::split_lines(output);
  auto at = std::find(lines.begin(), lines.end(), from);
  auto end = lines.end() - at > count ? at + count : lines.end();
  std::vector<std::string> shown(at, end);
  for (std::string& line : shown) {
    if (line.size() > 10 && line.substr(line.size() - 10) == "Bytes free") line = "FREE";
  }
  return shown;
}

/// The first heading line of every screen that shows a cartridge, in order.
inline std::vector<std::string> headings_of(const std::string& output) {
  std::vector<std::string> headings;
  for (const std::string& screen : screens_of(output)) {
    std::string first = screen.substr(0, screen.find('\n'));
    if (first.find(" GRAIN,") != std::string::npos) headings.push_back(first);
  }
  return headings;
}

/// The number of lines of a transcript equal to the given text.
inline int count_lines(const std::string& output, const std::string& line) {
  auto lines = common::testing::split_lines(output);
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

/// The main menu as printed with the start values (gel multiplier as given) and the
/// question answered with `answer`.
inline std::vector<std::string> main_menu_lines(const std::string& gell_mul = " 1 ",
                                                const std::string& answer = "") {
  return {"",
          "",
          " (1) CARTRIDGE CATALOGS",
          " (2) USER INPUT, CARTRIDGE",
          " (3) CHANGE BULLET SHAPE FACTOR: RSP= 1000 , MATUNAS ET= .0075 ",
          "     BULLET WEIGHT REMAINING= 100 %, BEKKER MUSHROOM FACTOR= 1 ",
          " (4) CHANGE *.LVL FILE, DEFAULT.LVL",
          " (5) CHANGE *.CHK FILE, DEFAULT.CHK",
          " (6) READ/WRITE 'GAME GUIDE' *.LVL AND *.CHK FILES",
          " (7) CHANGE WGT_IDX: PEN_IDX MUL= 1 , GELL MUL=" + gell_mul + ", MIN=-1 , LIMIT= Y",
          " (8) END",
          "",
          " ENTER CHOISE  [ 1 ] ? " + answer};
}

/// Makes a directory the current one for the lifetime of the object.
class ScopedChdir {
 public:
  explicit ScopedChdir(const std::filesystem::path& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedChdir() { std::filesystem::current_path(old_); }
  ScopedChdir(const ScopedChdir&) = delete;
  ScopedChdir& operator=(const ScopedChdir&) = delete;

 private:
  std::filesystem::path old_;
};

/// Runs the calculator in a directory with the given standard input.
inline common::testing::ProgramResult run_spcalc(const common::testing::TempDir& dir,
                                                 const std::string& input) {
  return common::testing::run_program("spcalc", dir.path(), input);
}

/// A scripted terminal that calls a hook before it hands out each line, with the number
/// of lines read so far, so that a test can change files between two answers.
class HookedTerminal : public console::testing::ScriptedTerminal {
 public:
  std::function<void(int)> before_line;
  std::string read_line() override {
    if (before_line) before_line(lines_read_);
    ++lines_read_;
    return ScriptedTerminal::read_line();
  }

 private:
  int lines_read_ = 0;
};

/// What a session run in this process left behind.
struct SessionRun {
  int status = -1;  // -1 when the script ran out
  std::string output;
  Working working;
};

/// Runs a session in a directory over scripted answer lines (stream mode).
inline SessionRun run_session(const common::testing::TempDir& dir, std::vector<std::string> lines,
                              std::function<void(int)> before_line = {}) {
  ScopedChdir in_dir(dir.path());
  HookedTerminal terminal;
  terminal.lines.assign(lines.begin(), lines.end());
  terminal.before_line = std::move(before_line);
  console::Console console(terminal);
  Session session(console);
  SessionRun run;
  try {
    run.status = session.run();
  } catch (const common::InputEnded&) {
  }
  console.flush();
  run.output = terminal.output;
  run.working = session.working();
  return run;
}

}  // namespace spcalc::testing

#endif  // SPCALC_SPINE_SPINE_FIXTURES_H_
