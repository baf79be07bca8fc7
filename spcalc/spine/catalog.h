#ifndef SPCALC_SPINE_CATALOG_H_
#define SPCALC_SPINE_CATALOG_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "spcalc/formulas/working.h"

namespace common {
class FileTable;
class ItemReader;
}  // namespace common

namespace spcalc {

/// The numbered files of the calculator: the catalog or *.CHK file being browsed (and
/// DEFAULT.DFT while it is read), the *.LVL file being loaded or written, and the
/// existence test of a chosen file name.
inline constexpr int kCatalogFile = 1;
inline constexpr int kSettingsFile = 1;
inline constexpr int kLimitFile = 2;
inline constexpr int kCheckFile = 3;

/// File 1 of the browser: a cartridge catalog (kinds 1 to 4) or a *.CHK file (kind 5)
/// read record by record. It remembers where each record read so far starts, so that
/// stepping back costs the same anywhere in the file.
class CatalogFile {
 public:
  CatalogFile(common::FileTable& files, Working& w) : files_(files), w_(w) {}

  /// Opens a catalog as file 1 and reads its header into the range list; a *.CHK file
  /// has no header and shows only range 0, which is set to 0 yd. Forgets the record
  /// positions of the file opened before.
  void open(int kind, const std::string& name);

  /// Reads the next record into the current cartridge: diameter, the four texts, weight,
  /// then one velocity per range (a *.CHK record: one velocity and the game weight).
  void read_record();

  /// Closes and reopens the file (the header is read again) and leaves it where reading
  /// and discarding `skip` records would have left it (none when skip is below 1).
  void rewind(int skip);

  /// Records read since the file was last opened or rewound, skipped ones included.
  int position() const { return position_; }

  /// A check of every number item as it is read, for a reader stricter than the
  /// calculator's (which takes each item as its leading number): the field the item fills
  /// ("number of ranges", "range", "diameter", "weight", "velocity", "game weight"), its
  /// range slot (-1 when it has none) and its text. A check stops reading by throwing.
  using NumberCheck =
      std::function<void(std::string_view field, int slot, const std::string& text)>;
  void set_number_check(NumberCheck check) { check_ = std::move(check); }

 private:
  void open_file();
  float read_number(common::ItemReader& in, std::string_view field, int slot = -1);

  common::FileTable& files_;
  Working& w_;
  int kind_ = 1;
  std::string name_;
  std::vector<std::uint64_t> record_starts_;  // [i]: offset of record i + 1
  int position_ = 0;
  NumberCheck check_;
};

}  // namespace spcalc

#endif  // SPCALC_SPINE_CATALOG_H_
