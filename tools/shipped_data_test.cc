// Reads the shipped catalogs and the diameter list item by item, with a reader of its own
// that follows the file-reading rules of the programs, and checks what a user relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "common/testing/run_program.h"
#include "tools/tsv_table.h"

namespace tools {
namespace {

std::string shipped(const std::string& name) {
  std::ifstream in(common::testing::source_path("data/" + name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Items of a text file: numbers end at a comma, blank or CR; texts at a comma or CR unless
// quoted; after each item the blanks, one comma or one CR LF are skipped.
class Items {
 public:
  explicit Items(std::string text) : text_(std::move(text)) {}

  bool at_end() const { return pos_ >= text_.size(); }
  int line() const { return line_; }

  double number() {
    skip_blanks();
    std::string collected;
    while (pos_ < text_.size() &&
           std::string_view(", \r").find(text_[pos_]) == std::string_view::npos) {
      collected += text_[pos_++];
    }
    skip_separator();
    EXPECT_FALSE(collected.empty()) << "empty number on line " << line_;
    std::size_t used = 0;
    double value = std::stod(collected, &used);
    EXPECT_EQ(used, collected.size()) << "'" << collected << "' on line " << line_;
    return value;
  }

  std::string text() {
    skip_blanks();
    std::string collected;
    if (pos_ < text_.size() && text_[pos_] == '"') {
      std::size_t close = text_.find('"', pos_ + 1);
      EXPECT_NE(close, std::string::npos) << "unclosed quote on line " << line_;
      collected = text_.substr(pos_ + 1, close - pos_ - 1);
      pos_ = close + 1;
    } else {
      while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r') {
        collected += text_[pos_++];
      }
    }
    skip_separator();
    return collected;
  }

  /// True when the last item read ended its line.
  bool line_ended() const { return line_ended_; }

 private:
  void skip_blanks() {
    if (pos_ >= text_.size()) throw std::out_of_range("read past the end");
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  void skip_separator() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    line_ended_ = false;
    if (pos_ < text_.size() && text_[pos_] == ',') {
      ++pos_;
    } else if (pos_ < text_.size() && text_[pos_] == '\r') {
      EXPECT_EQ(text_.substr(pos_, 2), "\r\n") << "CR without LF on line " << line_;
      pos_ += 2;
      ++line_;
      line_ended_ = true;
    } else {
      EXPECT_TRUE(at_end()) << "item not followed by a separator on line " << line_;
    }
  }

  std::string text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool line_ended_ = false;
};

struct Record {
  double diameter;
  std::string name, sel, cxp, description;
  double weight;
  std::vector<double> velocities;
};

struct Catalog {
  std::vector<double> ranges;
  std::vector<Record> records;
};

// Reads a catalog to its end record, which must be the last line of the file.
Catalog read_catalog(const std::string& name) {
  std::string bytes = shipped(name);
  EXPECT_FALSE(bytes.empty()) << name;
  Items items(bytes);
  Catalog catalog;
  int count = static_cast<int>(items.number());
  for (int i = 0; i < count; ++i) catalog.ranges.push_back(items.number());
  EXPECT_TRUE(items.line_ended()) << name << ": header is not one line";
  for (;;) {
    Record r;
    int first_line = items.line();
    r.diameter = items.number();
    r.name = items.text();
    r.sel = items.text();
    r.cxp = items.text();
    r.description = items.text();
    r.weight = items.number();
    for (int i = 0; i < count; ++i) r.velocities.push_back(items.number());
    EXPECT_TRUE(items.line_ended() && items.line() == first_line + 1)
        << name << ": record on line " << first_line << " is not one line";
    if (r.diameter == 100) break;
    catalog.records.push_back(r);
  }
  EXPECT_TRUE(items.at_end()) << name << ": something after the end record";
  return catalog;
}

struct Shipped {
  const char* file;
  const char* table;
  std::vector<double> ranges;
};

const std::vector<Shipped> kShipped{
    {"RIFLE.DAT", "rifle", {0, 100, 200, 300, 400, 500}},
    {"PISTOL.DAT", "pistol", {0, 25, 50, 75, 100, 150}},
    {"MUZZLE.DAT", "muzzle", {0, 25, 50, 75, 100, 125}},
    {"BRITISH.DAT", "british", {0, 100, 200, 300, 400, 500}},
};

const std::set<std::string> kClassCodes{"P",  "1A", "1B", "1C", "1D", "1E", "1F", "1G",
                                        "2L", "2",  "2M", "3",  "3D", "4",  "4M", "4H"};

TEST(ShippedCatalogs, ReadToTheEndRecordWithSoundRecords) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.file);
    Catalog c = read_catalog(s.file);
    EXPECT_EQ(c.ranges, s.ranges);
    ASSERT_FALSE(c.records.empty());
    const Record* previous = nullptr;
    for (const Record& r : c.records) {
      SCOPED_TRACE(r.name + ", " + r.description);
      EXPECT_GT(r.diameter, 0.1);
      EXPECT_LT(r.diameter, 1.0);
      EXPECT_GT(r.weight, 0);
      ASSERT_EQ(r.velocities.size(), s.ranges.size());
      EXPECT_GT(r.velocities.back(), 0);
      for (std::size_t i = 1; i < r.velocities.size(); ++i) {
        EXPECT_LE(r.velocities[i], r.velocities[i - 1]) << "at " << s.ranges[i] << " yd";
      }
      for (double v : r.velocities) EXPECT_EQ(v, std::floor(v));
      EXPECT_TRUE(kClassCodes.count(r.sel)) << r.sel;
      EXPECT_TRUE(r.cxp == "1.0" || r.cxp == "1.5" || r.cxp == "1.0/1.5") << r.cxp;
      EXPECT_FALSE(r.name.empty());
      EXPECT_FALSE(r.description.empty());
      if (previous) {
        EXPECT_TRUE(previous->diameter < r.diameter ||
                    (previous->diameter == r.diameter && previous->weight <= r.weight))
            << "out of order";
      }
      previous = &r;
    }
  }
}

TEST(ShippedCatalogs, HoldEveryRowOfTheirSourceTable) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.file);
    TsvTable table = TsvTable::read(
        common::testing::source_path(std::string("tools/sources/") + s.table + ".tsv"));
    const char* name_column = table.has_column("load") ? "load" : "cartridge";
    const char* bullet_column = table.has_column("projectile") ? "projectile" : "bullet";
    std::multiset<std::string> expected;
    for (std::size_t row = 0; row < table.size(); ++row) {
      std::string name = table.cell(row, name_column);
      std::replace(name.begin(), name.end(), '"', '\'');
      expected.insert(name + "|" + table.cell(row, bullet_column) + "|" +
                      table.cell(row, "weight_gr") + "|" + table.cell(row, "v0"));
    }
    std::multiset<std::string> found;
    for (const Record& r : read_catalog(s.file).records) {
      found.insert(r.name + "|" + r.description + "|" +
                   std::to_string(static_cast<long>(r.weight)) + "|" +
                   std::to_string(static_cast<long>(r.velocities[0])));
    }
    EXPECT_EQ(found, expected);
  }
}

TEST(ShippedCatalogs, PrintedDownrangeVelocitiesAreKept) {
  for (const Shipped& s : kShipped) {
    SCOPED_TRACE(s.file);
    TsvTable table = TsvTable::read(
        common::testing::source_path(std::string("tools/sources/") + s.table + ".tsv"));
    std::vector<Record> records = read_catalog(s.file).records;
    const char* bullet_column = table.has_column("projectile") ? "projectile" : "bullet";
    for (std::size_t row = 0; row < table.size(); ++row) {
      auto match = std::find_if(records.begin(), records.end(), [&](const Record& r) {
        return r.description == table.cell(row, bullet_column) &&
               r.weight == std::stod(table.cell(row, "weight_gr")) &&
               r.velocities[0] == std::stod(table.cell(row, "v0"));
      });
      ASSERT_NE(match, records.end());
      for (std::size_t i = 0; i < s.ranges.size(); ++i) {
        std::string column = "v" + std::to_string(static_cast<int>(s.ranges[i]));
        if (!table.has_column(column) || table.cell(row, column).empty()) continue;
        EXPECT_EQ(match->velocities[i], std::stod(table.cell(row, column)))
            << match->name << " at " << s.ranges[i] << " yd";
      }
    }
  }
}

TEST(ShippedDiameterList, CountThenRisingDiametersIncludingTheCommonOnes) {
  std::string bytes = shipped("PROBUL.DTA");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << "CR LF line ends";
  Items items(bytes);
  int count = static_cast<int>(items.number());
  std::vector<double> diameters;
  for (int i = 0; i < count; ++i) diameters.push_back(items.number());
  EXPECT_TRUE(items.at_end());
  EXPECT_GE(count, 25);
  EXPECT_TRUE(std::is_sorted(diameters.begin(), diameters.end()));
  EXPECT_EQ(diameters.front(), 0.172);
  EXPECT_EQ(diameters.back(), 0.620);
  for (double d : {.172, .204, .224, .243, .257, .264, .277, .284, .308, .311, .323, .338, .355,
                   .357, .358, .375, .400, .410, .429, .452, .458, .475, .500, .510, .620}) {
    EXPECT_NE(std::find(diameters.begin(), diameters.end(), d), diameters.end()) << d;
  }
}

}  // namespace
}  // namespace tools
