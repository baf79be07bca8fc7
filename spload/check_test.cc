/*
 * Builds small files in memory, runs check_bytes over them and compares the formatted findings
 * with literal texts, so the wording, position, severity and order of the findings are all pinned.
 * Helpers make a sound catalog, reference or limit file, and a case then alters what it is about.
 * Limit and settings files go through a second time with the program's own reader attached to the
 * check: the findings must be the same and, where no error is expected, so must the numbers read.
 * Two more tests run the check over the data folder and tell file kinds by name.
 */
#include "spload/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/text_file.h"
#include "gameguide/lvl_file.h"
#include "gameguide/settings_file.h"
#include "gameguide/working.h"

namespace spload {
namespace {

// Gives one text for a finding, in the order check_bytes returns them, since the vectors are
// compared element by element. "F" takes the place of the file name, so a text starts with
// F:line:column, both counted from 1. An empty result means neither errors nor warnings.
std::vector<std::string> findings(std::string_view bytes, FileKind kind) {
  std::vector<std::string> lines;
  for (const Finding& f : check_bytes(bytes, kind)) lines.push_back(format_finding("F", f));
  return lines;
}

// The findings when a program's own read takes the items of a limit or settings file,
// into `w`.
std::vector<std::string> findings_read(std::string_view bytes, FileKind kind,
                                       gameguide::Working& w) {
  // One test picks the reader: a kind other than limits goes to dft_read, so a caller must pass
  // limits or settings. The lambda holds `w` by reference and fills it while check_bytes runs, so
  // `w` has its numbers once the findings are back.
  const ReadItems read = [&](files::ItemReader& in) {
    if (kind == FileKind::limits) {
      gameguide::lvl_read(in, w.guide);
    } else {
      gameguide::dft_read(in, w.settings, w.guide);
    }
  };
  std::vector<std::string> lines;
  for (const Finding& f : check_bytes(bytes, kind, read)) lines.push_back(format_finding("F", f));
  return lines;
}

// The guide of the file read on its own, as the calculator reads it.
gameguide::Working read_alone(const std::string& bytes, FileKind kind) {
  gameguide::Working w;
  files::FileTable table;
  // The number 1 ties the two calls together: reader(1) below finds the bytes that open_memory
  // stored under the same number.
  table.open_memory(1, bytes);
  if (kind == FileKind::limits) {
    gameguide::lvl_read(table.reader(1), w.guide);
  } else {
    gameguide::dft_read(table.reader(1), w.settings, w.guide);
  }
  return w;
}

std::string file_bytes(const std::filesystem::path& path) {
  // Binary mode keeps CR, LF and Ctrl-Z as they stand in the file; a text-mode read on Windows
  // would change them before the check could count lines and columns. A file that cannot be opened
  // gives an empty string here, not an exception.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The header sets the length of the records after it: 3 ranges mean 3 velocities after the six
// items that describe a load, so 9 items a record. kRecord and kEnd are written for this header
// and do not fit one with another number of ranges.
constexpr std::string_view kHeader = "3, 0, 100, 200\r\n";
// The columns in the expected findings are counted on this line: the weight 150 starts at column
// 27, and the text is 47 characters long, so a finding just past its end is at column 48.
constexpr std::string_view kRecord = ".308, 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n";
// The diameter of 100 is what makes this the end record. It still has 9 items, which matters in
// the cases where a shifted read runs into it and takes its items as those of a load.
constexpr std::string_view kEnd = "100, END, -, -, -, 0, 0, 0, 0\r\n";

std::string catalog(std::string_view records) {
  return std::string(kHeader) + std::string(records) + std::string(kEnd);
}

// `bytes` is a string of its own because many cases join it from pieces, while `what` views a
// literal and is printed when the case fails. An empty `expected` demands silence, warnings
// included.
struct Case {
  std::string_view what;
  FileKind kind;
  std::string bytes;
  std::vector<std::string> expected;
};

TEST(Check, CatalogsAsTheCalculatorReadsThem) {
  // Cases that build their own header also choose their own record length: with "1, 0" a record
  // has 7 items, with "2, 0, 100" it has 8. Their end records are cut to match. Severity is part
  // of the text, so a change from warning to error fails a case even if the message stays the
  // same.
  const Case cases[] = {
      {"a sound catalog", FileKind::catalog, catalog(kRecord), {}},
      {"LF line ends and blank-separated velocities",
       FileKind::catalog,
       "2, 0, 100\n.308, 308 WIN, 2, 2, PSP, 150, 2820 2533\n100, END, -, -, -, 0, 0, 0\n",
       {}},
      {"CR line ends alone",
       FileKind::catalog,
       "2, 0, 100\r.308, 308 WIN, 2, 2, PSP, 150, 2820, 2533\r100, END, -, -, -, 0, 0, 0\r",
       {}},
      {"no end record",
       FileKind::catalog,
       std::string(kHeader) + std::string(kRecord),
       {"F:2:48: error: no end record (a record with diameter 100) after record 1: spcalc stops "
        "with ERROR # 62 after the last record"}},
      {"twelve ranges",
       FileKind::catalog,
       "12, 0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550\r\n",
       {"F:1:1: error: the header lists 12 ranges, a catalog holds at most 11: spcalc stops with "
        "ERROR # 9 when it stores the twelfth"}},
      {"a diameter of 0",
       FileKind::catalog,
       catalog("0, 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n"),
       {"F:2:1: error: record 1: a diameter of 0: spcalc stops with ERROR # 11 when the catalog is "
        "browsed from minimum diameter 0"}},
      {"text where numbers belong",
       FileKind::catalog,
       catalog(".308, 308 WIN, 2, 2, PSP, 150gr, 2820, n/a, 2263\r\n"),
       {"F:2:27: error: record 1: text where the weight belongs: '150gr' reads as 150",
        "F:2:40: error: record 1: text where the velocity at 100 yd belongs: 'n/a' reads as 0"}},
      {"a number that ends at a blank before a text",
       FileKind::catalog,
       catalog(".308 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n"),
       {"F:2:1: error: record 1: the diameter ends at the blank: spcalc reads .308 and takes '308 "
        "WIN' as the cartridge name"}},
      {"a record with too few items",
       FileKind::catalog,
       catalog(".308, 308 WIN, 2, 2, 150, 2820, 2533, 2263\r\n"),
       {"F:2:39: error: record 1 has 8 of its 9 items on line 2, and spcalc takes the rest from "
        "the next line, so it and all after it are read shifted",
        "F:3:6: error: the file ends inside record 2, after 8 of its 9 items (its items are "
        "shifted, see above): spcalc stops with ERROR # 62 when it reaches this record"}},
      {"a record with too many items",
       FileKind::catalog,
       catalog(".308, 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263, 2010\r\n"),
       {"F:2:50: error: line 2 holds more than the 9 items of record 1, and the rest begin record "
        "2, so it and all after it are read shifted",
        "F:3:29: error: the file ends inside record 3, after 1 of its 9 items (its items are "
        "shifted, see above): spcalc stops with ERROR # 62 when it reaches this record"}},
      {"a comma at a line end",
       FileKind::catalog,
       catalog(".308, 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263,\r\n"),
       {"F:2:48: error: the comma at the end of line 2 adds an empty item after record 1, so it "
        "and all after it are read shifted",
        "F:3:29: error: the file ends inside record 3, after 1 of its 9 items (its items are "
        "shifted, see above): spcalc stops with ERROR # 62 when it reaches this record"}},
      {"an empty line",
       FileKind::catalog,
       catalog(std::string(kRecord) + "\r\n"),
       {"F:3:1: error: line 3 is empty: spcalc reads it as an item (the diameter of record 2), so "
        "it and all after it are read shifted",
        "F:4:29: error: the file ends inside record 3, after 1 of its 9 items (its items are "
        "shifted, see above): spcalc stops with ERROR # 62 when it reaches this record"}},
      {"a quote never closed",
       FileKind::catalog,
       catalog(".308, \"308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n"),
       {"F:2:7: error: record 1: the quote opened here is not closed: the cartridge name runs to "
        "the end of the file, and spcalc stops with ERROR # 62 when it reaches this record"}},
      {"text after a closing quote",
       FileKind::catalog,
       catalog(".308, \"308\" WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n"),
       {"F:2:12: error: record 1: text after the closing quote of the cartridge name is read as "
        "the next item",
        "F:2:24: error: record 1: text where the weight belongs: 'PSP' reads as 0",
        "F:2:46: error: line 2 holds more than the 9 items of record 1, and the rest begin record "
        "2, so it and all after it are read shifted",
        "F:3:29: error: the file ends inside record 3, after 1 of its 9 items (its items are "
        "shifted, see above): spcalc stops with ERROR # 62 when it reaches this record"}},
      {"control characters and long texts in messages",
       FileKind::catalog,
       catalog(".308, 308 WIN, 2, 2, PSP, \x1b[2J\xc2\x9b" + std::string(50, 'x') +
               ", 2820, 2533, 2263\r\n"),
       {"F:2:27: error: record 1: text where the weight belongs: '?[2J?" + std::string(34, 'x') +
        "...' reads as 0"}},
      {"a number beyond single precision",
       FileKind::catalog,
       catalog(".308, 308 WIN, 2, 2, PSP, 1e39, 2820, 2533, 2263\r\n"),
       {"F:2:27: error: record 1: the weight '1e39' is beyond single precision: spcalc stops with "
        "ERROR # 6"}},
      {"warnings: rising velocity, odd diameter and weight",
       FileKind::catalog,
       catalog(".05, TINY, 2, 2, PSP, 2, 2820, 2533, 2263\r\n.308, 308 WIN, 2, 2, PSP, 150, 2820, "
               "2830, 2263\r\n"),
       {"F:2:1: warning: record 1: a diameter of .05 in. is outside what firearms use (0.1 to 2 "
        "in.); spcalc skips it from the start diameter 0.1",
        "F:2:23: warning: record 1: a weight of 2 gr is outside what firearms use (5 to 5000 gr)",
        "F:3:38: warning: record 2: the velocity rises from 2820 ft/s at 0 yd to 2830 ft/s at 100 "
        "yd"}},
      {"the header: ranges not whole, falling",
       FileKind::catalog,
       "2.5, 100, 0\r\n.308, 308 WIN, 2, 2, PSP, 150, 2820, 2533\r\n100, END, -, -, -, 0, 0, 0\r\n",
       {"F:1:1: warning: the number of ranges 2.5 is not whole: spcalc reads 2",
        "F:1:6: error: the first range is 100 yd, not 0 (the muzzle)"}},
      {"text after the end record, Ctrl-Z",
       FileKind::catalog,
       catalog(kRecord) + kRecord.data() + "\x1a" + "junk",
       {"F:4:1: warning: text after record 2 is never read: spcalc stops reading before it",
        "F:5:1: warning: spcalc stops reading at this Ctrl-Z character: the rest of the file is "
        "ignored"}},
      {"records laid over two lines each",
       FileKind::catalog,
       std::string(kHeader) + ".308, 308 WIN, 2, 2, PSP\r\n150, 2820, 2533, 2263\r\n" +
           ".308, 308 WIN, 2, 2, PSP\r\n150, 2820, 2533, 2263\r\n" + std::string(kEnd),
       {}},
      {"the whole catalog on one line",
       FileKind::catalog,
       "1, 0, .308, 308 WIN, 2, 2, PSP, 150, 2820, 100, END, -, -, -, 0, 0",
       {"F:1:7: warning: line 1 holds more than the 2 items of the header, and the rest begin "
        "record 1; all after it still reads without a fault"}},
      // One range rule for check, import and add, each fault named as it is.
      {"a range beyond 10,000 yd",
       FileKind::catalog,
       "2, 0, 1E+20\r\n100, END, -, -, -, 0, 0, 0\r\n",
       {"F:1:7: error: the range 1E+20 yd is beyond 10000 yd"}},
      {"a range of a fraction of a yard",
       FileKind::catalog,
       "2, 0, 100.5\r\n100, END, -, -, -, 0, 0, 0\r\n",
       {"F:1:7: error: the range 100.5 yd is not a whole number of yards"}},
      {"a repeated range",
       FileKind::catalog,
       "3, 0, 100, 100\r\n100, END, -, -, -, 0, 0, 0, 0\r\n",
       {"F:1:12: error: the ranges do not rise: 100 yd after 100 yd"}},
      {"10,000 yd is the farthest range",
       FileKind::catalog,
       "2, 0, 10000\r\n100, END, -, -, -, 0, 0, 0\r\n",
       {}},
      // A weight ggreport cannot rate; a text export and import cannot carry.
      {"weights of 0 and -0",
       FileKind::catalog,
       std::string("1, 0\r\n.308, A, 2, 2, PSP, 0, 2820\r\n.308, B, 2, 2, PSP, -0, 2820\r\n") +
           "100, END, -, -, -, 0, 0\r\n",
       {"F:2:21: error: record 1: the weight 0 gr is not above 0",
        "F:3:21: error: record 2: the weight -0 gr is not above 0"}},
      {"a weight whose figures pass single precision",
       FileKind::catalog,
       std::string("1, 0\r\n.308, A, 2, 2, PSP, 1e30, 2820\r\n.308, B, 2, 2, PSP, 6000, 2820\r\n") +
           "100, END, -, -, -, 0, 0\r\n",
       {"F:2:21: warning: record 1: a weight of 1E+30 gr is outside what firearms use (5 to "
        "5000 gr)",
        "F:2:21: error: record 1: the figures of this load at 0 yd pass single precision "
        "(error 6): no figure can rate it",
        "F:3:21: warning: record 2: a weight of 6000 gr is outside what firearms use (5 to "
        "5000 gr)"}},
      {"a double quote inside a name",
       FileKind::catalog,
       "1, 0\r\n.308, 12\" BARREL, 2, 2, PSP, 150, 2820\r\n100, END, -, -, -, 0, 0\r\n",
       {"F:2:7: error: record 1: the cartridge name holds a double quote, which a catalog cannot "
        "hold "
        "there (write '' or in.)"}},
      {"the end record's items after its diameter are not used",
       FileKind::catalog,
       std::string(kHeader) + std::string(kRecord) + "100, END, -, -, -, x, y, z, extra\r\n",
       {}},
  };
  // EXPECT_EQ lets the loop run on after a mismatch, so one run shows all failing cases, named by
  // `what`.
  for (const Case& c : cases) EXPECT_EQ(findings(c.bytes, c.kind), c.expected) << c.what;
}

// There is no header line, so record n stands on line n and the end record on line references + 1.
// A record has 8 items, the last being the game weight, which rises by 10: 10, 20, 30. The case of
// falling weights replaces the first ", 30", which is record 3, with 5, below the 20 before it.
std::string reference_file(int references) {
  std::string bytes;
  for (int i = 1; i <= references; ++i) {
    bytes += ".308, REF, 2, 1.5, PROP, 150, 2000, " + std::to_string(i * 10) + "\r\n";
  }
  return bytes + "100, END, -, -, -, 0, 0, 0\r\n";
}

// Makes a header of 28 names and then `rows` rows of 28 numbers, so row r stands on line r + 1.
// Rows count from 1, so the default falling_row of 0 matches none and leaves a sound file.
std::string limit_file(int rows, int falling_row = 0) {
  std::string bytes;
  for (int c = 0; c < 28; ++c) bytes += c ? ", K" : "K";
  bytes += "\r\n";
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < 28; ++c) {
      int value = r == falling_row && c == 2 ? 1 : r * 10 + c;
      bytes += (c ? ", " : "") + std::to_string(value);
    }
    bytes += "\r\n";
  }
  return bytes;
}

TEST(Check, ReferenceLimitAndSettingsFiles) {
  // These lines hold 2, 16, 2 and 8 items, 28 together. The 16 weights are kept in a string of
  // their own, so that `settings` alone is the file that ends after 28 of its 44 items and
  // `settings + weights` is the sound one.
  std::string settings = "1, .5\r\n";
  for (int i = 1; i <= 16; ++i) settings += std::to_string(i) + (i < 16 ? ", " : "\r\n");
  settings += "5.5, 40\r\n1, 1.2, 1.4, 1.6, 1.71, 2, 2.5, 3\r\n";
  std::string weights;
  for (int i = 1; i <= 16; ++i) weights += std::to_string(i * 100) + (i < 16 ? ", " : "\r\n");
  std::string no_ratio = settings;
  // Overwrites the two characters ".5" at offset 3 with "0 ", a text of the same length, so
  // nothing after it moves and the fault is expected at column 4.
  no_ratio.replace(3, 2, "0 ");
  const Case cases[] = {
      {"sixteen references", FileKind::reference, reference_file(16), {}},
      {"fifteen references",
       FileKind::reference,
       reference_file(15),
       {"F:16:1: warning: 15 reference cartridges (diameter 0.1 in. or more) before the end "
        "record: menu (6) writes a *.LVL file of 15 rows, and spcalc stops with ERROR # 62 when it "
        "loads a *.LVL file of fewer than 16 rows"}},
      {"game weights that fall",
       FileKind::reference,
       reference_file(16).replace(reference_file(16).find(", 30\r\n"), 6, ", 5\r\n"),
       {"F:3:37: warning: record 3: the game weight 5 lb does not rise above the 20 lb of the "
        "reference before it"}},
      {"a reference without its game weight",
       FileKind::reference,
       ".308, REF, 2, 1.5, PROP, 150, 2000\r\n" + reference_file(16),
       {"F:1:31: error: record 1 has 7 of its 8 items on line 1, and spcalc takes the rest from "
        "the next line, so it and all after it are read shifted",
        "F:18:6: error: the file ends inside record 18, after 7 of its 8 items (its items are "
        "shifted, see above): spcalc stops with ERROR # 62 in menu (6)"}},
      {"a sound limit file", FileKind::limits, limit_file(16), {}},
      {"fifteen rows",
       FileKind::limits,
       limit_file(15),
       {"F:16:139: error: the file ends before row 16: spcalc stops with ERROR # 62 when it loads "
        "the file"}},
      {"a row with an extra item",
       FileKind::limits,
       limit_file(16).replace(limit_file(16).find("10, 11"), 0, "9, "),
       {"F:2:112: error: line 2 holds more than the 28 items of row 1, and the rest begin row 2, "
        "so it and all after it are read shifted",
        "F:17:136: warning: text after row 16 is never read: spcalc stops reading before it"}},
      {"all on one line",
       FileKind::limits,
       [] {
         // Joins the rows by turning line ends into separators. The header's 28 names take 3
         // characters each with their separators, so row 1 begins at column 85, where the warning
         // points.
         std::string one = limit_file(16);
         // A replacement holds no CR LF, so the search from the start finds one fewer each time
         // and the loop ends. The last line end becomes a separator as well, and the expected
         // findings say nothing of it.
         for (std::size_t at; (at = one.find("\r\n")) != std::string::npos;)
           one.replace(at, 2, ", ");
         return one;
       }(),
       {"F:1:85: warning: line 1 holds more than the 28 items of the header, and the rest begin "
        "row 1; all after it still reads without a fault"}},
      {"a column that falls",
       FileKind::limits,
       limit_file(16, 5),
       {"F:6:9: warning: the RSP limits do not rise from row 4 (class 1D fox: 42) to row 5 (class "
        "1E racoon: 1)"}},
      {"an overflowed limit",
       FileKind::limits,
       limit_file(16).replace(limit_file(16).find("10, 11"), 2, "%123456.7"),
       {"F:2:1: error: row 1: text where the TLR limit belongs: '%123456.7' reads as 0"}},
      {"a sound settings file", FileKind::settings, settings + weights, {}},
      {"a settings file too short",
       FileKind::settings,
       settings,
       {"F:1:1: error: the file ends inside the settings, after 28 of its 44 items: spcalc stops "
        "with ERROR # 62 at start-up"}},
      {"a wet-pack ratio of 0",
       FileKind::settings,
       no_ratio + weights,
       {"F:1:4: error: a wet-pack ratio of 0: spcalc stops with ERROR # 11 at start-up"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findings(c.bytes, c.kind), c.expected) << c.what;
    // findings_read has no branch for a reference file and would hand it to dft_read, so this kind
    // stops after the plain check.
    if (c.kind == FileKind::reference) continue;
    // spload card reads the game guide in the check's pass: the same findings, and a file
    // read to its end gives the guide its numbers.
    gameguide::Working w;
    EXPECT_EQ(findings_read(c.bytes, c.kind, w), c.expected) << c.what;
    // Looks for the severity between its colons, because a warning may speak of "ERROR # 62" in
    // its own text. Files with nothing but warnings, such as the column that falls, still go on to
    // the comparison of numbers.
    const bool errors = std::any_of(c.expected.begin(), c.expected.end(), [](const auto& line) {
      return line.find(": error: ") != std::string::npos;
    });
    if (errors) continue;
    // Reads the same bytes a second time without the check, so that the check's pass is measured
    // against the reader's own result. A file with errors never gets here: one of fifteen rows,
    // for example, has no whole guide to compare.
    const gameguide::Working alone = read_alone(c.bytes, c.kind);
    EXPECT_EQ(w.guide.lim, alone.guide.lim) << c.what;
    EXPECT_EQ(w.guide.ggw, alone.guide.ggw) << c.what;
    EXPECT_EQ(w.guide.gell_lim, alone.guide.gell_lim) << c.what;
    EXPECT_EQ(w.settings.gellmul, alone.settings.gellmul) << c.what;
  }
  // Only a limit or settings file, and a read that takes all of a settings file's items.
  const ReadItems nothing = [](files::ItemReader&) {};
  EXPECT_THROW(check_bytes(catalog(kRecord), FileKind::catalog, nothing), std::invalid_argument);
  // Takes 2 of the 44 items of a sound settings file. The file is without fault, so the exception
  // comes from the reader's short count and not from a finding.
  const ReadItems two = [](files::ItemReader& in) {
    in.read_number();
    in.read_number();
  };
  EXPECT_THROW(check_bytes(settings + weights, FileKind::settings, two), std::invalid_argument);
}

// Warnings are let through, and ADD_FAILURE does not stop the loop, so all errors of all files
// show in one run.
TEST(Check, ShippedFilesHaveNoErrors) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SUITE_SOURCE_DIR "/data")) {
    // The kind is told from the file name alone, without its folder; files of another kind are
    // passed over and not counted.
    std::optional<FileKind> kind = kind_of(entry.path().filename().string());
    if (!kind) continue;
    ++checked;
    std::vector<Finding> found = check_bytes(file_bytes(entry.path()), *kind);
    for (const Finding& f : found) {
      if (f.severity == Severity::error) ADD_FAILURE() << format_finding(entry.path().string(), f);
    }
  }
  // Guards against passing for nothing: with an empty folder, or a kind_of that knew no name, the
  // loop above would find no errors either.
  EXPECT_GE(checked, 7);
}

// The extension decides, in upper, lower or mixed case, and a folder before the name makes no
// difference. A bare "DAT" has no dot and so no kind.
TEST(Check, KindsByName) {
  EXPECT_EQ(kind_of("RIFLE.DAT"), FileKind::catalog);
  EXPECT_EQ(kind_of("dir/my.dat"), FileKind::catalog);
  EXPECT_EQ(kind_of("DEFAULT.CHK"), FileKind::reference);
  EXPECT_EQ(kind_of("x.Lvl"), FileKind::limits);
  EXPECT_EQ(kind_of("DEFAULT.DFT"), FileKind::settings);
  EXPECT_EQ(kind_of("loads.csv"), std::nullopt);
  EXPECT_EQ(kind_of("DAT"), std::nullopt);
}

}  // namespace
}  // namespace spload
