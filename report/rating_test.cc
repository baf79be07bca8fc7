#include "report/rating.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "report/report_fixtures.h"

namespace ggreport {
namespace {

using common::testing::TempDir;

// A catalog of `loads` records at three ranges, each of its own; `bad` replaces a record's
// line by another text.
std::string catalog(int loads, const std::map<int, std::string>& bad = {}) {
  std::string text = "3, 0, 100, 200\r\n";
  for (int i = 1; i <= loads; ++i) {
    if (bad.count(i) != 0) {
      text += bad.at(i);
      continue;
    }
    text += "." + std::to_string(224 + i % 250) + ", LOAD " + std::to_string(i) + ", 2, 1.5, " +
            (i % 3 == 0 ? "SOFT" : "HARD") + ", " + std::to_string(40 + i % 300) + ", " +
            std::to_string(2000 + i % 1500) + ", " + std::to_string(1900 + i % 1400) + ", " +
            std::to_string(1800 + i % 1300) + "\r\n";
  }
  return text + "100, END, -, -, -, 0, 0, 0, 0\r\n";
}

struct Rated {
  long catalog_loads = -1;
  std::vector<int> positions;
  std::string csv;
  std::string error;
};

Rated rate(const TempDir& dir, unsigned threads, const Filters& filters = {}) {
  ReportInput input;
  input.catalog = (dir.path() / "C.DAT").string();
  input.lvl = (dir.path() / "DEFAULT.LVL").string();
  input.dft = (dir.path() / "DEFAULT.DFT").string();
  Rated run;
  try {
    CatalogInput reader(input);
    const CsvTable table(reader.frame().figures);
    run.catalog_loads = rate_catalog(reader, filters, &table, threads, [&](RatedLoads& rated) {
      for (const Load& load : rated.loads) run.positions.push_back(load.position);
      run.csv += rated.csv;
    });
  } catch (const DataError& error) {
    run.error = error.what();
  }
  return run;
}

// Whatever the threads, the loads come in catalog order with the same rows as one
// thread gives them.
TEST(RateCatalog, SameLoadsInCatalogOrderOnAnyNumberOfThreads) {
  TempDir dir;
  testing::write_working_files(dir);
  dir.write("C.DAT", catalog(1000));
  Filters soft;
  soft.name = "soft";
  for (const Filters& filters : {Filters{}, soft}) {
    const Rated one = rate(dir, 0, filters);
    ASSERT_EQ(one.error, "");
    EXPECT_EQ(one.catalog_loads, 1000);
    EXPECT_EQ(one.positions.size(), filters.any() ? 333u : 1000u);
    EXPECT_TRUE(std::is_sorted(one.positions.begin(), one.positions.end()));
    // A row for each load and range: the threads are compared with rows, not with nothing.
    EXPECT_EQ(static_cast<std::size_t>(std::count(one.csv.begin(), one.csv.end(), '\n')),
              3 * one.positions.size());
    for (unsigned threads : {1u, 3u, 7u}) {
      const Rated many = rate(dir, threads, filters);
      EXPECT_EQ(many.error, "") << threads;
      EXPECT_EQ(many.catalog_loads, one.catalog_loads) << threads;
      EXPECT_EQ(many.positions, one.positions) << threads;
      EXPECT_TRUE(many.csv == one.csv) << threads << " threads: other rows";
    }
  }
}

// A record whose figures cannot be worked out, and a later one that cannot be read: the
// first in the catalog is the one reported, after every load before it.
TEST(RateCatalog, TheFirstBadRecordIsReportedAfterTheLoadsBeforeIt) {
  struct Case {
    std::map<int, std::string> bad;
    std::string error;
    std::size_t before;
  };
  const std::string overflow = ".308, HOT, 2, 2, PSP, 150, 1e30, 2000, 1900\r\n";
  const std::string broken = ".308, BROKEN, 2, 2, PSP, 150, 2x00, 2000, 1900\r\n";
  const Case cases[] = {
      {{{700, overflow}, {900, broken}},
       "record 700 (HOT): the figures cannot be worked out: a value beyond single precision "
       "(error 6)",
       699},
      {{{300, broken}, {700, overflow}},
       "record 300: the velocity at 0 yd '2x00' is not a number",
       299},
  };
  for (const Case& c : cases) {
    TempDir dir;
    testing::write_working_files(dir);
    dir.write("C.DAT", catalog(1000, c.bad));
    for (unsigned threads : {0u, 3u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      const Rated run = rate(dir, threads);
      EXPECT_EQ(run.error, (dir.path() / "C.DAT").string() + ": " + c.error);
      ASSERT_EQ(run.positions.size(), c.before);
      EXPECT_EQ(run.positions.back(), static_cast<int>(c.before));
    }
  }
}

}  // namespace
}  // namespace ggreport
