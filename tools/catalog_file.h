#ifndef TOOLS_CATALOG_FILE_H_
#define TOOLS_CATALOG_FILE_H_

#include <string>
#include <string_view>
#include <vector>

namespace tools {

/// One cartridge of a catalog, its numbers already in the plain form they are written in.
struct CatalogRecord {
  std::string diameter;  // inch, e.g. ".308"
  std::string name;
  std::string sel;  // game-guide class text
  std::string cxp;  // bullet CXP text
  std::string description;
  std::string weight;                   // grain
  std::vector<std::string> velocities;  // ft/s, one per range of the header
};

/// A text item: quoted when it holds a comma; a double quote inside would end the quoted
/// item early, so it becomes a single quote.
std::string text_item(std::string_view text);

/// The text of a catalog file: the header (range count and ranges), one line per record
/// and the end record (diameter 100, every item present), items separated by ", " and
/// lines ended by CR LF. A record with another number of velocities than ranges raises
/// InputError.
std::string catalog_text(const std::vector<std::string>& ranges,
                         const std::vector<CatalogRecord>& records);

/// The text of a diameter list: the count, then one diameter per line, CR LF line ends.
std::string diameter_list_text(const std::vector<std::string>& diameters);

}  // namespace tools

#endif  // TOOLS_CATALOG_FILE_H_
