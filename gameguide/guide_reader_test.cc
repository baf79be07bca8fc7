/*
 * Checks the guide reader against files held in memory: which files are opened and in what order,
 * what reaches the settings and tables, how faults are worded, and where the class weight bands
 * begin and end. MemoryFiles supplies the bytes and logs each request. It serves both
 * read_guide(), which has files opened in its own table, and read_guide_items(), which leaves the
 * reading to the program, so that the two can be compared on the same input.
 */
#include "gameguide/guide_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "common/testing/run_program.h"
#include "files/text_file.h"
#include "gameguide/guide_fixture.h"

namespace gameguide {
namespace {

// The guide's files in memory, by name; every open is recorded.
struct MemoryFiles {
  std::map<std::string, std::string> bytes;
  // read_guide() logs entries that start with the file number; read_guide_items() logs the name
  // and kind without a number.
  std::vector<std::string> opened;  // "1 DEFAULT.DFT settings"

  // The returned function keeps a pointer to this object, so the object must outlive it and stay
  // where it is.
  OpenGuideFile open() {
    return
        [this](files::FileTable& table, int number, const std::string& name, files::FileKind kind) {
          opened.push_back(std::to_string(number) + " " + name + " " +
                           std::string(files::kind_noun(kind)));
          // The number comes from the reader and is passed on unchanged, since the reader then
          // asks its table for that same number. A name that is not in the map makes at() throw
          // std::out_of_range, which the GuideFileError handlers below do not catch.
          table.open_memory(number, bytes.at(name));
        };
  }

  // The same files read by the program itself, as a program that checks them does.
  ReadGuideFile read() {
    return [this](const std::string& name, files::FileKind kind, const ReadGuideItems& items) {
      opened.push_back(name + " " + std::string(files::kind_noun(kind)));
      // The table is local to one call, so 1 serves for either file, and the items must be read
      // before the call returns.
      files::FileTable table;
      table.open_memory(1, bytes.at(name));
      items(table.reader(1));
    };
  }
};

// A guide read both ways: by opening each file in the reader's table, and by the program.
struct BothWays {
  // Two separate states, so that neither read can pass by finding values that the other one left.
  Working opened, read;
};

BothWays read_both_ways(MemoryFiles& files, const GuideFiles& names,
                        std::optional<float> gell_mul) {
  BothWays both;
  // Both reads log to the same list: the entries of read_guide() come first, then those of
  // read_guide_items().
  read_guide(names, files.open(), gell_mul, both.opened.settings, both.opened.guide);
  read_guide_items(names, files.read(), gell_mul, both.read.settings, both.read.guide);
  return both;
}

MemoryFiles shipped() {
  MemoryFiles files;
  for (const char* name : {"DEFAULT.DFT", "DEFAULT.LVL"}) {
    files.bytes[name] = common::testing::shipped_file(name);
  }
  return files;
}

TEST(GuideReader, ReadsTheSettingsThenTheLimitFile) {
  MemoryFiles files = shipped();
  Working w;
  read_guide({}, files.open(), std::nullopt, w.settings, w.guide);
  EXPECT_EQ(files.opened, (std::vector<std::string>{"1 DEFAULT.DFT a settings file",
                                                    "2 DEFAULT.LVL a limit file"}));
  EXPECT_EQ(w.guide.ggw, testing::reference_ladder());
  // A limit above zero in slot 1 shows that the limit file's rows reached the table.
  EXPECT_GT(w.guide[Column::tlr][1], 0);
  EXPECT_GT(w.guide.gell_lim[16], w.guide.gell_lim[1]);

  // A gel multiplier reads the settings file again, as menu (7) does.
  MemoryFiles again = shipped();
  Working doubled;
  read_guide({}, again.open(), 2.0f, doubled.settings, doubled.guide);
  // Three opens: the settings, the settings again for the multiplier, then the limits.
  EXPECT_EQ(again.opened.size(), 3u);
  EXPECT_EQ(again.opened[1], "1 DEFAULT.DFT a settings file");
  EXPECT_EQ(doubled.settings.gellmul, 2.0f);
  EXPECT_EQ(doubled.settings.gell_prev, 2.0f);
  // The penetration limits grow in proportion to the multiplier. Dividing the first guide's limit
  // by its own multiplier gives the limit for 1, and twice that is expected for 2.
  EXPECT_FLOAT_EQ(doubled.guide.wetpk_lim[5], 2 * w.guide.wetpk_lim[5] / w.settings.gellmul);
}

// A program that reads the files itself (read_guide_items) is given the same files in the
// same order, and gets the same guide, with or without a gel multiplier.
TEST(GuideReader, AProgramsOwnReadGetsTheSameGuide) {
  for (std::optional<float> gell_mul : {std::optional<float>{}, std::optional<float>{2.0f}}) {
    MemoryFiles files = shipped();
    const BothWays both = read_both_ways(files, {}, gell_mul);
    const std::size_t reads = gell_mul ? 3 : 2;
    // Each way makes `reads` requests. With a multiplier, entries 0 to 2 belong to the first way
    // and 3 to 5 to the second, so index `reads` is the first request of the second way.
    ASSERT_EQ(files.opened.size(), 2 * reads);
    EXPECT_EQ(files.opened[reads], "DEFAULT.DFT a settings file");
    EXPECT_EQ(files.opened.back(), "DEFAULT.LVL a limit file");
    EXPECT_EQ(both.read.guide.lim, both.opened.guide.lim);
    EXPECT_EQ(both.read.guide.ggw, both.opened.guide.ggw);
    EXPECT_EQ(both.read.guide.gell_lim, both.opened.guide.gell_lim);
    EXPECT_EQ(both.read.guide.wetpk_lim, both.opened.guide.wetpk_lim);
    EXPECT_EQ(both.read.guide.xd, both.opened.guide.xd);
    EXPECT_EQ(both.read.settings.gellmul, both.opened.settings.gellmul);
    EXPECT_EQ(both.read.settings.gell_prev, both.opened.settings.gell_prev);
  }
}

TEST(GuideReader, EachFaultInOneWordingNamingTheFile) {
  // The first settings text stops after three numbers. In the second the zero must be reported as
  // a division by zero before the numbers run out; that happens on the first read, so the
  // multiplier 0.8 is not reached. The limit text has five items, fewer than the 28 header items,
  // so it ends while the header is still being skipped.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<float> gell_mul;
    std::string message;
  } cases[] = {
      {"DEFAULT.DFT", "1, .5, 1.574\r\n", std::nullopt,
       "MY.DFT: the file ends before its 44 numbers"},
      {"DEFAULT.DFT", "1, 0, 1.574\r\n", 0.8f,
       "MY.DFT: cannot be used: a division by zero (error 11)"},
      {"DEFAULT.LVL", "TLR, TRN\r\n1, 2, 3\r\n", std::nullopt,
       "MY.LVL: the file ends before its header and 16 rows of 28 limits"},
  };
  for (const auto& c : cases) {
    MemoryFiles files = shipped();
    files.bytes[c.name] = c.bytes;
    // The copies are made after the faulty bytes are in place. Reading them under other names
    // shows that the message carries the name given and not the default one.
    files.bytes["MY.DFT"] = files.bytes["DEFAULT.DFT"];
    files.bytes["MY.LVL"] = files.bytes["DEFAULT.LVL"];
    Working w;
    // Both start empty, so a read that raises nothing fails the comparison below.
    std::string message, by_program;
    try {
      read_guide({"MY.LVL", "MY.DFT"}, files.open(), c.gell_mul, w.settings, w.guide);
    } catch (const GuideFileError& error) {
      message = error.what();
    }
    try {
      read_guide_items({"MY.LVL", "MY.DFT"}, files.read(), c.gell_mul, w.settings, w.guide);
    } catch (const GuideFileError& error) {
      by_program = error.what();
    }
    EXPECT_EQ(message, c.message) << c.bytes;
    EXPECT_EQ(by_program, c.message) << c.bytes;
  }
}

TEST(GuideReader, WhatAProgramErrorMeans) {
  using common::ErrorCode;
  EXPECT_EQ(what_went_wrong(common::ProgramError(ErrorCode::overflow)),
            "a value beyond single precision (error 6)");
  EXPECT_EQ(what_went_wrong(common::ProgramError(ErrorCode::illegal_function_call)),
            "a value outside a formula's domain (error 5)");
  // Error 9 has no wording of its own and takes the default branch, which gives the bare number.
  EXPECT_EQ(what_went_wrong(common::ProgramError(ErrorCode::subscript_out_of_range)), "error 9");
}

TEST(WeightBands, EachClassFromItsWeightUpToTheNext) {
  GameGuide guide;
  guide.ggw = testing::reference_ladder();
  guide.ggw[0] = 99;  // slot 0 is never a weight: class P starts at 0
  const struct {
    int cls;
    float lower, upper;
  } bands[] = {{0, 0, 0.78f}, {1, 0.78f, 1.56f}, {11, 800, 1600}, {15, 12800, 25600}};
  // In the reference ladder slot 11 is 800 and slot 12 is 1600, which makes the band of class 11.
  for (const auto& b : bands) {
    const WeightBand band = class_weight_band(guide, b.cls);
    EXPECT_EQ(band.lower, b.lower) << b.cls;
    EXPECT_EQ(band.upper, b.upper) << b.cls;
  }
  EXPECT_THROW(class_weight_band(guide, -1), std::out_of_range);
  EXPECT_THROW(class_weight_band(guide, 16), std::out_of_range);

  // The pairs sit on either side of a limit: 799.9 is still class 10, while 800 already belongs to
  // class 11. 25600 is the open upper end of class 15 and has no class. Not-a-number fails every
  // comparison, and infinity is below no upper limit.
  const struct {
    float weight;
    std::optional<int> cls;
  } weights[] = {
      {0, 0},
      {0.5f, 0},
      {0.78f, 1},
      {799.9f, 10},
      {800, 11},
      {1599.9f, 11},
      {1600, 12},
      {25599, 15},
      {25600, {}},
      {1e9f, {}},
      {-1, {}},
      {std::nanf(""), {}},
      {std::numeric_limits<float>::infinity(), {}},
  };
  for (const auto& w : weights) EXPECT_EQ(class_of_weight(guide, w.weight), w.cls) << w.weight;
}

}  // namespace
}  // namespace gameguide
