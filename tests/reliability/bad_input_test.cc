// Every file the programs read, damaged in the ways users damage files, run end to end:
// each row names the file, the damage, the answers typed, and the outcome the program
// must show (its message or error report and its exit status). Every run must end within
// seconds and leave every file as it was, except the *.LVL file that a complete menu (6)
// run writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/run_program.h"
#include "common/testing/scratch_nodes.h"
#include "files/text_file.h"
#include "gameguide/lvl_file.h"
#include "spcalc/spine/spine_fixtures.h"

namespace {

using common::testing::Device;
using common::testing::make_device_node;
using common::testing::run_program;
using common::testing::TempDir;

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;
constexpr int kSecondsAllowed = 10;

// Sixteen reference cartridges (the rows ogwtab prints with its defaults) and the end record.
const char kCheckFile[] =
    "0.2240, OGW 1A, 1A, 1.5, OPTIMUM GAME WEIGHT, 58.1, 536, .78\r\n"
    "0.2240, OGW 1B, 1B, 1.5, OPTIMUM GAME WEIGHT, 58.1, 676, 1.56\r\n"
    "0.2240, OGW 1C, 1C, 1.5, OPTIMUM GAME WEIGHT, 58.1, 852, 3.125\r\n"
    "0.2240, OGW 1D, 1D, 1.5, OPTIMUM GAME WEIGHT, 58.1, 1073, 6.25\r\n"
    "0.2240, OGW 1E, 1E, 1.5, OPTIMUM GAME WEIGHT, 58.1, 1352, 12.5\r\n"
    "0.2240, OGW 1F, 1F, 1.5, OPTIMUM GAME WEIGHT, 58.1, 1703, 25\r\n"
    "0.2240, OGW 1G, 1G, 1.5, OPTIMUM GAME WEIGHT, 58.1, 2146, 50\r\n"
    "0.2429, OGW 2L, 2L, 1.5, OPTIMUM GAME WEIGHT, 74.0, 2300, 100\r\n"
    "0.2726, OGW 2, 2, 1.5, OPTIMUM GAME WEIGHT, 104.7, 2300, 200\r\n"
    "0.3060, OGW 2M, 2M, 1.5, OPTIMUM GAME WEIGHT, 148.0, 2300, 400\r\n"
    "0.3435, OGW 3, 3, 1.5, OPTIMUM GAME WEIGHT, 209.4, 2300, 800\r\n"
    "0.3855, OGW 3D, 3D, 1.5, OPTIMUM GAME WEIGHT, 296.1, 2300, 1600\r\n"
    "0.4327, OGW 4, 4, 1.5, OPTIMUM GAME WEIGHT, 418.7, 2300, 3200\r\n"
    "0.4857, OGW 4M, 4M, 1.5, OPTIMUM GAME WEIGHT, 592.2, 2300, 6400\r\n"
    "0.5452, OGW 4H, 4H, 1.5, OPTIMUM GAME WEIGHT, 837.5, 2300, 12800\r\n"
    "0.6120, OGW 5, 5, 1.5, OPTIMUM GAME WEIGHT, 1184.4, 2300, 25600\r\n"
    "100, END, , , , 0, 0, 0\r\n";

const char kTwoRecordCatalog[] =
    "3, 0, 100, 200\r\n"
    ".308, 308 WIN, 2, 2, PSP, 150, 2820, 2533, 2263\r\n"
    ".375, 375 H&H, 3, 2, SP, 300, 2530, 2300, 2100\r\n"
    "100, END, 0, 0, 0, 0, 0, 0, 0\r\n";

const char kDiameters[] = "3\r\n.308\r\n.375\r\n.458\r\n";

// The files a program finds in its folder.
enum class Kind { settings, catalog, limits, check, diameters };

std::string file_name(Kind kind) {
  switch (kind) {
    case Kind::settings:
      return "DEFAULT.DFT";
    case Kind::catalog:
      return "RIFLE.DAT";
    case Kind::limits:
      return "DEFAULT.LVL";
    case Kind::check:
      return "DEFAULT.CHK";
    case Kind::diameters:
      return "PROBUL.DTA";
  }
  return "";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string all_replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The text up to the end of its n-th line.
std::string first_lines(const std::string& text, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

std::string with_ctrl_z_after_line(const std::string& text, int n) {
  std::string first = first_lines(text, n);
  return first + "\x1a" + text.substr(first.size());
}

// Bytes 0 to 255 in order: a line feed and a CR among them, and the file ends at the
// Ctrl-Z (26).
std::string binary_bytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// What the run must show: its exit status, texts that must all be in the output and
// texts that must not be.
struct Outcome {
  int status;
  std::vector<std::string> texts;
  std::vector<std::string> absent = {};
};

Outcome ended_by(int error) {
  std::string number = std::to_string(error);
  return {1, {"UNEXPECTED ERROR, ENDING PROGRAM\nERROR # " + number + " \n"}};
}

// The batch programs' report of an error no handler takes.
Outcome unhandled(int error) { return {1, {"Error " + std::to_string(error) + "\n"}}; }

// What stands at the file's name: a regular file with the row's content, or (with no
// content) a FIFO nobody writes to, or a link to an endless device (made in a scratch folder).
enum class Node { regular, fifo, zero_device };

struct Row {
  const char* name;
  Kind kind;
  std::function<std::string()> content;  // nullptr: the file is missing
  std::string input;
  Outcome outcome;
  int rows_written = 0;  // a menu (6) run that ends at the end record replaces DEFAULT.LVL
  Node node = Node::regular;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The answers that reach each file.
const std::string kStartAndEnd = "8\n";
const std::string kBrowseFirst = "1\n1\n\nq\n8\n";  // menu (1), RIFLE, first record, Q, (8)
const std::string kBrowseAll = "1\n1\n\n\n\n8\n";   // both records, then the end record
const std::string kWriteLimits = "6\ny\ny\n8\n";    // menu (6): write DEFAULT.LVL
const std::string kNoRepeat = "n\n";

const Outcome kMenuAgain{0, {" ENTER CHOISE  [ 1 ] ? 8\n"}};
const Outcome kNotFound{0, {"\nFILE NOT FOUND\n", " ENTER CHOISE  [ 1 ] ? 8\n"}};
const Outcome kFirstShown{0, {"150 GRAIN, .308 INCH", "? q\n"}};
const Outcome kBothShown{0, {"150 GRAIN, .308 INCH", "300 GRAIN, .375 INCH"}};
const Outcome kTableShown{0,
                          {"PROPROTIONAL BULLET WEIGHT AND SECTIONAL DENSITY\n.308", "\n.375",
                           "\n.458", "DO AGAIN (Y/n) ? n\n"}};

// Lines of 10 MB, made only when a row writes its file.
std::string ten_mb_blanks() { return std::string(kTenMegabytes, ' '); }
std::string ten_mb_name() { return std::string(kTenMegabytes, 'N'); }

std::string settings() { return spcalc::testing::kDefaultDft; }
std::string catalog() { return kTwoRecordCatalog; }
std::string limits() { return spcalc::testing::limit_file_fixture(); }
std::string check_file() { return kCheckFile; }
std::string diameters() { return kDiameters; }

std::vector<Row> matrix() {
  const std::string blanks(200, ' ');
  return {
      // DEFAULT.DFT, read at start-up.
      {"settings_missing", Kind::settings, nullptr, kStartAndEnd, kNotFound},
      {"settings_fifo", Kind::settings, nullptr, kStartAndEnd, kNotFound, 0, Node::fifo},
      {"settings_dev_zero", Kind::settings, nullptr, kStartAndEnd, kNotFound, 0, Node::zero_device},
      {"settings_empty", Kind::settings, [] { return ""; }, kStartAndEnd, ended_by(62)},
      {"settings_blanks", Kind::settings, [=] { return blanks; }, kStartAndEnd, ended_by(62)},
      // The third item is 0, and so is the wet-pack ratio it is divided by (0/0).
      {"settings_binary", Kind::settings, binary_bytes, kStartAndEnd, ended_by(11)},
      {"settings_too_few_items", Kind::settings,
       [] { return replaced(settings(), ", 12800, 25600", ", 12800"); }, kStartAndEnd,
       ended_by(62)},
      {"settings_unterminated_quote",
       Kind::settings,
       [] { return replaced(settings(), "1, 0.5", "\"1, 0.5"); },
       kStartAndEnd,
       {0, {", GELL MUL= 0 , MIN=-1 , LIMIT= Y\n"}}},
      // An item keeps its first 4096 bytes, here all zeros: the gel multiplier reads as 0.
      {"settings_10mb_line",
       Kind::settings,
       [] { return std::string(kTenMegabytes, '0') + settings(); },
       kStartAndEnd,
       {0, {", GELL MUL= 0 , MIN=-1 , LIMIT= Y\n"}}},
      {"settings_cr_only",
       Kind::settings,
       [] { return all_replaced(settings(), "\r\n", "\r"); },
       kStartAndEnd,
       {0, {", GELL MUL= 1 , MIN=-1 , LIMIT= Y\n"}}},
      {"settings_lf_only",
       Kind::settings,
       [] { return all_replaced(settings(), "\r\n", "\n"); },
       kStartAndEnd,
       {0, {", GELL MUL= 1 , MIN=-1 , LIMIT= Y\n"}}},
      {"settings_cr_lf",
       Kind::settings,
       settings,
       kStartAndEnd,
       {0, {", GELL MUL= 1 , MIN=-1 , LIMIT= Y\n"}}},
      {"settings_ctrl_z_middle", Kind::settings,
       [] { return with_ctrl_z_after_line(settings(), 2); }, kStartAndEnd, ended_by(62)},
      {"settings_1e999", Kind::settings,
       [] { return replaced(settings(), "5.5, 40", "1e999, 40"); }, kStartAndEnd, ended_by(6)},
      {"settings_minus_1e999", Kind::settings,
       [] { return replaced(settings(), "1.574", "-1e999"); }, kStartAndEnd, ended_by(6)},
      // A gel multiplier that is no number reads as 0.
      {"settings_nan_multiplier",
       Kind::settings,
       [] { return replaced(settings(), "1, 0.5", "nan, 0.5"); },
       kStartAndEnd,
       {0, {", GELL MUL= 0 , MIN=-1 , LIMIT= Y\n"}}},
      // A wet-pack ratio that is no number reads as 0, and the gel limits divide by it.
      {"settings_nan_ratio", Kind::settings,
       [] { return replaced(settings(), "1, 0.5", "1, nan"); }, kStartAndEnd, ended_by(11)},

      // RIFLE.DAT, opened by menu (1).
      {"catalog_missing", Kind::catalog, nullptr, "1\n1\n8\n", kNotFound},
      {"catalog_fifo", Kind::catalog, nullptr, "1\n1\n8\n", kNotFound, 0, Node::fifo},
      {"catalog_dev_zero", Kind::catalog, nullptr, "1\n1\n8\n", kNotFound, 0, Node::zero_device},
      {"catalog_empty", Kind::catalog, [] { return ""; }, kBrowseFirst, ended_by(62)},
      {"catalog_blanks", Kind::catalog, [=] { return blanks; }, kBrowseFirst, ended_by(62)},
      {"catalog_binary", Kind::catalog, binary_bytes, kBrowseFirst, ended_by(62)},
      {"catalog_missing_end_record", Kind::catalog, [] { return first_lines(catalog(), 3); },
       kBrowseAll, ended_by(62)},
      {"catalog_too_few_items", Kind::catalog,
       [] { return replaced(first_lines(catalog(), 2), ", 2533, 2263", ""); }, kBrowseFirst,
       ended_by(62)},
      {"catalog_header_of_12_ranges", Kind::catalog,
       [] {
         return replaced(catalog(), "3, 0, 100, 200", "12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11");
       },
       kBrowseFirst, ended_by(9)},
      {"catalog_unterminated_quote", Kind::catalog,
       [] { return replaced(catalog(), "308 WIN", "\"308 WIN"); }, kBrowseFirst, ended_by(62)},
      {"catalog_10mb_name",
       Kind::catalog,
       [] { return replaced(catalog(), "375 H&H", ten_mb_name()); },
       kBrowseAll,
       // The name keeps its first 4096 bytes: 51 lines of 80 and 16 more.
       {0, {"150 GRAIN, .308 INCH", "\n" + std::string(16, 'N') + ", SP, 300 GRAIN, .375 INCH"}}},
      {"catalog_10mb_of_blanks", Kind::catalog,
       [] { return replaced(catalog(), ".375,", ten_mb_blanks() + ".375,"); }, kBrowseAll,
       kBothShown},
      {"catalog_cr_only", Kind::catalog, [] { return all_replaced(catalog(), "\r\n", "\r"); },
       kBrowseAll, kBothShown},
      {"catalog_lf_only", Kind::catalog, [] { return all_replaced(catalog(), "\r\n", "\n"); },
       kBrowseAll, kBothShown},
      {"catalog_cr_lf", Kind::catalog, catalog, kBrowseAll, kBothShown},
      {"catalog_ctrl_z_middle", Kind::catalog, [] { return with_ctrl_z_after_line(catalog(), 2); },
       kBrowseAll, ended_by(62)},
      {"catalog_1e999", Kind::catalog, [] { return replaced(catalog(), "2533", "1e999"); },
       kBrowseFirst, ended_by(6)},
      {"catalog_minus_1e999", Kind::catalog, [] { return replaced(catalog(), "150", "-1e999"); },
       kBrowseFirst, ended_by(6)},
      // A diameter that is no number reads as 0: below the minimum of 0.1, so skipped.
      {"catalog_nan_diameter",
       Kind::catalog,
       [] { return replaced(catalog(), ".308", "nan"); },
       "1\n1\n\n\n8\n",
       {0, {"300 GRAIN, .375 INCH"}, {"150 GRAIN"}}},

      // DEFAULT.LVL, loaded by menu (1).
      {"limits_missing", Kind::limits, nullptr, "1\n8\n", kNotFound},
      {"limits_fifo", Kind::limits, nullptr, "1\n8\n", kNotFound, 0, Node::fifo},
      {"limits_dev_zero", Kind::limits, nullptr, "1\n8\n", kNotFound, 0, Node::zero_device},
      {"limits_empty", Kind::limits, [] { return ""; }, kBrowseFirst, ended_by(62)},
      {"limits_blanks", Kind::limits, [=] { return blanks; }, kBrowseFirst, ended_by(62)},
      {"limits_binary", Kind::limits, binary_bytes, kBrowseFirst, ended_by(62)},
      {"limits_fifteen_rows", Kind::limits, [] { return first_lines(limits(), 16); }, kBrowseFirst,
       ended_by(62)},
      {"limits_too_few_items", Kind::limits,
       [] { return replaced(limits(), ",  160.26,  160.27\r\n", "\r\n"); }, kBrowseFirst,
       ended_by(62)},
      // A comma before the line end leaves an empty item, which reads as 0.
      {"limits_empty_last_item", Kind::limits,
       [] { return replaced(limits(), "  160.27\r\n", "\r\n"); }, kBrowseFirst, kFirstShown},
      {"limits_unterminated_quote", Kind::limits,
       [] { return replaced(limits(), "    TLR,", "\"   TLR,"); }, kBrowseFirst, ended_by(62)},
      {"limits_10mb_line", Kind::limits,
       [] { return replaced(limits(), "    KRP\r\n", "    KRP" + ten_mb_blanks() + "\r\n"); },
       kBrowseFirst, kFirstShown},
      {"limits_cr_only", Kind::limits, [] { return all_replaced(limits(), "\r\n", "\r"); },
       kBrowseFirst, kFirstShown},
      {"limits_lf_only", Kind::limits, [] { return all_replaced(limits(), "\r\n", "\n"); },
       kBrowseFirst, kFirstShown},
      {"limits_cr_lf", Kind::limits, limits, kBrowseFirst, kFirstShown},
      {"limits_ctrl_z_middle", Kind::limits, [] { return with_ctrl_z_after_line(limits(), 9); },
       kBrowseFirst, ended_by(62)},
      {"limits_1e999", Kind::limits, [] { return replaced(limits(), "  50.13", "  1e999"); },
       kBrowseFirst, ended_by(6)},
      {"limits_minus_1e999", Kind::limits, [] { return replaced(limits(), "  10.00", "-1e999"); },
       kBrowseFirst, ended_by(6)},
      {"limits_nan", Kind::limits, [] { return replaced(limits(), "  10.00", "  nan"); },
       kBrowseFirst, kFirstShown},

      // DEFAULT.CHK, read by menu (6) while it writes DEFAULT.LVL.
      {"check_missing", Kind::check, nullptr, kWriteLimits, kNotFound},
      {"check_fifo", Kind::check, nullptr, kWriteLimits, kNotFound, 0, Node::fifo},
      {"check_dev_zero", Kind::check, nullptr, kWriteLimits, kNotFound, 0, Node::zero_device},
      {"check_empty", Kind::check, [] { return ""; }, kWriteLimits, ended_by(62)},
      {"check_blanks", Kind::check, [=] { return blanks; }, kWriteLimits, ended_by(62)},
      {"check_binary", Kind::check, binary_bytes, kWriteLimits, ended_by(62)},
      {"check_missing_end_record", Kind::check, [] { return first_lines(check_file(), 16); },
       kWriteLimits, ended_by(62)},
      {"check_too_few_items", Kind::check,
       [] { return replaced(first_lines(check_file(), 16), ", 2300, 25600", ""); }, kWriteLimits,
       ended_by(62)},
      {"check_unterminated_quote", Kind::check,
       [] { return replaced(check_file(), "OGW 2L", "\"OGW 2L"); }, kWriteLimits, ended_by(62)},
      {"check_10mb_name", Kind::check,
       [] { return replaced(check_file(), "OGW 2L", ten_mb_name()); }, kWriteLimits, kMenuAgain,
       16},
      {"check_cr_only", Kind::check, [] { return all_replaced(check_file(), "\r\n", "\r"); },
       kWriteLimits, kMenuAgain, 16},
      {"check_lf_only", Kind::check, [] { return all_replaced(check_file(), "\r\n", "\n"); },
       kWriteLimits, kMenuAgain, 16},
      {"check_cr_lf", Kind::check, check_file, kWriteLimits, kMenuAgain, 16},
      {"check_ctrl_z_middle", Kind::check, [] { return with_ctrl_z_after_line(check_file(), 8); },
       kWriteLimits, ended_by(62)},
      {"check_1e999", Kind::check, [] { return replaced(check_file(), "1352", "1e999"); },
       kWriteLimits, ended_by(6)},
      {"check_minus_1e999", Kind::check, [] { return replaced(check_file(), "296.1", "-1e999"); },
       kWriteLimits, ended_by(6)},
      // A diameter that is no number reads as 0, below 0.1: that record gives no row.
      {"check_nan_diameter", Kind::check,
       [] { return "nan, NAN, 1A, 1.5, X, 58.1, 536, .78\r\n" + check_file(); }, kWriteLimits,
       kMenuAgain, 16},
      // Fifteen rows would not load again: the old file is kept.
      {"check_fifteen_records",
       Kind::check,
       [] { return replaced(check_file(), "0.2429", "nan"); },
       kWriteLimits,
       {0,
        {"\n FEWER THAN 16 ROWS FROM THE *.CHK FILE, THE OLD *.LVL FILE IS KEPT\n",
         " ENTER CHOISE  [ 1 ] ? 8\n"}}},

      // PROBUL.DTA, read by probul before it prints anything.
      {"diameters_missing", Kind::diameters, nullptr, kNoRepeat, unhandled(53)},
      {"diameters_fifo", Kind::diameters, nullptr, kNoRepeat, unhandled(53), 0, Node::fifo},
      {"diameters_dev_zero", Kind::diameters, nullptr, kNoRepeat, unhandled(53), 0,
       Node::zero_device},
      {"diameters_empty", Kind::diameters, [] { return ""; }, kNoRepeat, unhandled(62)},
      {"diameters_blanks", Kind::diameters, [=] { return blanks; }, kNoRepeat, unhandled(62)},
      {"diameters_binary",
       Kind::diameters,
       binary_bytes,
       kNoRepeat,
       {1, {"PROBUL.DTA: THE COUNT \""}}},
      {"diameters_missing_end", Kind::diameters,
       [] { return replaced(diameters(), "3\r\n", "4\r\n"); }, kNoRepeat, unhandled(62)},
      {"diameters_too_few_items", Kind::diameters, [] { return first_lines(diameters(), 2); },
       kNoRepeat, unhandled(62)},
      {"diameters_unterminated_quote",
       Kind::diameters,
       [] { return replaced(diameters(), ".375", "\".375"); },
       kNoRepeat,
       {1, {"PROBUL.DTA: FIELD 3 \"\".375\" IS NOT A NUMBER\n"}}},
      {"diameters_10mb_line", Kind::diameters,
       [] { return replaced(diameters(), ".375\r\n", ".375" + ten_mb_blanks() + "\r\n"); },
       kNoRepeat, kTableShown},
      {"diameters_cr_only", Kind::diameters, [] { return all_replaced(diameters(), "\r\n", "\r"); },
       kNoRepeat, kTableShown},
      {"diameters_lf_only", Kind::diameters, [] { return all_replaced(diameters(), "\r\n", "\n"); },
       kNoRepeat, kTableShown},
      {"diameters_cr_lf", Kind::diameters, diameters, kNoRepeat, kTableShown},
      {"diameters_ctrl_z_middle", Kind::diameters,
       [] { return with_ctrl_z_after_line(diameters(), 2); }, kNoRepeat, unhandled(62)},
      {"diameters_1e999", Kind::diameters, [] { return replaced(diameters(), ".375", "1e999"); },
       kNoRepeat, unhandled(6)},
      {"diameters_minus_1e999", Kind::diameters,
       [] { return replaced(diameters(), ".375", "-1e999"); }, kNoRepeat, unhandled(6)},
      {"diameters_nan",
       Kind::diameters,
       [] { return replaced(diameters(), ".375", "nan"); },
       kNoRepeat,
       {1, {"PROBUL.DTA: FIELD 3 \"nan\" IS NOT A NUMBER\n"}}},
  };
}

std::map<std::string, std::string> files_in(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) {
      // A FIFO or a link to a device: that it is still there is what counts.
      files[entry.path().filename().string()] = entry.is_fifo() ? "<fifo>" : "<other>";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[entry.path().filename().string()] = bytes.str();
  }
  return files;
}

// Reads a *.LVL file the way the calculator loads it; false when it does not load.
bool limit_file_loads(const std::string& text) {
  std::stringbuf buffer(text, std::ios::in);
  files::ItemReader reader(&buffer);
  gameguide::GameGuide guide;
  try {
    gameguide::lvl_read(reader, guide);
  } catch (const common::ProgramError&) {
    return false;
  }
  return true;
}

class BadInputTest : public ::testing::TestWithParam<Row> {};

TEST_P(BadInputTest, EndsAsTheRowSays) {
  const Row& row = GetParam();
  TempDir dir;
  const std::string program = row.kind == Kind::diameters ? "probul" : "spcalc";
  if (program == "spcalc") {
    dir.write("DEFAULT.DFT", settings());
    dir.write("DEFAULT.LVL", limits());
    dir.write("RIFLE.DAT", catalog());
    dir.write("DEFAULT.CHK", check_file());
  }
  const std::string name = file_name(row.kind);
  std::filesystem::remove(dir.path() / name);
  if (row.content) dir.write(name, row.content());
  if (row.node == Node::fifo) {
    ASSERT_EQ(mkfifo((dir.path() / name).c_str(), 0600), 0);
  }
  // The endless device is made in a scratch folder of its own, and linked to.
  TempDir devices;
  if (row.node == Node::zero_device) {
    std::string why;
    const auto zero = make_device_node(devices.path(), "zero", Device::zero, why);
    if (!zero) GTEST_SKIP() << why;
    std::filesystem::create_symlink(*zero, dir.path() / name);
  }
  const auto before = files_in(dir.path());

  const auto start = std::chrono::steady_clock::now();
  const auto result = run_program(program, dir.path(), row.input, {}, 3 * kSecondsAllowed);
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_LT(seconds, kSecondsAllowed);
  EXPECT_EQ(result.status, row.outcome.status) << result.output.substr(0, 4000) << result.errors;
  for (const std::string& text : row.outcome.texts) {
    EXPECT_NE(result.output.find(text), std::string::npos)
        << "missing: " << text << "\nin: "
        << result.output.substr(result.output.size() > 3000 ? result.output.size() - 3000 : 0);
  }
  for (const std::string& text : row.outcome.absent)
    EXPECT_EQ(result.output.find(text), std::string::npos) << "shown: " << text;
  // A file that cannot be opened is named on standard error, with its folder and where
  // the shipped copies are, one line each time it is tried; nothing else is said there.
  const bool unopened = !row.content || row.node != Node::regular;
  const std::string note =
      program + ": " + name + ": cannot be opened in " + dir.path().string() + " (";
  std::size_t notes = 0;
  for (const std::string& line : common::testing::split_lines(result.errors)) {
    EXPECT_EQ(line.rfind(note, 0), 0u) << line;
    EXPECT_NE(line.find("the shipped data files are in"), std::string::npos) << line;
    ++notes;
  }
  EXPECT_EQ(notes > 0, unopened) << result.errors;

  auto after = files_in(dir.path());
  if (row.rows_written > 0) {
    const std::string& written = after["DEFAULT.LVL"];
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1 + row.rows_written);
    EXPECT_TRUE(limit_file_loads(written));
    after["DEFAULT.LVL"] = before.at("DEFAULT.LVL");
  }
  EXPECT_TRUE(after == before) << "a file was changed, added or removed";
}

INSTANTIATE_TEST_SUITE_P(Files, BadInputTest, ::testing::ValuesIn(matrix()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

namespace {

// The report's inputs: a FIFO nobody writes to, or a link to an endless device, as the
// catalog, the *.LVL or the DEFAULT.DFT file is a file that cannot be read; the run ends at
// once and leaves the name as it was.
TEST(ReportInputs, OnlyRegularFilesAreRead) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Node node;
  };
  const Case cases[] = {
      {"IN.DAT", {"--csv", "out.csv", "IN.DAT"}, Node::fifo},
      {"IN.DAT", {"--csv", "out.csv", "IN.DAT"}, Node::zero_device},
      {"IN.LVL", {"--csv", "out.csv", "--lvl", "IN.LVL", "RIFLE.DAT"}, Node::fifo},
      {"IN.LVL", {"--csv", "out.csv", "--lvl", "IN.LVL", "RIFLE.DAT"}, Node::zero_device},
      {"IN.DFT", {"--csv", "out.csv", "--dft", "IN.DFT", "RIFLE.DAT"}, Node::fifo},
      {"IN.DFT", {"--csv", "out.csv", "--dft", "IN.DFT", "RIFLE.DAT"}, Node::zero_device},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("DEFAULT.DFT", settings());
    dir.write("DEFAULT.LVL", limits());
    dir.write("RIFLE.DAT", catalog());
    const std::filesystem::path path = dir.path() / c.name;
    TempDir devices;
    if (c.node == Node::fifo) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      std::string why;
      const auto zero = make_device_node(devices.path(), "zero", Device::zero, why);
      if (!zero) GTEST_SKIP() << why;
      std::filesystem::create_symlink(*zero, path);
    }
    const auto before = files_in(dir.path());
    const auto start = std::chrono::steady_clock::now();
    const auto result = run_program("ggreport", dir.path(), "", c.args, 3 * kSecondsAllowed);
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string kind = c.node == Node::fifo ? " (FIFO)" : " (endless device)";
    EXPECT_LT(seconds, kSecondsAllowed) << c.name << kind;
    EXPECT_EQ(result.status, 1) << c.name << kind << result.errors;
    EXPECT_EQ(result.errors, "ggreport: " + std::string(c.name) + ": cannot be read\n")
        << c.name << kind;
    EXPECT_TRUE(files_in(dir.path()) == before) << c.name << kind;
  }
}

}  // namespace
