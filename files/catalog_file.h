#ifndef FILES_CATALOG_FILE_H_
#define FILES_CATALOG_FILE_H_

// Cartridge catalogs (*.DAT) and game-guide reference files (*.CHK): their records and the
// writer (the reader is files/catalog_reader.h). A catalog starts with a header (the number of
// ranges, then the ranges in yd); every record holds diameter, name, class text, CXP text,
// description, weight and one velocity per range. A *.CHK file has no header; its records hold one
// velocity (0 yd) and the game weight. Both end with the end record, diameter 100.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace files {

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
  std::string guide_class;  // game-guide class text ("2", "3D")
  std::string cxp;          // bullet CXP text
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
