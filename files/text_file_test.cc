/*
 * Checks the item reader, the item writer and the file table against small inputs whose results
 * can be worked out by hand. Most reader cases are tables of bytes and expected items that run
 * through expect_items(), which also checks that nothing is left afterwards. Longer inputs check
 * the cut of long items and the byte count kept by offset(). The table tests work in a scratch
 * folder and cover error numbers, reuse of a number, kinds of file that must not be read, and
 * notices. Tests that need device nodes are skipped where these cannot be made.
 */
#include "files/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "common/file_notice.h"
#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"

namespace files {
namespace {

using common::ErrorCode;
using common::testing::TempDir;

// A reader over bytes held in memory.
struct Source {
  explicit Source(const std::string& bytes) : buffer(bytes) {}
  // Must stay before the reader, which is given its address and reads from it.
  std::stringbuf buffer;
  ItemReader reader{&buffer};
};

// One item expected from a file: a number or a text.
using Item = std::variant<float, std::string>;

// The type of each expected item also picks the read method, so a text must be given as a
// std::string and a number as a float.
struct ReadCase {
  const char* name;
  std::string bytes;
  std::vector<Item> items;  // read in this order; the next read then raises 62
};

// Reads the items in order, then tries both kinds of read at the end. A case must therefore list
// every item in its bytes: one left over would be returned where error 62 is expected.
void expect_items(const ReadCase& c) {
  Source source(c.bytes);
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    if (const float* number = std::get_if<float>(&c.items[i])) {
      EXPECT_EQ(source.reader.read_number(), *number) << c.name << ", item " << i;
    } else {
      EXPECT_EQ(source.reader.read_text(), std::get<std::string>(c.items[i]))
          << c.name << ", item " << i;
    }
  }
  EXPECT_ERROR(source.reader.read_number(), ErrorCode::input_past_end);
  EXPECT_ERROR(source.reader.read_text(), ErrorCode::input_past_end);
}

// The refused texts each break one rule: "3E" and "1e+" have no exponent digits, "E5" has no
// mantissa digit, and "1.2.3" and "12 " leave bytes after a complete number. Blanks around a
// number are refused here although the item reader skips them.
TEST(NumberText, ANumberInFullOrNot) {
  for (const char* text : {"3", "+3", "-.5", "0.308", "1.", "1e3", "2.5D-1", "7E+2", ".5e-3"})
    EXPECT_TRUE(is_number_text(text)) << text;
  for (const char* text : {"", "abc", ".", "-", "12abc", "3E", "1e+", "1.2.3", "&H10", "\"3\"",
                           " 12", "12 ", "+-1", "1e3.5", "E5"})
    EXPECT_FALSE(is_number_text(text)) << text;
}

// The cases fix what ends a number and how much is skipped after it. In "1 \t\n,2" the blank ends
// the 1, then the blank, tab, line feed and comma go as one separator. In "1\r\n\r\n2" the first
// CR LF is the separator and the second ends an empty item, hence the 0. A tab inside a number is
// dropped without ending it, so "1\t5" is 15.
TEST(ItemReader, NumberItems) {
  const ReadCase cases[] = {
      {"comma", "150,2820", {150.0f, 2820.0f}},
      {"cr lf lines", "150\r\n2820\r\n", {150.0f, 2820.0f}},
      {"lf lines", "150\n2820\n", {150.0f, 2820.0f}},  // LF ends a number as CR does
      {"lf without the last", "150\n2820", {150.0f, 2820.0f}},
      {"cr only", "150\r2820\r", {150.0f, 2820.0f}},
      {"blanks", "  1 2   3  ", {1.0f, 2.0f, 3.0f}},
      {"blanks before comma", "1   ,2", {1.0f, 2.0f}},
      {"separator skip", "1 \t\n,2", {1.0f, 2.0f}},
      {"empty item is 0", "1,,2", {1.0f, 0.0f, 2.0f}},
      {"empty line is 0", "1\r\n\r\n2", {1.0f, 0.0f, 2.0f}},
      {"tabs dropped", "1\t5,3", {15.0f, 3.0f}},
      {"text to number", "12abc,-.5,1e3,abc", {12.0f, -0.5f, 1000.0f, 0.0f}},
      {"header line", "3,0,100,200\r\n", {3.0f, 0.0f, 100.0f, 200.0f}},
  };
  for (const ReadCase& c : cases) expect_items(c);
}

// Unlike a number, an unquoted text is not ended by a blank, so "30-06 SPRG " keeps its last one.
// A quote after the first byte is an ordinary character, which is why AB"C is cut at the comma.
// Blanks between a closing quote and the comma belong to the separator.
TEST(ItemReader, TextItems) {
  const ReadCase cases[] = {
      {"trailing blank kept", "  30-06 SPRG ,150", {std::string("30-06 SPRG "), 150.0f}},
      {"quoted comma", "\"SMITH, JONES\",7", {std::string("SMITH, JONES"), 7.0f}},
      {"quoted keeps blanks", "\"  A  \"", {std::string("  A  ")}},
      {"after the quote", "\"AB\"  ,X", {std::string("AB"), std::string("X")}},
      {"quote inside", "AB\"C,D", {std::string("AB\"C"), std::string("D")}},
      {"unterminated quote", "\"ABC, DEF", {std::string("ABC, DEF")}},
      {"cr lf", "ABC\r\nDEF\r\n", {std::string("ABC"), std::string("DEF")}},
      {"lf only", "ABC\nDEF\n", {std::string("ABC"), std::string("DEF")}},
      {"tabs dropped", "A\tB,C", {std::string("AB"), std::string("C")}},
      {"empty", ",X", {std::string(""), std::string("X")}},
      {"record", ".308,\"WIN\",150,2820\r\n", {0.308f, std::string("WIN"), 150.0f, 2820.0f}},
  };
  for (const ReadCase& c : cases) expect_items(c);
}

// The spans say where each item stood: after the blanks before it, up to the end of its
// own text (a closing quote included), and past its separator.
TEST(ItemReader, ObserverSeesWhereEachItemStands) {
  Source source("  12 ,\"A, B\"x\r\n 3\tTAB,last");
  std::vector<ItemReader::ItemSpan> spans;
  std::vector<std::string> texts;
  source.reader.set_observer([&](const ItemReader::ItemSpan& span) {
    spans.push_back(span);
    // The view in the span is good only during the call, so the text is copied; the spans kept
    // above are used later just for their offsets, kind and value.
    texts.emplace_back(span.text);
  });
  source.reader.read_number();
  source.reader.read_text();
  source.reader.read_text();
  source.reader.read_text();
  ASSERT_EQ(spans.size(), 4u);
  EXPECT_EQ(texts, (std::vector<std::string>{"12", "A, B", "x", "3TAB"}));
  // Start, end and next of each item. The 12 stands at bytes 2 and 3, and its blank and comma end
  // at 6. The quoted text covers 6 to 11 with both quotes and has no separator, so x starts at 12.
  // The last item spans five bytes, 16 to 20, though its text has four characters, because the
  // dropped tab is counted.
  const std::uint64_t expected[4][3] = {{2, 4, 6}, {6, 12, 12}, {12, 13, 15}, {16, 21, 22}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(spans[i].start, expected[i][0]) << i;
    EXPECT_EQ(spans[i].end, expected[i][1]) << i;
    EXPECT_EQ(spans[i].next, expected[i][2]) << i;
  }
  EXPECT_TRUE(spans[0].number);
  EXPECT_EQ(spans[0].value, 12.0f);  // the number as read_number returned it
  EXPECT_FALSE(spans[1].number);
}

TEST(ItemReader, CtrlZEndsTheFile) {
  // The literals are split after \x1a because a hex escape takes all the hex digits that follow:
  // joined to "3,4" or "CD" it would become a different, longer escape.
  const ReadCase cases[] = {
      {"between items",
       "1,2\x1a"
       "3,4",
       {1.0f, 2.0f}},
      {"inside a quote",
       "\"AB\x1a"
       "CD\"",
       {std::string("AB")}},
      {"at the start",
       "\x1a"
       "1,2",
       {}},
  };
  for (const ReadCase& c : cases) expect_items(c);
}

TEST(ItemReader, EndOfFileRaises62) {
  struct Case {
    std::string bytes;
    bool at_end;
  };
  // Blanks alone are not yet the end for at_end(), but a read skips them, finds nothing and raises
  // 62. A loop on at_end() can thus still meet that error in a file with trailing blanks.
  const Case cases[] = {{"", true}, {"\x1a", true}, {"   ", false}, {"   \x1a,1", false}};
  for (const Case& c : cases) {
    Source source(c.bytes);
    EXPECT_EQ(source.reader.at_end(), c.at_end) << "'" << c.bytes << "'";
    EXPECT_ERROR(source.reader.read_number(), ErrorCode::input_past_end);
    EXPECT_ERROR(source.reader.read_text(), ErrorCode::input_past_end);
  }
}

TEST(ItemReader, AtEndAfterTheLastSeparator) {
  Source source("1,2\r\n");
  source.reader.read_number();
  EXPECT_FALSE(source.reader.at_end());
  // This read also takes the CR LF as its separator, so the end is reached without a further read.
  source.reader.read_number();
  EXPECT_TRUE(source.reader.at_end());
}

TEST(ItemReader, SeekReturnsToARememberedRecord) {
  Source source("1,\"A\"\r\n2,\"B\"\r\n3,\"C\"\r\n");
  source.reader.read_number();
  source.reader.read_text();
  // Taken between records, when the separator of the last item is already consumed, so it points
  // at the first byte of the next record. The first record, 1,"A" with CR LF, is 7 bytes long.
  std::uint64_t second = source.reader.offset();
  EXPECT_EQ(second, 7u);
  EXPECT_EQ(source.reader.read_number(), 2);
  EXPECT_EQ(source.reader.read_text(), "B");
  EXPECT_EQ(source.reader.read_number(), 3);
  source.reader.seek(second);
  EXPECT_EQ(source.reader.offset(), second);
  EXPECT_EQ(source.reader.read_number(), 2);
  EXPECT_EQ(source.reader.read_text(), "B");
}

// An item keeps its first kLongestItem bytes; the rest of it, up to its separator, is read
// and dropped, and the next item reads as it stands.
TEST(ItemReader, LongItemsAreCut) {
  const std::size_t longest = ItemReader::kLongestItem;
  const std::string huge(10 << 20, 'A');
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t kept;
  };
  // The text of blanks starts with an A because leading blanks would be skipped and not counted as
  // text. The last two cases stand on either side of the limit: 4096 bytes are kept whole, and so
  // are 4095.
  const Case cases[] = {
      {"text", huge + ",NEXT", longest},
      {"quoted text", "\"" + huge + "\",NEXT", longest},
      {"text of blanks", "A" + std::string(1 << 20, ' ') + "\r\nNEXT", longest},
      {"text of NUL bytes", std::string(1 << 20, '\0') + "\nNEXT", longest},
      {"just long enough", std::string(longest, 'A') + ",NEXT", longest},
      {"one short", std::string(longest - 1, 'A') + ",NEXT", longest - 1},
  };
  for (const Case& c : cases) {
    Source source(c.bytes);
    EXPECT_EQ(source.reader.read_text().size(), c.kept) << c.name;
    EXPECT_EQ(source.reader.read_text(), "NEXT") << c.name;
    // The dropped bytes count in the offset too; otherwise a later seek() to it would land inside
    // the long item.
    EXPECT_EQ(source.reader.offset(), c.bytes.size()) << c.name;
  }
  Source number(std::string(1 << 20, '0') + "5,7");
  EXPECT_EQ(number.reader.read_number(), 0);  // the 5 is beyond the cut
  EXPECT_EQ(number.reader.number_text().size(), longest);
  EXPECT_EQ(number.reader.read_number(), 7);
}

TEST(ItemReader, HugeLinesAndBinaryBytes) {
  std::string text(10 << 20, 'A');
  Source long_text(text);
  EXPECT_EQ(long_text.reader.read_text().size(), ItemReader::kLongestItem);
  EXPECT_TRUE(long_text.reader.at_end());

  // Cut to 4096 nines, the number is still far beyond the range of a float, so the cut does not
  // hide the overflow.
  Source long_number(std::string(10 << 20, '9') + ",7");
  EXPECT_ERROR(long_number.reader.read_number(), ErrorCode::overflow);
  // The cut keeps the point and 4095 zeros and loses the 1, so the value is exactly 0; the 7 shows
  // that the rest was consumed.
  Source long_fraction("." + std::string(10 << 20, '0') + "1,7");
  EXPECT_EQ(long_fraction.reader.read_number(), 0);
  EXPECT_EQ(long_fraction.reader.read_number(), 7);

  std::string numbers;
  while (numbers.size() < (10u << 20)) numbers += "12345678,";
  Source many(numbers);
  std::size_t count = 0;
  while (!many.reader.at_end()) {
    // 12345678 is below 2^24, so a float holds it exactly and the comparison needs no tolerance.
    // ASSERT stops at the first mismatch instead of reporting over a million of them.
    ASSERT_EQ(many.reader.read_number(), 12345678.0f);
    ++count;
  }
  // Each item is 9 bytes, eight digits and a comma.
  EXPECT_EQ(count, numbers.size() / 9);

  std::string binary;
  for (int round = 0; round < 4; ++round) {
    for (int c = 0; c < 256; ++c) {
      // Byte 26 is left out because it would end the file early. Byte 255 stays in and comes last,
      // so the offset check below fails if it is taken for the end of the file.
      if (c != 26) binary += static_cast<char>(c);
    }
  }
  Source bytes(binary);
  std::size_t read = 0;
  // The second condition bounds the loop, so a read that consumed nothing would fail the test and
  // not hang it.
  while (!bytes.reader.at_end() && read < binary.size()) {
    bytes.reader.read_text();
    ++read;
  }
  EXPECT_TRUE(bytes.reader.at_end());
  EXPECT_EQ(bytes.reader.offset(), binary.size());
}

// The 1000 is written as six characters with its blanks, which puts the line at column 20; 20 mod
// 14 is 6, so 8 blanks fill the zone. The line end sets the column back to 0.
TEST(ItemWriter, ItemsZonesAndLineEnds) {
  std::ostringstream out;
  ItemWriter writer(out);
  writer.write_text("RSP");
  writer.next_zone();
  writer.write_number(1000);
  writer.next_zone();
  writer.write_formatted(5.25, "####.#");
  writer.write_text(",");
  writer.write_number(-0.5f);
  writer.line_end();
  writer.next_zone();
  writer.write_text("X");
  writer.finish();
  EXPECT_EQ(out.str(),
            "RSP           "     // 14 - 3 blanks after 3 characters
            " 1000         "     // the plain form keeps its blanks
            "   5.3,-.5 \r\n"    // a line end is CR LF
            "              X");  // a zone at the start of a line is 14 blanks
}

// After exactly 14 characters next_zone() writes a whole further zone, not nothing, so the b's
// start at column 28.
TEST(ItemWriter, ZonesCountTheWholeFileLine) {
  std::ostringstream out;
  ItemWriter writer(out);
  writer.write_text(std::string(14, 'a'));
  writer.next_zone();
  writer.write_text(std::string(90, 'b'));  // no line length limit in a file
  writer.next_zone();
  EXPECT_EQ(out.str(), std::string(14, 'a') + std::string(14, ' ') + std::string(90, 'b') +
                           std::string(8, ' '));  // 118 characters: 14 - 118 mod 14
}

TEST(ItemWriter, FailedWriteRaises61) {
  TempDir dir;
  std::string why;
  const auto node =
      common::testing::make_device_node(dir.path(), "full", common::testing::Device::full, why);
  if (!node) GTEST_SKIP() << why;
  std::ofstream full(*node, std::ios::binary);
  ASSERT_TRUE(full.is_open());
  ItemWriter writer(full);
  // The stream may hold bytes back, so the error can come from a write or only from finish(); both
  // are inside the checked block.
  EXPECT_ERROR(
      {
        for (int i = 0; i < 100000; ++i) writer.write_text("0123456789");
        writer.finish();
      },
      ErrorCode::disk_full);
}

TEST(FileTable, OpenReadWriteAndClose) {
  TempDir dir;
  std::string name = (dir.path() / "OUT.LVL").string();
  FileTable files;
  files.open_write(2, name);
  EXPECT_TRUE(files.is_open(2));
  files.writer(2).write_text("TLR");
  files.writer(2).write_number(12.5f);
  files.writer(2).line_end();
  files.close(2);
  EXPECT_FALSE(files.is_open(2));
  // The blanks around 12.5 come from write_number(), not from the text before it. Read back as a
  // text they survive, as the CR ends the item.
  EXPECT_EQ(dir.read("OUT.LVL"), "TLR 12.5 \r\n");

  files.open_read(1, name);
  EXPECT_EQ(files.reader(1).read_text(), "TLR 12.5 ");
  EXPECT_TRUE(files.reader(1).at_end());
  files.close_all();
  EXPECT_FALSE(files.is_open(1));
  files.close(7);  // not open: nothing happens
}

TEST(FileTable, BytesInMemoryReadAndSeekAsAFile) {
  const std::string bytes = "1, 2\r\nthree\r\n";
  FileTable table;
  table.open_memory(1, bytes);
  ItemReader& in = table.reader(1);
  EXPECT_EQ(in.read_number(), 1);
  // The offset is 2, just after the comma; the blank before the 2 is still unread and is skipped
  // again after the seek.
  const std::uint64_t second = in.offset();
  EXPECT_EQ(in.read_number(), 2);
  EXPECT_EQ(in.read_text(), "three");
  EXPECT_TRUE(in.at_end());
  in.seek(second);
  EXPECT_EQ(in.read_number(), 2);
  // One byte past the size is refused with an error. The size itself would be accepted as the end.
  EXPECT_ERROR(in.seek(bytes.size() + 1), ErrorCode::device_io_error);
}

TEST(FileTable, SeekInAFileReturnsToARecord) {
  TempDir dir;
  std::string catalog = "2,100,200\r\n";
  for (int i = 1; i <= 3000; ++i) catalog += std::to_string(i) + ",\"NAME\",2800\r\n";
  dir.write("BIG.DAT", catalog);
  FileTable files;
  files.open_read(1, (dir.path() / "BIG.DAT").string());
  ItemReader& reader = files.reader(1);
  // Passes the three numbers of the header line, so that starts[0] is the offset of record 1 and
  // starts[i] that of record i + 1.
  for (int i = 0; i < 3; ++i) reader.read_number();
  std::vector<std::uint64_t> starts;
  for (int i = 1; i <= 3000; ++i) {
    starts.push_back(reader.offset());
    EXPECT_EQ(reader.read_number(), i);
    reader.read_text();
    reader.read_number();
  }
  EXPECT_TRUE(reader.at_end());
  for (int i : {2999, 0, 1500, 1499, 7}) {  // back and forth, past buffer boundaries
    reader.seek(starts[i]);
    EXPECT_EQ(reader.read_number(), i + 1);
    EXPECT_EQ(reader.read_text(), "NAME");
  }
}

TEST(FileTable, WritingTruncates) {
  TempDir dir;
  dir.write("A.TXT", "old contents that are longer");
  FileTable files;
  files.open_write(1, (dir.path() / "A.TXT").string());
  files.writer(1).write_text("new");
  // Closing flushes the text, so it must come before the file is read back.
  files.close_all();
  EXPECT_EQ(dir.read("A.TXT"), "new");
}

TEST(FileTable, ErrorNumbers) {
  TempDir dir;
  dir.write("IN.DAT", "1,2");
  std::string in = (dir.path() / "IN.DAT").string();
  FileTable files;
  EXPECT_ERROR(files.open_read(1, (dir.path() / "MISSING.DAT").string()),
               ErrorCode::file_not_found);
  // The number stays free after a failed open, so reader(1) and writer(1) below raise 52.
  EXPECT_FALSE(files.is_open(1));
  EXPECT_ERROR(files.open_read(1, dir.path().string()), ErrorCode::file_not_found);  // a folder
  // The folder NO does not exist, which counts as a bad path like a missing file, not as a full
  // disk.
  EXPECT_ERROR(files.open_write(2, (dir.path() / "NO" / "X.LVL").string()),
               ErrorCode::file_not_found);
  EXPECT_ERROR(files.reader(1), ErrorCode::bad_file_number);
  EXPECT_ERROR(files.writer(1), ErrorCode::bad_file_number);

  files.open_read(1, in);
  files.open_write(2, (dir.path() / "OUT.TXT").string());
  EXPECT_ERROR(files.writer(1), ErrorCode::bad_file_number);  // opened for reading
  EXPECT_ERROR(files.reader(2), ErrorCode::bad_file_number);  // opened for writing
  EXPECT_EQ(files.reader(1).read_number(), 1);
}

// Only a regular file is read: a FIFO, a device or a link to one is a missing file, and
// opening it never waits for a writer.
TEST(FileTable, OnlyRegularFilesAreRead) {
  TempDir dir;
  dir.write("REAL.DAT", "1,2");
  const std::filesystem::path fifo = dir.path() / "FIFO.DAT";
  // Nothing ever opens this FIFO for writing, so an open that waited for a writer would hang the
  // test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.path() / "REAL.DAT", dir.path() / "LINK.DAT");
  FileTable files;
  EXPECT_ERROR(files.open_read(1, fifo.string()), ErrorCode::file_not_found);
  EXPECT_FALSE(files.is_open(1));
  files.open_read(1, (dir.path() / "LINK.DAT").string());  // a link to a regular file is read
  EXPECT_EQ(files.reader(1).read_number(), 1);
  EXPECT_EQ(files.reader(1).read_number(), 2);
  EXPECT_TRUE(files.reader(1).at_end());
  files.close(1);
  // The devices are made in the scratch folder: an endless one, through a link, and an
  // empty one.
  std::string why;
  const auto zero =
      common::testing::make_device_node(dir.path(), "zero", common::testing::Device::zero, why);
  const auto null =
      common::testing::make_device_node(dir.path(), "NULL.DAT", common::testing::Device::null, why);
  // Making device nodes may not be possible where the test runs. The checks on the FIFO and the
  // link stand before this point and are made in any case.
  if (!zero || !null) GTEST_SKIP() << "devices not tried: " << why;
  std::filesystem::create_symlink(*zero, dir.path() / "ZERO.DAT");
  for (const char* name : {"ZERO.DAT", "NULL.DAT"}) {
    EXPECT_ERROR(files.open_read(1, (dir.path() / name).string()), ErrorCode::file_not_found);
    EXPECT_FALSE(files.is_open(1)) << name;
  }
}

TEST(FileTable, ReopeningANumberStartsAfresh) {
  TempDir dir;
  dir.write("A.DAT", "1,2");
  dir.write("B.DAT", "3,4");
  FileTable files;
  files.open_read(1, (dir.path() / "A.DAT").string());
  files.reader(1).read_number();
  // Opening the number again closes A.DAT first. The reader is new, so the 2 left unread there
  // must not turn up.
  files.open_read(1, (dir.path() / "B.DAT").string());
  EXPECT_EQ(files.reader(1).read_number(), 3);
}

// A file that cannot be opened for reading is noted to the table's own sink only; a table
// without one notes nothing, whatever another table's program frame does.
TEST(FileTable, NotesAnUnopenedFileToItsOwnSink) {
  TempDir dir;
  const std::string missing = (dir.path() / "MISSING.DAT").string();
  std::ostringstream err;
  common::FileNotices notices("spcalc", err, false);
  FileTable noted(&notices);
  FileTable silent;
  EXPECT_THROW(silent.open_read(1, missing), common::ProgramError);
  EXPECT_EQ(err.str(), "");
  EXPECT_THROW(noted.open_read(1, missing), common::ProgramError);
  // rfind() with position 0 matches only at the start, so this checks that the notice begins with
  // the program and the bare file name.
  EXPECT_EQ(err.str().rfind("spcalc: MISSING.DAT: cannot be opened in ", 0), 0u) << err.str();
  // The reason comes from errno, so this also checks that the error of the failed open reaches the
  // notice unchanged.
  EXPECT_NE(err.str().find("(No such file or directory)"), std::string::npos) << err.str();
  const std::string once = err.str();
  // Tried again once the other table has written a notice, to show that the sink is not shared
  // between tables.
  EXPECT_THROW(silent.open_read(2, missing), common::ProgramError);
  EXPECT_EQ(err.str(), once);
}

}  // namespace
}  // namespace files
