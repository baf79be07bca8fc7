// The values of the CSV table against what spcalc shows on its screens for the same loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/mask.h"
#include "gameguide/classes.h"
#include "gameguide/formula_rows.h"
#include "report/figures.h"
#include "report/report_fixtures.h"
#include "spcalc/spine/spine_fixtures.h"

namespace ggreport {
namespace {

using common::testing::TempDir;
using testing::CsvRow;

constexpr char kAnyChar = '\x01';  // matches any one character of a screen line

// True when `piece` stands in `line` at `at`; kAnyChar matches any character.
bool stands_at(const std::string& line, std::size_t at, const std::string& piece) {
  if (at + piece.size() > line.size()) return false;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (piece[i] != kAnyChar && piece[i] != line[at + i]) return false;
  }
  return true;
}

// The pieces of a row are found in order. Without an overflowing value ("%") every
// piece stands at its column: first_tab - 1 + 22 x column (counted from 0).
void expect_pieces(const std::string& line, int first_tab, const std::vector<std::string>& pieces) {
  const bool overflow = line.find('%') != std::string::npos;
  std::size_t from = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    std::size_t at = overflow ? from : static_cast<std::size_t>(first_tab - 1 + 22 * k);
    if (overflow) {
      while (at < line.size() && !stands_at(line, at, pieces[k])) ++at;
    }
    ASSERT_TRUE(stands_at(line, at, pieces[k]))
        << "column " << k + 1 << " '" << pieces[k] << "' not in line\n"
        << line;
    from = at + pieces[k].size();
  }
}

const std::string& line_starting(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& line : lines) {
    if (line.rfind(label, 0) == 0) return line;
  }
  ADD_FAILURE() << "no line " << label;
  static const std::string none;
  return none;
}

std::string code_of(const std::string& csv_code) {
  std::optional<int> cls = parse_class_code(csv_code);
  EXPECT_TRUE(cls) << csv_code;
  return std::string(gameguide::kClassCodes[cls.value_or(0)]);
}

// The mask of an index value by its size, as the G and penetration screens choose it.
std::string index_text(float value, FigureKind kind) {
  switch (kind) {
    case FigureKind::wgt_idx:
      return common::format_masked(
          value, value < 0.05f ? "      #" : (value < 10 ? "   ##.#" : "#######"));
    case FigureKind::pen_idx:
      return common::format_masked(
          value, value < 0.05f ? "     # " : (value < 10 ? "  ##.# " : "###### "));
    default:
      return common::format_masked(value, "###.# ");
  }
}

int first_tab(const Figure& figure) {
  switch (figure.kind) {
    case FigureKind::formula:
      return figure.row->tab;
    case FigureKind::wgt_idx:
      return 14;
    case FigureKind::pen_idx:
      return 15;
    default:
      return 16;
  }
}

// The label a screen line of the figure starts with.
std::string screen_label(const Figure& figure) {
  if (figure.kind == FigureKind::formula) return std::string(figure.row->label);
  if (figure.key == "WGT_IDX SWC") return "WGT_IDX  SWC=";
  return figure.key + "=";
}

// Which screen shows a figure: main, additional, G or penetration.
enum class Screen { main, additional, g, c };

bool on_screen(const Figure& figure, Screen screen) {
  switch (screen) {
    case Screen::main:
      return figure.screen == "MAIN";
    case Screen::additional:
      return figure.screen == "ADDITIONAL";
    case Screen::g:
      return figure.screen == "G";
    case Screen::c:
      return figure.screen == "C";
  }
  return false;
}

// Checks one screen of a load against three CSV rows (its shown ranges).
void expect_screen(const std::string& screen, Screen kind, const std::vector<Figure>& figures,
                   const std::vector<CsvRow>& rows) {
  const std::vector<std::string> lines = common::testing::split_lines(screen);
  std::vector<std::string> ranges, velocities, energies;
  for (const CsvRow& row : rows) {
    ranges.push_back(common::format_masked(row.number("range"), "####"));
    velocities.push_back(common::format_masked(row.number("velocity"), "#####"));
    energies.push_back(common::format_masked(row.number("energy"), "#####"));
  }
  expect_pieces(line_starting(lines, "RANGE="), 18, ranges);
  expect_pieces(line_starting(lines, "VELOCITY="), 17, velocities);
  expect_pieces(line_starting(lines, "ENERGY="), 17, energies);
  for (const Figure& figure : figures) {
    // The additional screen shows OGW again under its own label.
    const bool ogw_again = kind == Screen::additional && figure.key == "OGW";
    if (!on_screen(figure, kind) && !ogw_again) continue;
    SCOPED_TRACE(figure.key);
    std::vector<std::string> pieces;
    for (const CsvRow& row : rows) {
      const float value = row.number(figure.key);
      std::string piece = figure.kind == FigureKind::formula
                              ? common::format_masked(value, figure.row->mask)
                              : index_text(value, figure.kind);
      // WGT_IDX has a mark on each side of its class code.
      if (figure.kind == FigureKind::wgt_idx) piece += kAnyChar;
      if (figure.rated()) piece += code_of(row.text(figure.key + " class"));
      pieces.push_back(piece);
    }
    std::string label = ogw_again ? "OGW=" : screen_label(figure);
    int tab = ogw_again ? 13 : first_tab(figure);
    expect_pieces(line_starting(lines, label), tab, pieces);
  }
}

// For each record: E, G and C on the first range set, A back to the main screen, D to
// the second set and E, G and C again, then Enter for the next record.
constexpr const char* kRecordKeys[] = {"E", "G", "C", "A", "D", "E", "G", "C", ""};
constexpr Screen kShownScreens[] = {Screen::main,       Screen::additional, Screen::g,
                                    Screen::c,          Screen::main,       Screen::main,
                                    Screen::additional, Screen::g,          Screen::c};

struct Catalog {
  std::string file;
  std::vector<std::string> choose;  // answers at the catalog menu
};

const Catalog kCatalogs[] = {
    {"RIFLE.DAT", {"1"}},
    {"PISTOL.DAT", {"2"}},
    {"MUZZLE.DAT", {"3"}},
    {"BRITISH.DAT", {"4", ""}},  // Enter keeps the name BRITISH.DAT
};

// Runs the report and spcalc on a catalog with the same settings and compares every
// value of every record on all four screens, on both range sets.
void expect_same_as_screens(const Catalog& catalog, const std::vector<std::string>& options,
                            const std::vector<std::string>& menus) {
  SCOPED_TRACE(catalog.file);
  TempDir dir;
  testing::write_working_files(dir);
  std::vector<std::string> args = options;
  args.insert(args.end(), {"--csv", "out.csv", catalog.file});
  auto report = testing::run_ggreport(dir, args);
  ASSERT_EQ(report.status, 0) << report.errors;
  const auto csv = testing::parse_csv(dir.read("out.csv"));
  ASSERT_GT(csv.size(), 1u);

  std::vector<std::string> answers = menus;
  answers.push_back("1");
  answers.insert(answers.end(), catalog.choose.begin(), catalog.choose.end());
  answers.push_back("");  // the minimum diameter stays 0.1
  const std::size_t range_count = 6;
  const std::size_t loads = (csv.size() - 1) / range_count;
  ASSERT_EQ(loads * range_count, csv.size() - 1);
  for (std::size_t i = 0; i < loads; ++i)
    answers.insert(answers.end(), std::begin(kRecordKeys), std::end(kRecordKeys));
  answers.push_back("8");
  std::string input;
  for (const std::string& a : answers) input += a + "\n";
  auto spcalc = common::testing::run_program("spcalc", dir.path(), input, {}, 120);
  ASSERT_EQ(spcalc.status, 0) << spcalc.output.substr(
      spcalc.output.size() > 2000 ? spcalc.output.size() - 2000 : 0);
  const std::vector<std::string> screens = spcalc::testing::cartridge_screens(spcalc.output);
  ASSERT_EQ(screens.size(), loads * std::size(kShownScreens));

  // The figure keys name the multipliers of the shipped settings file.
  gameguide::GameGuide guide;
  guide.xd = {0, 1, 1.2f, 1.4f, 1.6f, 1.71f, 2, 2.5f, 3};
  const std::vector<Figure> figures = report_figures(guide);
  for (std::size_t load = 0; load < loads; ++load) {
    SCOPED_TRACE("record " + std::to_string(load + 1));
    std::vector<CsvRow> rows;
    for (std::size_t r = 0; r < range_count; ++r)
      rows.push_back({&csv[0], &csv[1 + load * range_count + r]});
    ASSERT_EQ(rows[0].text("position"), std::to_string(load + 1));
    const std::vector<CsvRow> first(rows.begin(), rows.begin() + 3);
    const std::vector<CsvRow> second(rows.begin() + 3, rows.end());
    for (std::size_t s = 0; s < std::size(kShownScreens); ++s) {
      SCOPED_TRACE("screen " + std::to_string(s + 1));
      const std::string& screen = screens[load * std::size(kShownScreens) + s];
      ASSERT_EQ(screen.rfind(rows[0].text("name") + ", ", 0), 0u) << screen.substr(0, 80);
      expect_screen(screen, kShownScreens[s], figures, s < 5 ? first : second);
    }
  }
}

TEST(ReportAgainstScreens, EveryShippedCatalogWithTheStartSettings) {
  for (const Catalog& catalog : kCatalogs) expect_same_as_screens(catalog, {}, {});
}

// Every setting of menus (3) and (7) changed: the report takes them as the menus do.
TEST(ReportAgainstScreens, RifleCatalogWithChangedSettings) {
  expect_same_as_screens(kCatalogs[0],
                         {"--rsp", "1350", "--mat-et", ".01", "--wrem", "80", "--bmf", "1.25",
                          "--pmul", "4", "--gell-mul", ".8", "--gmin", "12", "--limit", "N"},
                         {"3", "1350", ".01", "80", "1.25", "7", "4", ".8", "12", "N"});
}

// With the limit on, a minimum penetration replaces WGT_IDX by PEN_IDX where the gel
// penetration falls short.
TEST(ReportAgainstScreens, PistolCatalogWithAMinimumPenetration) {
  expect_same_as_screens(kCatalogs[1], {"--gmin", "12"}, {"7", "", "", "12", ""});
}

}  // namespace
}  // namespace ggreport
