#include "report/text_forms.h"

#include <gtest/gtest.h>

namespace ggreport {
namespace {

TEST(PrintableMessage, ControlsAndBrokenUtf8AsHexTheRestAsItIs) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, 'quoted'", "plain text, 'quoted'"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"bell\x07 tab\t nl\n del\x7f", "bell\\x07 tab\\x09 nl\\x0a del\\x7f"},
      {"csi \xc2\x9b", "csi \\xc2\\x9b"},     // U+009B, a C1 control
      {"nbsp \xc2\xa0", "nbsp \xc2\xa0"},     // U+00A0 is printable
      {"lone \x9b byte", "lone \\x9b byte"},  // not part of UTF-8
      {"cut \xe2\x82", "cut \\xe2\\x82"},     // a sequence cut short
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"euro \xe2\x82\xac, \xf0\x9f\x8e\xaf", "euro \xe2\x82\xac, \xf0\x9f\x8e\xaf"},
      {std::string("nul \0 byte", 10), "nul \\x00 byte"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(printable_message(text), shown) << shown;
}

TEST(ShortenedForPage, CutByTheEscapedSizeAtACharactersStart) {
  struct Case {
    std::string text;
    std::size_t most;
    std::string shortened;
  };
  const Case cases[] = {
      {"SOFT POINT", 10, "SOFT POINT"},
      {"SOFT POINTS", 10, "SOFT PO..."},
      {"A&B", 7, "A&B"},          // "A&amp;B" is 7 bytes
      {"A&B", 6, "A..."},         // "&amp;" does not fit before "..."
      {"\"\"\"\"", 12, "\"..."},  // &quot; is 6 bytes each
      {"caf\xc3\xa9s caf\xc3\xa9s", 8, "caf\xc3\xa9..."},
      {"caf\xc3\xa9s caf\xc3\xa9s", 7, "caf..."},  // not between the two bytes of the e
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortened_for_page(c.text, c.most), c.shortened) << c.text << " " << c.most;
    EXPECT_LE(html_escaped(shortened_for_page(c.text, c.most)).size(),
              std::max<std::size_t>(c.most, 3));
  }
}

}  // namespace
}  // namespace ggreport
