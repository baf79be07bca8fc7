#ifndef REPORT_REPORT_FIXTURES_H_
#define REPORT_REPORT_FIXTURES_H_

// Fixture files and helpers shared by the report's tests.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/run_program.h"

namespace ggreport::testing {

/// A limit file as menu (6) writes it from the sixteen reference cartridges of the
/// optimum-game-weight generator at its defaults (bullet proportion 1.35, rifle, 2300 ft/s,
/// smallest diameter .224 inch).
inline std::string ogw_limit_file() {
  static const char* const kLines[] = {
      "    TLR,    TRN,    RSP,    MAT,    ARN,    ASS,    BEK,    BWS,    WOT,     OGW,    ACK,   "
      " WTR,    ASP,    BON,    PWD,    HWD,    GEL,    MOM,   MOMW,    IPS,    CPR,   RSPS,    "
      "HSP,    JOS,    SAB,    LT1,    LT2,    KRP",
      "  0.997,  5.261,  2.725,  4.520,  0.534,  1.460,  0.736,  1.374,  1.373,   0.780,  3.114,   "
      "43.5,  1.555,  0.835,  2.848,  2.239,   18.3,  0.138,  4.449,   31.1,  1.203,  1.227,  "
      "1.460,  1.300,  6.130,  1.373,  8.301,  0.030",
      "  1.257,  6.635,  3.436,  7.190,  0.850,  2.323,  0.928,  1.732,  2.184,   1.564,  3.928,   "
      "69.2,  2.474,  1.667,  4.034,  3.561,   23.0,  0.174,  5.611,   39.3,  1.517,  1.548,  "
      "2.323,  2.068,  9.750,  2.184,   13.2,  0.042",
      "  1.584,  8.362,  4.331,   11.4,  1.350,  3.690,  1.170,  2.183,  3.469,   3.132,  4.950,  "
      "109.9,  3.930,  3.117,  5.708,  5.657,   29.0,  0.220,  7.072,   49.5,  1.912,  1.951,  "
      "3.690,  3.284,   15.5,  3.469,   21.0,  0.059",
      "  1.995,   10.5,  5.454,   18.1,  2.141,  5.852,  1.473,  2.750,  5.503,   6.255,  6.234,  "
      "174.2,  6.234,  5.574,  8.067,  8.972,   36.5,  0.277,  8.906,   62.3,  2.409,  2.457,  "
      "5.852,  5.209,   24.6,  5.503,   33.3,  0.084",
      "  2.514,   13.3,  6.872,   28.8,  3.398,  9.291,  1.856,  3.465,  8.736,    12.5,  7.855,  "
      "276.6,  9.897,  9.689,   11.4,   14.2,   46.1,  0.349,   11.2,   78.6,  3.035,  3.096,  "
      "9.291,  8.270,   39.0,  8.736,   52.8,  0.119",
      "  3.166,   16.7,  8.657,   45.6,  5.392,   14.7,  2.338,  4.364,   13.9,    25.0,  9.894,  "
      "438.9,   15.7,   16.5,   16.1,   22.6,   58.0,  0.439,   14.1,   98.9,  3.823,  3.899,   "
      "14.7,   13.1,   61.9,   13.9,   83.8,  0.168",
      "  3.990,   21.1,   10.9,   72.5,  8.562,   23.4,  2.946,  5.500,   22.0,    50.0,   12.5,  "
      "696.9,   24.9,   27.6,   22.8,   35.9,   73.1,  0.554,   17.8,  124.7,  4.817,  4.914,   "
      "23.4,   20.8,   98.3,   22.0,  133.1,  0.237",
      "  5.906,   30.4,   17.5,  110.4,   13.6,   40.3,  4.357,  8.818,   37.8,    99.9,   17.0,  "
      "941.3,   33.6,   37.7,   27.4,   44.7,   84.9,  0.756,   24.3,  170.2,  7.732,  7.887,   "
      "40.3,   35.8,  155.7,   37.8,  211.1,  0.285",
      "  9.378,   46.7,   31.2,  165.5,   21.6,   71.8,  6.924,   15.7,   67.5,   200.1,   24.1, "
      "1185.6,   42.4,   47.6,   30.8,   50.2,   95.3,  1.069,   34.4,  240.8,   13.8,   14.1,   "
      "71.8,   63.9,  247.5,   67.5,  335.2,  0.320",
      "   14.9,   71.5,   55.6,  247.8,   34.2,  127.8,   11.0,   28.0,  120.1,   399.8,   34.0, "
      "1493.9,   53.4,   59.9,   34.6,   56.3,  106.9,  1.511,   48.6,  340.4,   24.5,   25.0,  "
      "127.8,  113.8,  392.5,  120.1,  531.9,  0.360",
      "   23.6,  109.7,   99.1,  371.5,   54.4,  227.9,   17.4,   49.9,  214.2,   800.3,   48.2, "
      "1882.5,   67.3,   75.5,   38.8,   63.2,  120.1,  2.138,   68.8,  481.6,   43.8,   44.6,  "
      "227.9,  202.8,  623.5,  214.2,  844.7,  0.404",
      "   37.5,  168.2,  176.5,  556.5,   86.3,  405.9,   27.7,   89.0,  381.6,  1600.1,   68.1, "
      "2371.0,   84.8,   95.1,   43.6,   70.9,  134.8,  3.024,   97.3,  681.0,   77.9,   79.5,  "
      "405.9,  361.3,  989.8,  381.6, 1340.6,  0.453",
      "   59.5,  257.9,  314.4,  833.7,  136.9,  723.1,   44.0,  158.5,  679.7,  3199.5,   96.3, "
      "2987.2,  106.8,  119.8,   48.9,   79.6,  151.3,  4.276,  137.6,  963.0,  138.8,  141.6,  "
      "723.1,  643.6, 1570.9,  679.7, 2127.7,  0.509",
      "   94.5,  395.5,  560.3, 1249.3,  217.4, 1288.6,   69.8,  282.4, 1211.4,  6400.5,  136.2, "
      "3763.8,  134.6,  151.0,   54.9,   89.4,  169.8,  6.048,  194.6, 1362.1,  247.4,  252.4, "
      "1288.6, 1147.0, 2494.2, 1211.4, 3378.0,  0.571",
      "  150.0,  606.5,  998.3, 1871.8,  345.1, 2296.2,  110.8,  503.2, 2158.4, 12801.0,  192.6, "
      "4742.4,  169.6,  190.2,   61.6,  100.3,  190.6,  8.553,  275.2, 1926.3,  440.9,  449.7, "
      "2296.2, 2043.8, 3959.0, 2158.4, 5362.4,  0.641",
      "  238.2,  930.0, 1779.0, 2804.6,  547.8, 4091.8,  175.8,  896.6, 3845.7, 25601.9,  272.4, "
      "5975.8,  213.6,  239.6,   69.1,  112.6,  213.9,   12.1,  389.2, 2724.1,  785.6,  801.3, "
      "4091.8, 3642.0, 6283.7, 3845.7, 8512.8,  0.719",
  };
  std::string text;
  for (const char* line : kLines) text += std::string(line) + "\r\n";
  return text;
}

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

/// The shipped file of the source tree.
inline std::string shipped(const std::string& name) {
  std::ifstream in(common::testing::source_path("data/" + name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A directory with the shipped settings file and catalogs and the given limit file.
inline void write_working_files(const common::testing::TempDir& dir,
                                const std::string& limits = ogw_limit_file()) {
  for (const char* name : {"DEFAULT.DFT", "RIFLE.DAT", "PISTOL.DAT", "MUZZLE.DAT", "BRITISH.DAT"}) {
    dir.write(name, shipped(name));
  }
  dir.write("DEFAULT.LVL", limits);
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
