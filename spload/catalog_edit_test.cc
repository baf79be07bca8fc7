/*
 * Checks catalog edits byte for byte: which texts a record may hold, how a record is written out,
 * where a new line goes and what stays untouched around it. The insertion and ordering tests first
 * pass a catalog through check_bytes, which fills a CatalogLayout with the offsets and records
 * that the edit functions work from. Those offsets count bytes in the string just checked, so a
 * layout fits only that string; the test on shipped files therefore checks the changed bytes again
 * to get a second layout.
 */
#include "spload/catalog_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace spload {
namespace {

TEST(CatalogEdit, RefusesTextsTheReaderCannotGiveBack) {
  struct Case {
    std::string_view text;
    std::optional<std::string> refusal;
  };
  // Control characters are looked for first, then a double quote, then a leading blank, so a text
  // with several faults is named by the first of these. A comma or a trailing blank passes because
  // the item reader gives the text back unchanged.
  const Case cases[] = {
      {"308 WIN", std::nullopt},
      {"NOSLER, PARTITION", std::nullopt},  // quoted
      {"trailing blank ", std::nullopt},
      {"", std::nullopt},
      {"TAB\tHERE", "the name holds a control character"},
      {"LINE\r\nEND", "the name holds a control character"},
      {"DEL\x7f", "the name holds a control character"},
      {"\"QUOTED\"",
       "the name holds a double quote, which a catalog cannot hold there (write '' or in.)"},
      {"24\" BARREL, HANDLOAD",
       "the name holds a double quote, which a catalog cannot hold there (write '' or in.)"},
      {"  INDENTED", "the name begins with a blank, which the reader skips"},
  };
  for (const Case& c : cases) EXPECT_EQ(text_refusal("name", c.text), c.refusal) << c.text;
}

TEST(CatalogEdit, RecordLineAsTheCatalogsWriteIt) {
  // The fields stand in the order they are written, weight and velocities last. Only the
  // description holds a comma, and only it comes out quoted.
  files::CatalogRecord record{.308f, "308 WIN",         "2", "1.5", "HANDLOAD, 42.5 GR",
                              150,   {2820, 2533, 2263}};
  EXPECT_EQ(record_line(record),
            ".308, 308 WIN, 2, 1.5, \"HANDLOAD, 42.5 GR\", 150, 2820, 2533, 2263");
  // The same record was written without an error just above, so the throw can only come from the
  // changed cxp.
  record.cxp = "1\x01";
  EXPECT_THROW(record_line(record), RecordError);
}

TEST(CatalogEdit, InsertsBeforeTheEndRecordKeepingEveryOtherByte) {
  // The headers below list one range, so a record has 6 + 1 = 7 items, as this one does. It
  // carries no line end, since insert_line adds the one the catalog uses.
  const std::string line = ".308, NEW, 2, 1.5, X, 150, 2800";
  struct Case {
    std::string_view what;
    std::string catalog;
    std::string expected;
  };
  // In the first shared-line case the end record's diameter is at byte 33 and its line starts at
  // byte 6. The cut moves back over the blank and the comma to 31, and the CR LF before byte 6
  // supplies both new line ends.
  const Case cases[] = {
      {"CR LF", "1, 0\r\n.3, A, 2, 1, X, 100, 2000\r\n100, END, -, -, -, 0, 0\r\n",
       "1, 0\r\n.3, A, 2, 1, X, 100, 2000\r\n" + line + "\r\n100, END, -, -, -, 0, 0\r\n"},
      {"LF, no line end at the end", "1,0\n.3,A,2,1,X,100,2000\n100,END,-,-,-,0,0",
       "1,0\n.3,A,2,1,X,100,2000\n" + line + "\n100,END,-,-,-,0,0"},
      {"blanks before the end record", "1, 0\r\n  100, END, -, -, -, 0, 0\r\n",
       "1, 0\r\n" + line + "\r\n  100, END, -, -, -, 0, 0\r\n"},
      // The new record gets a line of its own: the last record's line is broken where the
      // end record began, not spliced into.
      {"end record on the last record's line",
       "1, 0\r\n.3, A, 2, 1, X, 100, 2000, 100, END, -, -, -, 0, 0",
       "1, 0\r\n.3, A, 2, 1, X, 100, 2000\r\n" + line + "\r\n100, END, -, -, -, 0, 0"},
      // A fuzzer's finding (fuzz/corpus/file_check/lf_end_on_record_line): LF lines,
      // no line end after the end record.
      {"LF, end record on the last record's line",
       "1, 0\n.3, A, 2, 1, X, 100, 2000, 100, END, -, -, -, 0, 0",
       "1, 0\n.3, A, 2, 1, X, 100, 2000\n" + line + "\n100, END, -, -, -, 0, 0"},
      {"CR-only lines", "1, 0\r.3, A, 2, 1, X, 100, 2000\r100, END, -, -, -, 0, 0\r",
       "1, 0\r.3, A, 2, 1, X, 100, 2000\r" + line + "\r100, END, -, -, -, 0, 0\r"},
      {"CR-only, end record on the last record's line",
       "1, 0\r.3, A, 2, 1, X, 100, 2000, 100, END, -, -, -, 0, 0\r",
       "1, 0\r.3, A, 2, 1, X, 100, 2000\r" + line + "\r100, END, -, -, -, 0, 0\r"},
      {"only a header line", "1, 0\n100, END, -, -, -, 0, 0\n",
       "1, 0\n" + line + "\n100, END, -, -, -, 0, 0\n"},
  };
  for (const Case& c : cases) {
    CatalogLayout layout;
    std::vector<Finding> found = check_bytes(c.catalog, FileKind::catalog, &layout);
    // Warnings are let through: a record that shares its line with the end record gets one even
    // when all items read soundly. An error may mean reading stopped before layout.end_record was
    // set, so the test ends here.
    ASSERT_FALSE(has_errors(found)) << c.what;
    EXPECT_EQ(insert_before_end(c.catalog, layout, line), c.expected) << c.what;
  }
}

// A catalog in the order of diameter, then weight, takes a new record after its equals; a
// catalog in any other order takes it at the end.
TEST(CatalogEdit, ANewRecordGoesWhereTheCatalogsOrderPutsIt) {
  const std::string header = "1, 0\r\n";
  const std::string a = ".243, A, 2, 1, X, 100, 3000\r\n", b = ".308, B, 2, 1, X, 150, 2800\r\n",
                    c = ".308, C, 2, 1, X, 180, 2600\r\n", end = "100, END, -, -, -, 0, 0\r\n";
  // With a, b, c the keys are (.243, 100), (.308, 150), (.308, 180): a weight of 165 passes two of
  // them and gives 2, and 150 passes its equal and also gives 2. In c, a, b the second key is
  // below the first, so even .224 goes to 3. The tie needs .308 read from the text to equal the
  // literal .308f.
  const struct {
    std::string records;
    float diameter, weight;
    std::size_t place;
  } cases[] = {
      {a + b + c, .308f, 165, 2}, {a + b + c, .308f, 150, 2}, {a + b + c, .224f, 55, 0},
      {a + b + c, .458f, 500, 3}, {c + a + b, .224f, 55, 3},  {"", .308f, 150, 0},
  };
  for (const auto& k : cases) {
    CatalogLayout layout;
    ASSERT_FALSE(has_errors(check_bytes(header + k.records + end, FileKind::catalog, &layout)));
    // ordered_place compares diameter and weight alone, so the other fields may stay empty.
    files::CatalogRecord record{k.diameter, "NEW", "", "", "", k.weight, {2000}};
    EXPECT_EQ(ordered_place(layout, record), k.place) << k.records << k.diameter << " " << k.weight;
  }
  // In the middle of the file, the line goes before the record it comes before.
  CatalogLayout layout;
  const std::string catalog = header + a + b + c + end;
  ASSERT_FALSE(has_errors(check_bytes(catalog, FileKind::catalog, &layout)));
  // Index 2 counts from 0 and is the start of c. insert_line does not parse the text it is given,
  // so any words will do.
  EXPECT_EQ(insert_line(catalog, layout.record_starts[2], "NEW LINE"),
            header + a + b + "NEW LINE\r\n" + c + end);
}

TEST(CatalogEdit, ShippedCatalogsTakeANewRecord) {
  for (const char* name : {"RIFLE.DAT", "PISTOL.DAT", "MUZZLE.DAT", "BRITISH.DAT"}) {
    // Binary mode keeps CR LF as two bytes on platforms that translate line ends, which the
    // offsets and the final comparison rely on.
    std::ifstream in(std::filesystem::path(SUITE_SOURCE_DIR "/data") / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string catalog = bytes.str();
    CatalogLayout before;
    ASSERT_FALSE(has_errors(check_bytes(catalog, FileKind::catalog, &before))) << name;
    // One velocity per range in the header: with fewer, the reader would take the end record's
    // first items as velocities.
    files::CatalogRecord record{.308f,
                                "MY LOAD",
                                "2",
                                "1.5",
                                "CHRONOGRAPH",
                                165,
                                std::vector<float>(before.content.ranges.size(), 2000)};
    const std::string line = record_line(record);
    const std::string after_bytes = insert_before_end(catalog, before, line);
    CatalogLayout after;
    // Stricter than the check before the edit: even a warning fails here.
    EXPECT_TRUE(check_bytes(after_bytes, FileKind::catalog, &after).empty()) << name;
    EXPECT_EQ(after.records, before.records + 1) << name;
    // Taking the new line out gives the old file back.
    std::string without = after_bytes;
    // The 2 is the CR LF added after the line. A catalog with other line ends, or with its end
    // record on a shared line, would not compare equal afterwards.
    without.erase(without.find(line), line.size() + 2);
    EXPECT_EQ(without, catalog) << name;
  }
}

}  // namespace
}  // namespace spload
