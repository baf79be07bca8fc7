#ifndef FILES_CATALOG_READER_H_
#define FILES_CATALOG_READER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/catalog_file.h"

namespace files {

class FileTable;
class ItemReader;

/// Reads a catalog or *.CHK file as one numbered file of a file table, record by record.
/// It remembers where each record read so far starts, so that stepping back costs the same
/// anywhere in the file. Every item is stored into the record or header as soon as it is
/// read, so a read that raises an error leaves the items before it in place.
class CatalogReader {
 public:
  CatalogReader(FileTable& files, int number) : files_(files), number_(number) {}

  /// Opens the file and reads the header of a catalog into `header` (a *.CHK file leaves
  /// it empty). Forgets the record positions of the file opened before. The range count
  /// is taken as a number: the ranges run from slot 0 up to count - 1.
  void open(CatalogKind kind, const std::string& name, CatalogHeader& header);

  /// As open, for a file the caller has already opened under the reader's number (bytes
  /// in memory, for instance); such a file cannot be reopened.
  void start(CatalogKind kind, CatalogHeader& header);

  /// Reads the next record: diameter, the four texts, weight, then one velocity per range
  /// (a *.CHK record: one velocity and the game weight). Velocities beyond the count are
  /// dropped from the record; the other items not read keep what they held.
  void read_record(CatalogRecord& record);

  /// Closes and reopens the file and reads the header again into `header`; the record
  /// positions read so far are kept.
  void reopen(CatalogHeader& header);

  /// After reopen: leaves the file where reading and discarding `skip` records would have
  /// left it (none when skip is below 1). Records it has to read on the way go to `record`.
  void skip_to(int skip, CatalogRecord& record);

  /// Records read since the file was last opened or reopened, skipped ones included.
  int position() const { return position_; }

  /// The item reader of the open file, for a caller that looks at the bytes around an item.
  ItemReader& items();

  /// A check of every number item as it is read, for a reader stricter than the
  /// calculator's (which takes each item as its leading number): the field the item fills
  /// ("number of ranges", "range", "diameter", "weight", "velocity", "game weight"), its
  /// range slot (-1 when it has none) and its text. A check stops reading by throwing.
  using NumberCheck =
      std::function<void(std::string_view field, int slot, const std::string& text)>;
  void set_number_check(NumberCheck check) { check_ = std::move(check); }

 private:
  void open_file(CatalogHeader& header);
  void read_header(CatalogHeader& header);
  float read_number(ItemReader& in, std::string_view field, int slot = -1);

  FileTable& files_;
  int number_;
  CatalogKind kind_ = CatalogKind::catalog;
  std::string name_;
  std::size_t velocity_count_ = 0;
  std::vector<std::uint64_t> record_starts_;  // [i]: offset of record i + 1
  int position_ = 0;
  NumberCheck check_;
};

}  // namespace files

#endif  // FILES_CATALOG_READER_H_
