#ifndef CHRONO_SAMPLE_FIXTURE_H_
#define CHRONO_SAMPLE_FIXTURE_H_

// The chronograph samples of chrono/testdata/, for the tests of chrono/ and of the programs
// that read them.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/testing/run_program.h"

namespace chrono::testing {

/// The bytes of a sample of chrono/testdata/; a sample that cannot be read fails the test.
inline std::string sample_bytes(const std::string& name) {
  std::ifstream in(common::testing::source_path("chrono/testdata/" + name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_FALSE(bytes.str().empty()) << name;
  return bytes.str();
}

}  // namespace chrono::testing

#endif  // CHRONO_SAMPLE_FIXTURE_H_
