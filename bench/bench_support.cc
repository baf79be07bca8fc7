/*
 * Builds the benchmarks' inputs from the files under data/. RIFLE.DAT is read in two ways: as raw
 * lines, which write_catalog repeats to reach the asked length, and through spcalc::CatalogFile,
 * whose parsed records serve rifle_records and loaded_working. The shared inputs are built on
 * first call and kept in function-local statics, so that first call carries the whole cost of
 * reading or writing.
 */
#include "bench/bench_support.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/testing/run_program.h"
#include "files/text_file.h"
#include "gameguide/lvl_file.h"
#include "gameguide/settings_file.h"
#include "spcalc/spine/catalog.h"

namespace bench {

namespace {

namespace fs = std::filesystem;
using common::testing::source_path;

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << file << '\n';
    std::exit(1);
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The lines of a catalog without their line ends.
struct CatalogLines {
  std::string header;
  std::vector<std::string> records;
  std::string end;
};

// The first non-empty line is taken as the header whatever it holds. A line starting "100," is the
// end record, kept apart because repeating it among the records would end the catalog early.
CatalogLines catalog_lines(const std::string& text) {
  CatalogLines lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // read_file opens in binary, so the CR of a CRLF end can still be here; write_catalog adds its
    // own.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (lines.header.empty()) {
      lines.header = line;
    } else if (line.rfind("100,", 0) == 0) {
      lines.end = line;
    } else {
      lines.records.push_back(line);
    }
  }
  return lines;
}

const common::testing::TempDir& folder() {
  static const common::testing::TempDir dir;
  return dir;
}

// The catalog header and records of data/RIFLE.DAT as the calculator reads them.
struct RifleCatalog {
  gameguide::CatalogHeader header;
  std::vector<gameguide::Cartridge> records;
};

const RifleCatalog& rifle_catalog() {
  static const RifleCatalog catalog = [] {
    RifleCatalog read;
    files::FileTable files;
    gameguide::Working w;
    spcalc::CatalogFile file(files, w);
    file.open(1, source_path("data/RIFLE.DAT").string());
    // The test follows each read, so the end record, with dia 100, stops the loop without being
    // kept.
    for (file.read_record(); w.cartridge.dia != 100; file.read_record())
      read.records.push_back(w.cartridge);
    read.header = w.header;
    return read;
  }();
  return catalog;
}

}  // namespace

void write_catalog(const fs::path& file, int records) {
  const CatalogLines lines = catalog_lines(read_file(source_path("data/RIFLE.DAT")));
  std::ofstream out(file, std::ios::binary);
  out << lines.header << "\r\n";
  // With 3 source records, i = 0 to 4 writes records 0, 1, 2, 0, 1.
  for (int i = 0; i < records; ++i) out << lines.records[i % lines.records.size()] << "\r\n";
  out << lines.end << "\r\n";
}

const fs::path& large_catalog() {
  static const fs::path file = [] {
    fs::path name = folder().path() / "LARGE.DAT";
    write_catalog(name, kCatalogRecords);
    return name;
  }();
  return file;
}

const std::vector<gameguide::Cartridge>& rifle_records() { return rifle_catalog().records; }

const gameguide::Working& loaded_working() {
  static const gameguide::Working working = [] {
    gameguide::Working w;
    files::FileTable files;
    files.open_read(spcalc::kSettingsFile, source_path("data/DEFAULT.DFT").string());
    gameguide::dft_read(files.reader(spcalc::kSettingsFile), w.settings, w.guide);
    files.close(spcalc::kSettingsFile);
    files.open_read(spcalc::kLimitFile, source_path("data/DEFAULT.LVL").string());
    gameguide::lvl_read(files.reader(spcalc::kLimitFile), w.guide);
    files.close(spcalc::kLimitFile);
    // rifle_catalog read into a Working of its own, so its header and first record are copied in
    // here; front() needs at least one record.
    w.header = rifle_catalog().header;
    w.cartridge = rifle_catalog().records.front();
    return w;
  }();
  return working;
}

}  // namespace bench
