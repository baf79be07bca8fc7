#ifndef TOOLS_SHIPPED_FIXTURE_H_
#define TOOLS_SHIPPED_FIXTURE_H_

// The shipped data files of data/, read the way the calculator reads them: catalogs and the
// *.CHK file record by record through the catalog reader, the *.LVL file through the
// calculator's limit file reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/testing/run_program.h"
#include "files/catalog_file.h"
#include "files/catalog_reader.h"
#include "files/text_file.h"
#include "gameguide/cartridge_record.h"
#include "gameguide/lvl_file.h"
#include "gameguide/working.h"
#include "tools/catalog_build.h"

namespace tools::testing {

/// The catalog kind of menu (1) that opens each catalog of kCatalogs: RIFLE.DAT 1,
/// PISTOL.DAT 2, MUZZLE.DAT 3, and BRITISH.DAT as the user catalog, 4; kind 5 is the *.CHK
/// file.
static_assert(kCatalogs[0].file == "RIFLE.DAT" && kCatalogs[1].file == "PISTOL.DAT" &&
              kCatalogs[2].file == "MUZZLE.DAT" && kCatalogs[3].file == "BRITISH.DAT");
inline int catalog_kind(const CatalogPlan& plan) {
  return static_cast<int>(&plan - kCatalogs.data()) + 1;
}
inline constexpr int kReferenceKind = 5;

inline constexpr int kReadFile = 1;  // the file number the fixture reads through

inline std::string shipped_path(const std::string& name) {
  return common::testing::source_path("data/" + name).string();
}

inline std::string shipped_bytes(const std::string& name) {
  std::ifstream in(shipped_path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

/// A shipped catalog or *.CHK file as the calculator reads it.
struct ReadFile {
  std::vector<float> ranges;                  // the header (a *.CHK file: none)
  std::string header_bytes;                   // the bytes the header was read from
  std::vector<gameguide::Cartridge> records;  // every record before the end record
  std::vector<std::string> record_lines;      // the bytes each record was read from
  std::string after_end;                      // what follows the end record
};

/// Reads a shipped file of a catalog kind to its end record. An error of the reader (a
/// file that ends without its end record raises error 62) fails the test.
inline ReadFile read_shipped(const std::string& name, int kind) {
  ReadFile file;
  const std::string bytes = shipped_bytes(name);
  EXPECT_FALSE(bytes.empty()) << name;
  files::FileTable table;
  files::CatalogReader reader(table, kReadFile);
  files::CatalogHeader header;
  files::CatalogRecord record;
  try {
    reader.open(
        kind == kReferenceKind ? files::CatalogKind::reference : files::CatalogKind::catalog,
        shipped_path(name), header);
    file.ranges = header.ranges;
    files::ItemReader& in = reader.items();
    file.header_bytes = bytes.substr(0, in.offset());
    for (;;) {
      std::uint64_t start = in.offset();
      reader.read_record(record);
      std::string line = bytes.substr(start, in.offset() - start);
      if (files::is_end_record(record)) break;
      gameguide::Cartridge& c = file.records.emplace_back();
      gameguide::copy_record(record, c);
      file.record_lines.push_back(line);
    }
    file.after_end = bytes.substr(in.offset());
  } catch (const common::ProgramError& e) {
    ADD_FAILURE() << name << ": error " << e.number() << " after " << file.records.size()
                  << " records";
  }
  return file;
}

/// The shipped DEFAULT.LVL loaded into the limit tables; `after` gets what follows the
/// sixteenth row.
inline gameguide::GameGuide read_shipped_lvl(std::string* after = nullptr) {
  gameguide::GameGuide guide;
  files::FileTable table;
  try {
    table.open_read(kReadFile, shipped_path("DEFAULT.LVL"));
    files::ItemReader& in = table.reader(kReadFile);
    gameguide::lvl_read(in, guide);
    if (after) *after = shipped_bytes("DEFAULT.LVL").substr(in.offset());
  } catch (const common::ProgramError& e) {
    ADD_FAILURE() << "DEFAULT.LVL: error " << e.number();
  }
  return guide;
}

}  // namespace tools::testing

#endif  // TOOLS_SHIPPED_FIXTURE_H_
