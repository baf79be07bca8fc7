// The summary on standard output (neither --csv nor --html) against the page of the same
// run: the same loads in the same order, the same count and the same cells in its first
// columns, within 100 columns.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/printable.h"
#include "report/report_fixtures.h"

namespace ggreport {
namespace {

using common::testing::TempDir;

// The contents of the cells of a piece of HTML, <td> and <th> alike, with the tags inside
// them taken out.
std::vector<std::string> cells(const std::string& html, const std::string& tag) {
  std::vector<std::string> found;
  const std::string open = "<" + tag, close = "</" + tag + ">";
  for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    const std::size_t start = html.find('>', at) + 1;
    std::string inner = html.substr(start, html.find(close, start) - start);
    std::string text;
    bool in_tag = false;
    for (char c : inner) {
      if (c == '<') in_tag = true;
      if (!in_tag) text += c;
      if (c == '>') in_tag = false;
    }
    found.push_back(text);
  }
  return found;
}

struct PageRow {
  int load;
  std::vector<std::string> cells;  // the cells after the record number, load and bullet
};

std::vector<PageRow> page_rows(const std::string& html) {
  std::vector<PageRow> rows;
  const std::string body =
      html.substr(html.find("<tbody>"), html.find("</tbody>") - html.find("<tbody>"));
  const std::string open = "<tr data-load=\"";
  for (std::size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
    const std::string row = body.substr(at, body.find("</tr>", at) - at);
    std::vector<std::string> all = cells(row, "td");
    rows.push_back({std::stoi(row.substr(open.size())), {all.begin() + 3, all.end()}});
  }
  return rows;
}

// The keys of the page's columns after the record number, load and bullet.
std::vector<std::string> page_keys(const std::string& html) {
  const std::size_t start = html.find("<tr class=\"keys\">");
  const std::string row = html.substr(start, html.find("</tr>", start) - start);
  std::vector<std::string> all = cells(row, "th");
  for (std::string& key : all) {
    if (key.size() >= 3 && (key.ends_with("\xE2\x96\xB2") || key.ends_with("\xE2\x96\xBC"))) {
      key.erase(key.size() - 3);
    }
    if (key.ends_with("&#9650;") || key.ends_with("&#9660;")) key.erase(key.size() - 7);
  }
  return {all.begin() + 3, all.end()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t columns(const std::string& line) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < line.size(); ++n) {
    i += std::max<std::size_t>(1, common::utf8_length(line, i));
  }
  return n;
}

// The words of a line from the right: the last `count` of them.
std::vector<std::string> last_words(const std::string& line, std::size_t count) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  if (words.size() < count) return words;
  return {words.end() - static_cast<std::ptrdiff_t>(count), words.end()};
}

TEST(TextSummary, IsThePagesFirstColumnsForTheSameLoads) {
  TempDir dir;
  testing::write_working_files(dir);
  struct Case {
    std::vector<std::string> args;
    std::size_t rows;  // loads shown
    bool count;        // the count of a ranking range is a column
  };
  const Case cases[] = {
      {{"--game", "elk", "--range", "300", "RIFLE.DAT"}, 20, true},
      {{"--class", "2", "BRITISH.DAT"}, 20, false},
      {{"--class", "3D", "--sort", "TLR", "--max-loads", "7", "BRITISH.DAT"}, 7, false},
      {{"--class", "2M", "--range", "100", "--max-loads", "100", "BRITISH.DAT"}, 38, true},
      {{"--name", "30-06", "RIFLE.DAT"}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args[1] + " " + c.args.back());
    auto text = testing::run_ggreport(dir, c.args);
    ASSERT_EQ(text.status, 0) << text.errors;
    EXPECT_EQ(text.errors, "");
    std::vector<std::string> page_args = c.args;
    page_args.insert(page_args.begin(), {"--html", "page.html"});
    bool max_given = false;
    for (const std::string& a : c.args) max_given = max_given || a == "--max-loads";
    if (!max_given) page_args.insert(page_args.begin(), {"--max-loads", "20"});
    auto page = testing::run_ggreport(dir, page_args);
    ASSERT_EQ(page.status, 0) << page.errors;
    const std::string html = dir.read("page.html");
    const std::vector<PageRow> rows = page_rows(html);
    const std::vector<std::string> keys = page_keys(html);
    ASSERT_EQ(rows.size(), c.rows);

    const std::vector<std::string> lines = lines_of(text.output);
    for (const std::string& line : lines) EXPECT_LE(columns(line), 100u) << line;
    std::size_t head = 0;
    while (head < lines.size() && lines[head].find("#  Load  ") == std::string::npos) ++head;
    ASSERT_LT(head, lines.size()) << text.output;
    // The header: #, Load, Bullet, then the page's first keys in its order.
    std::istringstream header(lines[head].substr(lines[head].find("Bullet") + 6));
    std::vector<std::string> shown_keys;
    for (std::string key; header >> key;) shown_keys.push_back(key);
    if (c.count) {
      ASSERT_GE(shown_keys.size(), 3u);
      EXPECT_EQ(shown_keys[0] + " " + shown_keys[1] + " " + shown_keys[2], keys[0]);
      shown_keys.erase(shown_keys.begin(), shown_keys.begin() + 3);
    }
    const std::size_t first = c.count ? 1 : 0;
    ASSERT_GE(shown_keys.size(), 6u) << lines[head];
    ASSERT_LE(first + shown_keys.size(), keys.size());
    EXPECT_EQ(shown_keys, std::vector<std::string>(keys.begin() + first,
                                                   keys.begin() + first + shown_keys.size()));
    ASSERT_GE(lines.size(), head + 1 + c.rows);
    for (std::size_t r = 0; r < c.rows; ++r) {
      const std::string& line = lines[head + 1 + r];
      EXPECT_EQ(std::stoi(line), rows[r].load) << line;
      std::vector<std::string> words = last_words(line, first + shown_keys.size());
      for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& expected = rows[r].cells[i];
        EXPECT_EQ(words[i], expected.empty() ? "-" : expected) << line << ": column " << i;
      }
    }
    EXPECT_EQ(lines[head + 1 + c.rows], "") << "more rows than the page";
  }
}

// Long texts are cut to their column, control characters shown as "?", and ranges of five
// digits keep the table within 100 columns.
TEST(TextSummary, KeepsWithinAHundredColumnsWhateverTheCatalogHolds) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("LONG.DAT",
            "3, 0, 5000, 10000\r\n"
            ".458, A\x07 VERY LONG CARTRIDGE NAME THAT GOES ON AND ON, 4, 1.5, "
            "\xC3\x9C"
            "BER-LONG BULLET DESCRIPTION WITH MANY WORDS, 500, 2500, 2300, 2100\r\n"
            "100, END, -, -, -, 0, 0, 0, 0\r\n");
  auto run = testing::run_ggreport(dir, {"--class", "1A", "LONG.DAT"});
  ASSERT_EQ(run.status, 0) << run.errors;
  for (const std::string& line : lines_of(run.output)) {
    EXPECT_LE(columns(line), 100u) << line;
    EXPECT_EQ(line.find('\x07'), std::string::npos);
  }
  EXPECT_NE(run.output.find("\n1  A? VERY LONG CARTRIDG~  "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("~  500 gr \xC3\x9C"
                            "BER-LONG"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("  10000"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace ggreport
