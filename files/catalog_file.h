#ifndef FILES_CATALOG_FILE_H_
#define FILES_CATALOG_FILE_H_

// Cartridge catalogs (*.DAT) and game-guide reference files (*.CHK): their records, the
// reader and the writer. A catalog starts with a header (the number of ranges, then the
// ranges in yd); every record holds diameter, name, class text, CXP text, description,
// weight and one velocity per range. A *.CHK file has no header; its records hold one
// velocity (0 yd) and the game weight. Both end with the end record, diameter 100.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace files {

class FileTable;
class ItemReader;

/// A record or header that a catalog file cannot hold.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A catalog has at most this many ranges; the header of one with more raises error 9.
inline constexpr int kMaxRanges = 11;
/// The diameter of the end record that closes every catalog and *.CHK file.
inline constexpr float kEndDiameter = 100;

enum class CatalogKind {
  catalog,    // header, then one velocity per range in each record
  reference,  // a *.CHK file: no header, one velocity and the game weight per record
};

/// The header of a catalog: its ranges, yd.
struct CatalogHeader {
  std::vector<float> ranges;
};

/// One cartridge of a catalog or *.CHK file, its numbers as the programs read them back.
struct CatalogRecord {
  float diameter = 0;  // inch
  std::string name;
  std::string sel;  // game-guide class text
  std::string cxp;  // bullet CXP text
  std::string description;
  float weight = 0;               // grain
  std::vector<float> velocities;  // ft/s, one per range of the header (a *.CHK file: one)
  float game_weight = 0;          // lb, *.CHK records only

  bool operator==(const CatalogRecord&) const = default;
};

inline bool is_end_record(const CatalogRecord& record) { return record.diameter == kEndDiameter; }

/// How a search text answers a record, as ggreport's --name and spload's choice of a
/// record look: `equals` when the record's name or description is the text, `contains` when
/// one holds it, both without regard to case (ASCII letters), else `none`. An empty text is
/// contained in every record.
enum class NameMatch { none, contains, equals };
NameMatch match_name(std::string_view name, std::string_view description, std::string_view text);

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

/// A number as the catalogs write it: the plain number form without the blank before and
/// after it (".308", "2820", ".0075").
std::string number_item(float value);

/// A text item: quoted when it holds a comma; a double quote inside would end the quoted
/// item early, so it becomes a single quote.
std::string text_item(std::string_view text);

/// The text of a catalog file: the header (range count and ranges), one line per record
/// and the end record (diameter 100, every item present), items separated by ", " and
/// lines ended by CR LF. A record with another number of velocities than ranges raises
/// FormatError.
std::string catalog_text(const std::vector<float>& ranges,
                         const std::vector<CatalogRecord>& records);

/// The text of a *.CHK file: one line per reference cartridge with its eight items (no
/// header), then the end record "100, END, -, -, -, 0, 0, 0"; CR LF line ends. A record
/// with other than one velocity raises FormatError.
std::string reference_file_text(const std::vector<CatalogRecord>& references);

/// The text of a diameter list: the count, then one diameter per line, CR LF line ends.
std::string diameter_list_text(const std::vector<float>& diameters);

}  // namespace files

#endif  // FILES_CATALOG_FILE_H_
