#ifndef TOOLS_OGW_TABLE_H_
#define TOOLS_OGW_TABLE_H_

#include <string>
#include <vector>

#include "files/catalog_file.h"

namespace tools {

/// One row of OGW.TXT: the reference bullet of one class boundary.
struct OgwRow {
  float diameter = 0;     // inch
  float weight = 0;       // grain
  float velocity = 0;     // ft/s
  float game_weight = 0;  // lb
  std::string code;       // "1A" ... "4H", "5"
};

/// What the optimum-game-weight generator writes: the settings line and the sixteen rows.
struct OgwTable {
  float proportion = 0;
  std::string factor_name;  // "RIFLE" or "PISTOL"
  std::vector<OgwRow> rows;
};

/// Reads the text of OGW.TXT with the programs' item reader: line 1 "BULLET PROPORTION =",
/// the proportion, ", " and RIFLE or PISTOL; an empty line; then rows of five items up to
/// the end of the file. The rows must be the sixteen classes of the ladder in order, with
/// their game weights; otherwise InputError. A file that ends inside a row raises error 62.
OgwTable read_ogw_table(const std::string& bytes);

/// The CXP text of every reference cartridge: the figure the catalogs give an expanding
/// bullet. The generator's bullets are plain proportional bullets; no formula reads it.
inline constexpr std::string_view kReferenceCxp = "1.5";

/// The reference cartridges of a *.CHK file, one per row: diameter, weight, velocity, game
/// weight and class code of the row; the name "OGW <velocity> FPS" with the highest velocity
/// of the rows (the velocity asked, unless the minimum diameter raised every row, since
/// only a raised row runs slower),
/// the description "PROP <proportion> <RIFLE or PISTOL>", and the CXP text kReferenceCxp.
std::vector<files::CatalogRecord> reference_cartridges(const OgwTable& table);

}  // namespace tools

#endif  // TOOLS_OGW_TABLE_H_
