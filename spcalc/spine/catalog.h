#ifndef SPCALC_SPINE_CATALOG_H_
#define SPCALC_SPINE_CATALOG_H_

#include <string>

#include "files/catalog_file.h"
#include "files/catalog_reader.h"
#include "spcalc/screens/guide_names.h"

namespace spcalc {

/// The numbered files of the calculator: the catalog or *.CHK file being browsed (and
/// DEFAULT.DFT while it is read), the *.LVL file being loaded or written, and the
/// existence test of a chosen file name.
inline constexpr int kCatalogFile = 1;
inline constexpr int kSettingsFile = 1;
inline constexpr int kLimitFile = 2;
inline constexpr int kCheckFile = 3;

/// File 1 of the browser: a cartridge catalog (kinds 1 to 4) or a *.CHK file (kind 5)
/// read record by record by the catalog reader, each item copied into the current
/// cartridge and header. Stepping back costs the same anywhere in the file.
class CatalogFile {
 public:
  CatalogFile(files::FileTable& files, Working& w) : reader_(files, kCatalogFile), w_(w) {}

  /// Opens a catalog as file 1 and reads its header into the range list; a *.CHK file
  /// has no header and shows only range 0, which is set to 0 yd. Forgets the record
  /// positions of the file opened before. A file that cannot be opened leaves the ranges
  /// as they were; a header cut short by an error leaves the ranges it read.
  void open(int kind, const std::string& name);

  /// Reads the next record into the current cartridge: diameter, the four texts, weight,
  /// then one velocity per range (a *.CHK record: one velocity and the game weight).
  void read_record();

  /// Closes and reopens the file (the header is read again) and leaves it where reading
  /// and discarding `skip` records would have left it (none when skip is below 1). The
  /// ranges are kept or replaced as by open.
  void rewind(int skip);

  /// Records read since the file was last opened or rewound, skipped ones included.
  int position() const { return reader_.position(); }

 private:
  // Runs a step of the reader on copies of the cartridge and the header and copies back
  // what it read, also when the step raises an error part way.
  template <typename Step>
  void read_into_working(bool with_header, Step step);

  files::CatalogReader reader_;
  Working& w_;
  int kind_ = 1;
  files::CatalogHeader header_;
  files::CatalogRecord record_;
};

}  // namespace spcalc

#endif  // SPCALC_SPINE_CATALOG_H_
