#include "common/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace common {
namespace {

TEST(Printable, BadBytesAsMarksOrHex) {
  struct Case {
    std::string text, mark, hex;
  };
  const Case cases[] = {
      {"plain .308 text", "plain .308 text", "plain .308 text"},
      {"tab\there", "tab?here", "tab\\x09here"},
      {"del\x7f", "del?", "del\\x7f"},
      {"bell\a\x1b[2J", "bell??[2J", "bell\\x07\\x1b[2J"},
      // U+0085 in UTF-8 is one character: one mark, both bytes in hex.
      {"next\xc2\x85line", "next?line", "next\\xc2\\x85line"},
      // Valid UTF-8 stays, the bytes 0x80 to 0x9F inside it included.
      {"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xaf", "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xaf",
       "caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x8e\xaf"},
      // Broken sequences: a lone 0x80 to 0x9F is marked, a lone byte above stays as a
      // Latin-1 letter would; in hex every broken byte is shown.
      {"a\x85z", "a?z", "a\\x85z"},
      {"a\xe9z", "a\xe9z", "a\\xe9z"},
      {"\xe2\x80", "\xe2?", "\\xe2\\x80"},
      {"\xc0\xaf", "\xc0\xaf", "\\xc0\\xaf"},            // an overlong form
      {"\xed\xa0\x80", "\xed\xa0?", "\\xed\\xa0\\x80"},  // a surrogate
      {std::string("nul\0x", 5), "nul?x", "nul\\x00x"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printable(c.text, BadByteForm::mark), c.mark) << c.hex;
    EXPECT_EQ(printable(c.text, BadByteForm::hex), c.hex) << c.hex;
  }
}

TEST(Printable, ACutKeepsTheCharacterBegunBeforeIt) {
  EXPECT_EQ(printable("abcdef", BadByteForm::mark, 3), "abc");
  EXPECT_EQ(printable("ab\xc2\x85z", BadByteForm::mark, 3), "ab?");
  EXPECT_EQ(printable("ab\xe2\x80\x94z", BadByteForm::hex, 3), "ab\xe2\x80\x94");
  EXPECT_EQ(printable("ab", BadByteForm::hex, 0), "");
}

// A word the shell reads back as the same bytes, and a terminal shows without acting on.
TEST(ShellWord, PlainQuotedOrDollarQuotedWhereItHoldsControlBytes) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"lab.csv", "lab.csv"},
      {"chrono/testdata/a-1.csv", "chrono/testdata/a-1.csv"},
      {"my lab.csv", "'my lab.csv'"},
      {"it's.csv", "'it'\\''s.csv'"},
      {"", "''"},
      {"caf\xc3\xa9.csv", "'caf\xc3\xa9.csv'"},  // UTF-8 stays as it is
      {"a\x1b[2Jb.csv", "$'a\\x1b[2Jb.csv'"},
      {"bel\x07'\\.csv", "$'bel\\x07\\'\\\\.csv'"},
      {"\xff\xc2\x9b.csv", "$'\\xff\\xc2\\x9b.csv'"},  // a broken byte and a C1 control
  };
  for (const auto& [text, word] : cases)
    EXPECT_EQ(shell_word(text), word) << printable(text, BadByteForm::hex);
}

TEST(Printable, Utf8Length) {
  EXPECT_EQ(utf8_length("a", 0), 1u);
  EXPECT_EQ(utf8_length("\xc3\xa9", 0), 2u);
  EXPECT_EQ(utf8_length("\xe2\x80\x94", 0), 3u);
  EXPECT_EQ(utf8_length("\xf4\x8f\xbf\xbf", 0), 4u);
  EXPECT_EQ(utf8_length("\xf4\x90\x80\x80", 0), 0u);  // beyond U+10FFFF
  EXPECT_EQ(utf8_length("\xe2\x80", 0), 0u);          // cut short
  EXPECT_EQ(utf8_length("x\xc3\xa9", 1), 2u);
  EXPECT_EQ(utf8_length("x", 1), 0u);  // past the end
}

}  // namespace
}  // namespace common
