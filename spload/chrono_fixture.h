#ifndef SPLOAD_CHRONO_FIXTURE_H_
#define SPLOAD_CHRONO_FIXTURE_H_

// The chronograph samples of chrono/testdata/, and a test that runs spload in a folder of
// its own holding some of them, so that messages name the files as a user types them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chrono/sample_fixture.h"
#include "common/testing/run_program.h"

namespace spload::testing {

/// The bytes of a sample of chrono/testdata/; a sample that cannot be read fails the test.
inline std::string chrono_sample(const std::string& name) {
  return chrono::testing::sample_bytes(name);
}

/// A folder holding the samples named, the current folder for the length of the test.
class ChronoFolder : public ::testing::Test {
 protected:
  explicit ChronoFolder(std::vector<std::string> samples) : samples_(std::move(samples)) {}

  void SetUp() override {
    for (const std::string& name : samples_) dir_.write(name, chrono_sample(name));
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(before_); }

  common::testing::TempDir dir_;

 private:
  std::vector<std::string> samples_;
  std::filesystem::path before_;
};

}  // namespace spload::testing

#endif  // SPLOAD_CHRONO_FIXTURE_H_
