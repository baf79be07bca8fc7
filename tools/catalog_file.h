#ifndef TOOLS_CATALOG_FILE_H_
#define TOOLS_CATALOG_FILE_H_

#include <string>
#include <string_view>
#include <vector>

namespace tools {

/// One cartridge of a catalog, its numbers as the programs read them back.
struct CatalogRecord {
  float diameter = 0;  // inch
  std::string name;
  std::string sel;  // game-guide class text
  std::string cxp;  // bullet CXP text
  std::string description;
  float weight = 0;               // grain
  std::vector<float> velocities;  // ft/s, one per range of the header
};

/// A reference cartridge of a game-guide *.CHK file: a record with one velocity (0 yd) and
/// the game weight in lb that the record stands for.
struct ReferenceRecord {
  CatalogRecord record;
  float game_weight = 0;
};

/// A number as the catalogs write it: the plain number form without the blank before and
/// after it (".308", "2820", ".0075").
std::string number_item(float value);

/// A decimal of a source table as the single-precision value a catalog holds. The value
/// must write back as the same decimal number (so no more than seven significant digits);
/// otherwise, or when the text is not a decimal, InputError naming `what`.
float source_number(const std::string& text, const std::string& what);

/// A text item: quoted when it holds a comma; a double quote inside would end the quoted
/// item early, so it becomes a single quote.
std::string text_item(std::string_view text);

/// The text of a catalog file: the header (range count and ranges), one line per record
/// and the end record (diameter 100, every item present), items separated by ", " and
/// lines ended by CR LF. A record with another number of velocities than ranges raises
/// InputError.
std::string catalog_text(const std::vector<float>& ranges,
                         const std::vector<CatalogRecord>& records);

/// The text of a *.CHK file: one line per reference cartridge with its eight items (no
/// header), then the end record "100, END, -, -, -, 0, 0, 0"; CR LF line ends. A record
/// with other than one velocity raises InputError.
std::string reference_file_text(const std::vector<ReferenceRecord>& references);

/// The text of a diameter list: the count, then one diameter per line, CR LF line ends.
std::string diameter_list_text(const std::vector<float>& diameters);

}  // namespace tools

#endif  // TOOLS_CATALOG_FILE_H_
