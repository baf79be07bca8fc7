#ifndef REPORT_REPORT_FIXTURES_H_
#define REPORT_REPORT_FIXTURES_H_

// Fixture files and helpers shared by the report's tests.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/testing/run_program.h"

namespace ggreport::testing {

/// A limit file whose slot i holds 2^(i - 1) in every column (1, 2, 4 ... 32768), so that
/// a value's class can be worked out by hand: class i from 2^(i - 1) on.
inline std::string ladder_limit_file() {
  std::string text;
  for (int column = 0; column < 28; ++column) text += column < 27 ? "K," : "K\r\n";
  for (int slot = 1; slot <= 16; ++slot) {
    for (int column = 0; column < 28; ++column) {
      text += std::to_string(1 << (slot - 1)) + (column < 27 ? "," : "\r\n");
    }
  }
  return text;
}

/// Four .5 inch, 1000 grain loads at 0, 100, 200 and 300 yd whose classes are worked out
/// by hand against ladder_limit_file() in summary_test.cc: by ACK, class 2 is reached out
/// to 100 yd by ALPHA, not at all by BRAVO, out to 300 yd by CHARLIE and to 0 yd by DELTA.
inline constexpr char kHandCatalog[] =
    "4, 0, 100, 200, 300\r\n"
    ".5, ALPHA, 2, 1, TEST, 1000, 2600, 2570, 2500, 2400\r\n"
    ".5, BRAVO, 2, 1, TEST, 1000, 2500, 2400, 2300, 2200\r\n"
    ".5, CHARLIE, 2, 1, TEST, 1000, 3000, 2900, 2800, 2700\r\n"
    ".5, DELTA, 2, 1, TEST, 1000, 2600, 2500, 2600, 2600\r\n"
    "100, END, -, -, -, 0, 0, 0, 0, 0\r\n";

/// A directory with the shipped settings file, limit file and catalogs.
inline void write_working_files(const common::testing::TempDir& dir) {
  for (const char* name :
       {"DEFAULT.DFT", "DEFAULT.LVL", "RIFLE.DAT", "PISTOL.DAT", "MUZZLE.DAT", "BRITISH.DAT"}) {
    dir.write(name, common::testing::shipped_file(name));
  }
}

/// Runs the built report program in a directory.
inline common::testing::ProgramResult run_ggreport(const common::testing::TempDir& dir,
                                                   const std::vector<std::string>& args) {
  return common::testing::run_program("ggreport", dir.path(), "", args);
}

/// A CSV text (RFC 4180) as rows of fields.
inline std::vector<std::vector<std::string>> parse_csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  EXPECT_TRUE(field.empty() && row.empty()) << "the last row has no CR LF";
  return rows;
}

/// One CSV row by its header names.
struct CsvRow {
  const std::vector<std::string>* header;
  const std::vector<std::string>* fields;

  const std::string& text(const std::string& name) const {
    for (std::size_t i = 0; i < header->size(); ++i) {
      if ((*header)[i] == name) return (*fields)[i];
    }
    ADD_FAILURE() << "no column " << name;
    static const std::string none;
    return none;
  }
  /// The value of a column, read back to single precision; the whole text must be used.
  float number(const std::string& name) const {
    const std::string& t = text(name);
    float value = 0;
    auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == t.data() + t.size())
        << name << " '" << t << "'";
    return value;
  }
};

}  // namespace ggreport::testing

#endif  // REPORT_REPORT_FIXTURES_H_
