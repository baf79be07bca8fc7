// Runs the calculator on the shipped data in stream mode, as a user pages through it: every
// catalog to its end on every screen, and the reference cartridges against the shipped
// limit file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <regex>
#include <sstream>

#include "common/number_form.h"
#include "files/catalog_file.h"
#include "gameguide/classes.h"
#include "tools/shipped_fixture.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using common::testing::run_program;
using common::testing::TempDir;

// Copies every shipped file into the folder the calculator runs in.
void copy_shipped(const TempDir& dir) {
  for (const fs::directory_entry& e :
       fs::directory_iterator(common::testing::source_path("data"))) {
    if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() / e.path().filename());
  }
}

enum class ScreenKind { main, additional, game_guide, penetration };

std::string kind_name(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::main:
      return "main";
    case ScreenKind::additional:
      return "E";
    case ScreenKind::game_guide:
      return "G";
    case ScreenKind::penetration:
      return "C";
  }
  return "?";
}

// One record screen of a transcript: what follows a clear screen when it shows a record.
struct Screen {
  std::string heading;  // line 1 of the record heading, wrapped lines joined
  ScreenKind kind = ScreenKind::main;
  int range_set = 1;               // 2 when the first range shown is not 0 yd
  std::vector<std::string> lines;  // every line from the range line on
  bool operator==(const Screen& o) const {
    return heading == o.heading && kind == o.kind && range_set == o.range_set;
  }
};

std::ostream& operator<<(std::ostream& out, const Screen& s) {
  return out << s.heading << " [" << kind_name(s.kind) << ", range set " << s.range_set << "]";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The record screens of a transcript, in order: every part after a clear screen that holds a
// record heading ("GAME GUIDE=" line).
std::vector<Screen> record_screens(const std::string& transcript) {
  std::vector<Screen> screens;
  std::size_t start = transcript.find('\f');
  while (start != std::string::npos) {
    std::size_t end = transcript.find('\f', start + 1);
    std::vector<std::string> lines = lines_of(transcript.substr(start + 1, end - start - 1));
    start = end;
    auto guide = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.starts_with("GAME GUIDE="); });
    if (guide == lines.end()) continue;
    Screen s;
    for (auto l = lines.begin(); l != guide; ++l) s.heading += *l;
    auto range = std::find_if(guide, lines.end(),
                              [](const std::string& l) { return l.starts_with("RANGE="); });
    if (range == lines.end()) {
      ADD_FAILURE() << "no range line after " << s.heading;
      continue;
    }
    s.range_set = std::stof(range->substr(6)) == 0 ? 1 : 2;
    s.lines.assign(range, lines.end());
    std::string first_row = s.lines.size() > 3 ? s.lines[3] : "";
    if (first_row.starts_with("MOMENTUM MASS=")) s.kind = ScreenKind::additional;
    if (first_row.starts_with("WGT_IDX")) s.kind = ScreenKind::game_guide;
    if (first_row.starts_with("WETPK")) s.kind = ScreenKind::penetration;
    screens.push_back(s);
  }
  return screens;
}

// Line 1 of the heading of a record, as the browser prints it.
std::string record_heading(const gameguide::Cartridge& r) {
  return r.name + ", " + r.desc + "," + common::plain_number(r.wgt) + "GRAIN," +
         common::plain_number(r.dia) + "INCH";
}

// The keys that show, after the main screen of a record, its additional, G and penetration
// screens, the penetration screen of the second range set, then the main, additional and G
// screens of that set, and go on to the next record.
constexpr const char* kEveryScreen = "E\nG\nC\nD\nC\nE\nG\n\n";
constexpr ScreenKind kEveryScreenOrder[] = {ScreenKind::main,        ScreenKind::additional,
                                            ScreenKind::game_guide,  ScreenKind::penetration,
                                            ScreenKind::penetration, ScreenKind::main,
                                            ScreenKind::additional,  ScreenKind::game_guide};
constexpr int kEveryScreenSet[] = {1, 1, 1, 1, 2, 2, 2, 2};

// A "%" in front of a number: a value too wide for its mask.
const std::regex kOverflow("%[-.0-9][^ ]*");
// The per-cent position of the expanded scale, "###%", with four digits or more.
const std::regex kWidePerCent("%[0-9]{4,}%");

TEST(ShippedCatalogBrowse, EveryScreenOfEveryRecordToTheEndThenTheMainMenu) {
  TempDir dir;
  copy_shipped(dir);
  for (const CatalogPlan& plan : kCatalogs) {
    const std::string file(plan.file);
    SCOPED_TRACE(file);
    const int kind = testing::catalog_kind(plan);
    const std::vector<gameguide::Cartridge> records = testing::read_shipped(file, kind).records;
    ASSERT_FALSE(records.empty());
    // Menu (1), the kind (Enter at the user catalog's name keeps BRITISH.DAT), Enter at
    // the minimum diameter; every screen of every record; the same again after S, which
    // shows the class limits as per-cent positions; then (8).
    const std::string open = "1\n" + std::to_string(kind) + "\n" + (kind == 4 ? "\n" : "") + "\n";
    std::string input = open;
    std::vector<Screen> expected;
    std::vector<std::size_t> record_number;  // of each expected screen, from 1
    for (int pass = 1; pass <= 2; ++pass) {
      if (pass == 2) input += open + "S\n";
      for (std::size_t r = 0; r < records.size(); ++r) {
        input += kEveryScreen;
        std::string heading = record_heading(records[r]);
        for (int i = 0; i < 8; ++i) {
          const int repeat = pass == 2 && r == 0 && i == 0 ? 2 : 1;  // S shows it again
          for (int k = 0; k < repeat; ++k) {
            expected.push_back({heading, kEveryScreenOrder[i], kEveryScreenSet[i], {}});
            record_number.push_back(r + 1);
          }
        }
      }
    }
    input += "8\n";
    common::testing::ProgramResult run = run_program("spcalc", dir.path(), input, {}, 120);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos);
    EXPECT_EQ(run.output.find("FILE NOT FOUND"), std::string::npos);
    // The main menu at the start and after each pass; (8) answered the last question.
    std::size_t menus = 0;
    for (std::size_t at = run.output.find(" (8) END"); at != std::string::npos;
         at = run.output.find(" (8) END", at + 1)) {
      ++menus;
    }
    EXPECT_EQ(menus, 3u);
    EXPECT_TRUE(run.output.ends_with(" ENTER CHOISE  [ 1 ] ? 8\n"))
        << run.output.substr(run.output.size() - std::min<std::size_t>(run.output.size(), 200));

    std::vector<Screen> screens = record_screens(run.output);
    ASSERT_EQ(screens.size(), expected.size());
    const std::size_t first_pass = records.size() * 8;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      EXPECT_EQ(screens[i], expected[i]) << "screen " << i;
      const bool per_cent = i >= first_pass;
      for (const std::string& line : screens[i].lines) {
        for (std::sregex_iterator m(line.begin(), line.end(), kOverflow), none; m != none; ++m) {
          const std::string field = m->str();
          std::cout << "overflow: " << file << " record " << record_number[i] << " ("
                    << screens[i].heading << "), " << kind_name(screens[i].kind)
                    << " screen, range set " << screens[i].range_set << ", "
                    << (per_cent ? "per-cent limits" : "class bounds") << ": " << line << "\n";
          EXPECT_TRUE(per_cent && std::regex_match(field, kWidePerCent))
              << "only a per-cent position of 1000 % or more is too wide for its \"###%\": "
              << field << " in " << line;
        }
      }
    }
  }
}

// The 28 rated figures of a *.LVL row, by their labels on the main and additional screens.
struct RatedFigure {
  const char* label;
  const char* key;
};
constexpr RatedFigure kRatedFigures[gameguide::kColumnCount] = {
    {"TAYLOR K.O.=", "TLR"},    {"THORNILY=", "TRN"},     {"HATCHER RSP=", "RSP"},
    {"MATUNAS PIR=", "MAT"},    {"ARNOLD RPI=", "ARN"},   {"A-SQR SHOCK=", "ASS"},
    {"BEKKER KOV=", "BEK"},     {"BWANA SAEED=", "BWS"},  {"WOOTER LETHA=", "WOT"},
    {"OPTIMAL WGT=", "OGW"},    {"ACKLEY MOM=", "ACK"},   {"WATER FORCE=", "WTR"},
    {"A-SQR PEN=", "ASP"},      {"BONE PEN=", "BON"},     {"WEIGEL WOOD=", "PWD"},
    {"HATCHER WOOD=", "HWD"},   {"10% GELL PEN=", "GEL"}, {"MOMENTUM MASS=", "MOM"},
    {"MOMENTUM WGT=", "MOMW"},  {"IPSC P.F.=", "IPS"},    {"COOPER RSP=", "CPR"},
    {"HATCHER RSP S=", "RSPS"}, {"HATCHER SP=", "HSP"},   {"JOSSERAND=", "JOS"},
    {"SABI=", "SAB"},           {"LOTT #1=", "LT1"},      {"LOTT #2=", "LT2"},
    {"KRUPP IRON=", "KRP"},
};

// The class index a figure's row shows: the two-character code after its value, on a row
// 'LABEL=   value CODE bounds'. -1 when the screen has no such row.
int shown_class(const Screen& screen, const RatedFigure& figure) {
  for (const std::string& line : screen.lines) {
    if (!line.starts_with(figure.label)) continue;
    std::size_t value = line.find_first_not_of(' ', std::strlen(figure.label));
    std::size_t blank = line.find(' ', value);
    if (blank == std::string::npos || blank + 3 > line.size()) return -1;
    std::string_view code = std::string_view(line).substr(blank + 1, 2);
    auto found = std::find(gameguide::kClassCodes.begin(), gameguide::kClassCodes.end(), code);
    return found == gameguide::kClassCodes.end()
               ? -1
               : static_cast<int>(found - gameguide::kClassCodes.begin());
  }
  return -1;
}

// Menu (6) without writing loads the shipped DEFAULT.LVL and pages through DEFAULT.CHK. A
// reference cartridge is the lower bound of its own class, so each of its 28 figures is
// meant to rate it in that class ("5", the upper bound of "4H", in "4H", the top class); a
// value that the *.LVL mask rounded up to above the figure rates it one class lower. The
// test prints which class every figure gives every reference cartridge.
TEST(ShippedGameGuide, EachReferenceCartridgeRatesInItsOwnClassOrTheOneBelow) {
  TempDir dir;
  copy_shipped(dir);
  const std::vector<gameguide::Cartridge> references =
      testing::read_shipped("DEFAULT.CHK", testing::kReferenceKind).records;
  ASSERT_EQ(references.size(), 16u);
  // No new file, Enter at the minimum diameter; the main and the additional screen of
  // every reference cartridge; then (8).
  std::string input = "6\nN\n\n";
  for (std::size_t r = 0; r < references.size(); ++r) input += "E\n\n";
  input += "8\n";
  common::testing::ProgramResult run = run_program("spcalc", dir.path(), input);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.output.ends_with(" ENTER CHOISE  [ 1 ] ? 8\n"));
  EXPECT_TRUE(dir.read("DEFAULT.LVL") == testing::shipped_bytes("DEFAULT.LVL"))
      << "menu (6) answered N must leave the limit file alone";
  std::vector<Screen> screens = record_screens(run.output);
  ASSERT_EQ(screens.size(), 2 * references.size());

  std::ostringstream table;
  table << "class each figure gives each reference cartridge (< one class below its own)\n"
        << "    ";
  for (const RatedFigure& f : kRatedFigures) table << " " << std::setw(4) << f.key;
  table << "\n";
  int below = 0;
  for (std::size_t r = 0; r < references.size(); ++r) {
    const Screen& main = screens[2 * r];
    const Screen& additional = screens[2 * r + 1];
    EXPECT_EQ(main.heading, record_heading(references[r]));
    EXPECT_EQ(main.kind, ScreenKind::main);
    EXPECT_EQ(additional.kind, ScreenKind::additional);
    const int own = std::min<int>(static_cast<int>(r) + 1, 15);
    table << std::setw(4) << std::left << references[r].guide_class << std::right;
    for (std::size_t f = 0; f < std::size(kRatedFigures); ++f) {
      const Screen& screen = f < 17 ? main : additional;
      int shown = shown_class(screen, kRatedFigures[f]);
      EXPECT_TRUE(shown == own || shown == own - 1)
          << references[r].guide_class << " " << kRatedFigures[f].key << ": class " << shown
          << ", own class " << own;
      std::string cell(shown < 0 ? "?" : gameguide::kClassCodes[shown]);
      while (cell.ends_with(' ')) cell.pop_back();
      if (shown == own - 1) {
        cell += "<";
        ++below;
      }
      table << " " << std::setw(4) << cell;
    }
    table << "\n";
  }
  table << below << " of " << 16 * gameguide::kColumnCount << " one class below\n";
  std::cout << table.str();
}

}  // namespace
}  // namespace tools
