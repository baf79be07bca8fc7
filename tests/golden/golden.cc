/*
 * Turns benchmark loads and option sets into spload command lines, runs them in process and
 * reduces their CSV output to its numbers, so that two runs can be compared cell by cell. cases
 * gives names and arguments; run then fills in status, columns and rows, which write and compare
 * work on. write and read carry the results through a text file, in which the @SOURCE/ mark stays
 * unexpanded. compare adds counts and faults to a Comparison that may span many cases, and
 * close_enough judges the total.
 */
#include "tests/golden/golden.h"

#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "bench/shot_loads.h"
#include "spload/spload.h"

namespace golden {
namespace {

constexpr int kLoads = 256;  // those of bench/shot_bench.cc
constexpr std::string_view kSource = "@SOURCE/";

// A set of options and the commands that take it.
struct OptionSet {
  const char* name;
  std::vector<std::string> words;
  bool mpbr;                 // mpbr refuses a zero, a sight-in, wind, slope and angles
  bool units_given = false;  // velocity, weight, diameter and zone in imperial units
  bool bc_bands = false;     // the coefficient in three bands
};

const std::vector<OptionSet>& option_sets() {
  static const std::vector<OptionSet> sets = {
      {"none", {}, true},
      {"zero-wind", {"--zero", "200", "--wind", "10", "--wind-from", "2"}, false},
      {"angles-clicks", {"--zero", "100", "--angles", "moa", "--click", "0.25moa"}, false},
      {"slope", {"--zero", "200", "--slope", "-20"}, false},
      {"twist-length", {"--twist", "1:10", "--length", "1.2"}, true},
      {"metric", {"--units", "metric"}, true, true},
      {"g7", {"--drag", "G7"}, true},
      {"bc-bands", {}, true, false, true},
      {"drag-file", {"--drag", "@SOURCE/tests/golden/drag-curve.csv"}, true},
      {"sight-in", {"--sight-in", "2.5in@100"}, false},
      {"powder-temperature",
       {"--mv-temp", "70", "--powder-sens", "1.2", "--powder-temp", "20"},
       true},
      {"altitude", {"--altitude", "6500"}, true},
  };
  return sets;
}

// The coefficient of a band: the load's, times a factor, as a word.
std::string scaled(const std::string& bc, double factor) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", std::stod(bc) * factor);
  return text;
}

std::vector<std::string> load_words(const std::string& command, const OptionSet& set,
                                    const std::string& mv, const std::string& bc) {
  const std::string unit = set.units_given ? "ft/s" : "";
  std::vector<std::string> words{command, "--mv", mv + unit, "--bc"};
  // With bc "0.500" the bands give the single word 0.500@2400,0.4700@1800,0.4400: the load's own
  // coefficient first, then two scaled ones, the last without a velocity.
  words.push_back(set.bc_bands ? bc + "@2400," + scaled(bc, 0.94) + "@1800," + scaled(bc, 0.88)
                               : bc);
  words.insert(words.end(), {"--weight", set.units_given ? "150gr" : "150", "--diameter",
                             set.units_given ? "0.308in" : "0.308"});
  if (command == "mpbr") words.insert(words.end(), {"--vital", set.units_given ? "8in" : "8"});
  if (command == "card") {
    words.insert(words.end(), {"--game", "elk", "--lvl", "@SOURCE/data/DEFAULT.LVL", "--dft",
                               "@SOURCE/data/DEFAULT.DFT"});
  }
  words.insert(words.end(), set.words.begin(), set.words.end());
  // run parses the output as CSV with a header line, so this word goes on whatever the command and
  // set.
  words.push_back("--csv");
  return words;
}

bool digits(std::string_view text) {
  // Refusing empty text is what makes is_number turn down "1." and ".5", where one side of the
  // point is empty.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A number as sign, the digits without the point and how many follow it.
struct Decimal {
  bool negative;
  std::string digits;
  std::size_t decimals;
};

// The cell must not be empty, as its first character is read at once. "-1.50" gives negative,
// digits "150" and decimals 2; without a point, find returns npos and the whole text becomes the
// digits.
Decimal decimal(const std::string& cell) {
  std::string_view text = cell;
  Decimal d{false, "", 0};
  if (text[0] == '-' || text[0] == '+') {
    d.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  d.digits = std::string(text.substr(0, point));
  if (point != std::string_view::npos) {
    d.decimals = text.size() - point - 1;
    d.digits += text.substr(point + 1);
  }
  return d;
}

// Whether two numbers printed to the same places are one unit of the last apart (or equal,
// printed otherwise, as -0 and 0 are).
bool one_unit_apart(const std::string& a, const std::string& b) {
  const Decimal x = decimal(a), y = decimal(b);
  // Without the point the digits count units of the last place, which can be compared only when
  // both have as many decimals. Seventeen digits fit a long long, and so does the difference;
  // longer numbers are reported as not close.
  if (x.decimals != y.decimals || x.digits.size() > 17 || y.digits.size() > 17) return false;
  // "1.80" and "1.79" become 180 and 179, one apart. The sign is applied to the integer, so -0.00
  // and 0.00 both become 0.
  const long long u = std::stoll(x.digits) * (x.negative ? -1 : 1);
  const long long v = std::stoll(y.digits) * (y.negative ? -1 : 1);
  return u - v <= 1 && v - u <= 1;
}

std::string joined(const std::vector<std::string>& cells, char between) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += between;
    out += cells[i];
  }
  return out;
}

// Undoes joined with a blank between, so an argument that held a blank would come back as two
// words.
std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

std::vector<Case> cases() {
  const auto loads = bench::shot_loads(kLoads);
  std::vector<Case> out;
  // The command leads the name, so the test can pick out one command by its prefix. Eight of the
  // twelve sets suit mpbr, which makes 12 + 8 + 12 = 32 pairs of command and set, each run over
  // all loads.
  for (const char* command : {"table", "mpbr", "card"}) {
    for (const OptionSet& set : option_sets()) {
      if (command == std::string_view("mpbr") && !set.mpbr) continue;
      for (std::size_t i = 0; i < loads.size(); ++i) {
        Case c;
        c.name = std::string(command) + "/" + set.name + "/" + std::to_string(i);
        c.args = load_words(command, set, loads[i].first, loads[i].second);
        out.push_back(std::move(c));
      }
    }
  }
  return out;
}

void run(Case& c, const std::filesystem::path& source) {
  std::vector<std::string> words;
  for (const std::string& word : c.args) {
    // The path is expanded in a copy; c.args keeps the mark, so the written file does not depend
    // on where the source tree lies.
    words.push_back(word.starts_with(kSource) ? (source / word.substr(kSource.size())).string()
                                              : word);
  }
  // These views point into words, which must stay unchanged until spload::run returns.
  const std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  c.status = spload::run(args, out, err);
  // The test passes in a copy of a kept case, so old results are cleared before the early returns;
  // otherwise a failed run would still show the kept numbers.
  c.columns.clear();
  c.rows.clear();
  if (c.status != 0) return;
  std::istringstream lines(out.str());
  std::string line;
  if (!std::getline(lines, line)) return;
  const std::vector<std::string> header = csv_cells(line);
  std::vector<std::vector<std::string>> cells;
  while (std::getline(lines, line)) {
    if (!line.empty()) cells.push_back(csv_cells(line));
  }
  // A column is kept if at least one row has a number in it, so all rows must be read before the
  // first can be reduced. A row too short to reach the column counts as having none.
  for (std::size_t k = 0; k < header.size(); ++k) {
    bool kept = false;
    for (const auto& row : cells) kept = kept || (k < row.size() && is_number(row[k]));
    if (!kept) continue;
    c.columns.push_back(header[k]);
  }
  for (const auto& row : cells) {
    std::vector<std::string> kept;
    for (std::size_t k = 0; k < header.size(); ++k) {
      bool column = false;
      // Kept columns are found again by name, which relies on the header's names being distinct.
      // The "-" filler gives a row one cell per kept column.
      for (const std::string& name : c.columns) column = column || name == header[k];
      if (column) kept.push_back(k < row.size() && is_number(row[k]) ? row[k] : "-");
    }
    c.rows.push_back(std::move(kept));
  }
}

std::vector<std::string> csv_cells(const std::string& line) {
  // Starting with one empty cell makes an empty line one cell, and a comma at the end leaves an
  // empty last cell.
  std::vector<std::string> cells{""};
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, so the next character is looked at before a
      // quote is taken as the closing one.
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        cells.back() += ch;
      }
    } else if (ch == '"') {
      quoted = true;
    } else if (ch == ',') {
      cells.emplace_back();
    } else if (ch != '\r') {
      cells.back() += ch;
    }
  }
  return cells;
}

bool is_number(const std::string& cell) {
  std::string_view text = cell;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  // The search stops at the first point, so "1.2.3" fails on the "2.3" after it.
  if (point == std::string_view::npos) return digits(text);
  return digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

void write(std::ostream& out, const std::vector<Case>& cases) {
  out << "# The numbers of spload's CSV outputs for the benchmarks' loads, by column; written by\n"
         "# `make golden` (tests/golden/golden.h says how to read it).\n";
  for (const Case& c : cases) {
    out << "case " << c.name << "\nargs " << joined(c.args, ' ') << "\nstatus " << c.status << '\n';
    // A failed case ends after its status line, and read expects the next case there.
    if (c.status != 0) continue;
    out << joined(c.columns, ',') << '\n';
    for (const auto& row : c.rows) out << joined(row, ',') << '\n';
  }
}

std::vector<Case> read(std::istream& in) {
  std::vector<Case> cases;
  std::string line;
  int number = 0;
  auto fault = [&](const std::string& what) {
    return std::runtime_error("golden file line " + std::to_string(number) + ": " + what);
  };
  // The kind of line due next. A new case or the end of the file is accepted only in kCase, before
  // a case or after a failed one, and in kRows, which lasts until the next "case " line.
  enum { kCase, kArgs, kStatus, kColumns, kRows } expect = kCase;
  while (std::getline(in, line)) {
    ++number;
    if (line.starts_with("#")) continue;
    if (line.starts_with("case ")) {
      if (expect != kCase && expect != kRows) throw fault("a case cut short");
      cases.push_back({line.substr(5), {}, 0, {}, {}});
      expect = kArgs;
    } else if (expect == kArgs && line.starts_with("args ")) {
      cases.back().args = words_of(std::string_view(line).substr(5));
      expect = kStatus;
    } else if (expect == kStatus && line.starts_with("status ")) {
      cases.back().status = std::stoi(line.substr(7));
      expect = cases.back().status == 0 ? kColumns : kCase;
    } else if (expect == kColumns) {
      cases.back().columns = csv_cells(line);
      expect = kRows;
    } else if (expect == kRows) {
      cases.back().rows.push_back(csv_cells(line));
      // compare indexes a kept row by column number without a bounds check, so the widths must
      // agree here.
      if (cases.back().rows.back().size() != cases.back().columns.size()) {
        throw fault("a row of another number of cells than its columns");
      }
    } else {
      throw fault("not a line of a case: " + line);
    }
  }
  // A file cut between two rows still reads; compare then finds the rows missing by their count.
  if (expect != kCase && expect != kRows) throw fault("the last case cut short");
  return cases;
}

void compare(const Case& kept, const Case& now, Comparison& into) {
  const std::string where = kept.name + " (" + joined(kept.args, ' ') + ")";
  if (kept.status != now.status) {
    into.faults.push_back(where + ": status " + std::to_string(now.status) + ", was " +
                          std::to_string(kept.status));
    return;
  }
  // Rows are paired by position, so with different counts no cell is compared and the case adds a
  // single fault.
  if (kept.rows.size() != now.rows.size()) {
    into.faults.push_back(where + ": " + std::to_string(now.rows.size()) + " rows, was " +
                          std::to_string(kept.rows.size()));
    return;
  }
  // Looking columns up by name lets them change order, and lets new ones appear, without a fault.
  std::map<std::string, std::size_t> column_now;
  for (std::size_t k = 0; k < now.columns.size(); ++k) column_now[now.columns[k]] = k;
  for (std::size_t k = 0; k < kept.columns.size(); ++k) {
    const auto found = column_now.find(kept.columns[k]);
    if (found == column_now.end()) {
      into.faults.push_back(where + ": no column " + kept.columns[k] + " with a number");
      continue;
    }
    for (std::size_t r = 0; r < kept.rows.size(); ++r) {
      const std::string& was = kept.rows[r][k];
      // A blank in the kept file asks for nothing, so a number that now stands there passes
      // uncounted.
      if (was == "-") continue;
      const std::string& is = now.rows[r][found->second];
      ++into.numbers;
      if (is == was) continue;
      // The new cell may be "-", so it is checked to be a number before its digits are taken
      // apart.
      if (is_number(is) && one_unit_apart(is, was)) {
        ++into.near;
      } else {
        into.faults.push_back(where + ": row " + std::to_string(r + 1) + " " + kept.columns[k] +
                              " " + is + ", was " + was);
      }
    }
  }
}

// Multiplying avoids the rounding of a division: 999 numbers allow none to be near, 1999 allow
// one. No numbers at all also pass.
bool close_enough(const Comparison& c) { return c.faults.empty() && c.near * 1000 <= c.numbers; }

}  // namespace golden
