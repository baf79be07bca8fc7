#include "files/settings_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/error.h"
#include "common/testing/run_program.h"
#include "files/text_file.h"

namespace files {
namespace {

using common::ErrorCode;

TEST(DefaultSettings, ReadsTheFortyFourItemsAndWorksOutTheLimits) {
  std::string bytes = ".8, .5";
  for (int i = 1; i <= 16; ++i) bytes += ", " + std::to_string(i);
  bytes += "\r\n5.5, 40\r\n1, 1.2, 1.4, 1.6, 1.71, 2, 2.5, 3\r\n";
  for (int i = 1; i <= 16; ++i) bytes += std::to_string(i * 100) + (i < 16 ? ", " : "\r\n");
  std::stringbuf source(bytes);
  ItemReader in(&source);
  DefaultSettings s;
  read_default_settings(in, s);
  EXPECT_EQ(s.gel_multiplier, .8f);
  EXPECT_EQ(s.wetpack_ratio, .5f);
  EXPECT_EQ(s.wetpack_limits[16], common::to_single(.8f * 16.0));
  EXPECT_EQ(s.gel_limits[16], common::to_single(s.wetpack_limits[16] / .5f));
  EXPECT_EQ(s.wetpack_limits[0], 0);
  EXPECT_EQ(s.weight_index_constant, 5.5f);
  EXPECT_EQ(s.penetration_index_constant, 40);
  EXPECT_EQ(s.diameter_factors[8], 3);
  EXPECT_EQ(s.class_weights[1], 100);
  EXPECT_EQ(s.class_weights[16], 1600);
  EXPECT_TRUE(in.at_end());

  // Read again with another multiplier: item 1 is skipped, the limits follow the new one.
  std::stringbuf again(bytes);
  ItemReader in_again(&again);
  reread_penetration_limits(in_again, 1, s);
  EXPECT_EQ(s.gel_multiplier, .8f);
  EXPECT_EQ(s.wetpack_limits[16], 16);
  EXPECT_EQ(s.gel_limits[16], 32);
}

// A wet-pack ratio of 0 stops at the first gel limit with error 11, before the file could
// run short; a short file stops with error 62 and keeps what it read.
TEST(DefaultSettings, StopsAtTheFirstFaultKeepingWhatItRead) {
  {
    std::stringbuf source("1, 0, 2");
    ItemReader in(&source);
    DefaultSettings s;
    EXPECT_ERROR(read_default_settings(in, s), ErrorCode::division_by_zero);
    EXPECT_EQ(s.wetpack_limits[1], 2);
  }
  {
    std::stringbuf source("1, .5, 2, 3");
    ItemReader in(&source);
    DefaultSettings s;
    s.wetpack_limits[3] = 9;
    EXPECT_ERROR(read_default_settings(in, s), ErrorCode::input_past_end);
    EXPECT_EQ(s.wetpack_limits[2], 3);
    EXPECT_EQ(s.gel_limits[2], 6);
    EXPECT_EQ(s.wetpack_limits[3], 9);
  }
}

}  // namespace
}  // namespace files
