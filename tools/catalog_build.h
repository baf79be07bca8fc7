#ifndef TOOLS_CATALOG_BUILD_H_
#define TOOLS_CATALOG_BUILD_H_

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ballistics/atmosphere.h"
#include "ballistics/drag.h"
#include "files/catalog_file.h"
#include "tools/record_texts.h"
#include "tools/tsv_table.h"

namespace tools {

/// One catalog file and the source table it is made from.
struct CatalogPlan {
  std::string_view file;           // "RIFLE.DAT"
  std::string_view table;          // source table name, "rifle" for rifle.tsv
  std::string_view name_column;    // the record's cartridge name
  std::string_view bullet_column;  // the record's bullet description
  std::array<int, 6> ranges;       // yd
};

inline constexpr std::array kCatalogs{
    CatalogPlan{"RIFLE.DAT", "rifle", "cartridge", "bullet", {0, 100, 200, 300, 400, 500}},
    CatalogPlan{"PISTOL.DAT", "pistol", "cartridge", "bullet", {0, 25, 50, 75, 100, 150}},
    CatalogPlan{"MUZZLE.DAT", "muzzle", "load", "projectile", {0, 25, 50, 75, 100, 125}},
    CatalogPlan{"BRITISH.DAT", "british", "cartridge", "bullet", {0, 100, 200, 300, 400, 500}},
};

/// The range at which the game-guide class of a record is taken.
inline constexpr int kGuideRange = 100;

/// A bullet form with the form factor (Cd of the bullet / Cd of G1) assumed for it.
struct BulletForm {
  double form_factor;
  std::string factor_text;
  std::string basis;
};

/// The standard atmosphere a row's velocities are computed in.
enum class StandardAir { icao, army_metro };

/// "icao" / "asm" as bc_air.tsv writes them; anything else raises InputError.
StandardAir standard_air_from_name(const std::string& name, const std::string& what);
/// "ICAO" / "Army Standard Metro".
std::string_view standard_air_text(StandardAir air);
/// The solver's weather of the standard: ballistics::kIcao or kArmyStandardMetro.
const ballistics::Weather& standard_weather(StandardAir air);

/// Which standard atmosphere the coefficients of one maker or page are referenced to.
struct AirRule {
  std::string table;    // a source table name, or "*" for every table
  std::string bc_from;  // the maker or page (see bc_from_key), or "typical"
  StandardAir air;
  std::string basis;
};

/// Everything the builder reads from the sources folder.
struct Sources {
  std::map<std::string, TsvTable, std::less<>> tables;  // rifle, pistol, muzzle, british
  std::map<std::string, BulletForm, std::less<>> forms;
  TsvTable typical;   // per-row assumptions: form, typical BC, expansion
  TsvTable left_out;  // rows that no catalog holds, and why
  std::vector<AirRule> air_rules;
  std::map<std::string, std::string, std::less<>> source_names;  // url -> name
  std::vector<float> probul_diameters;
  std::vector<std::string> probul_uses;  // the cartridges each diameter serves

  /// Reads rifle.tsv, pistol.tsv, muzzle.tsv, british.tsv, g1-drag.tsv, bullet_forms.tsv,
  /// typical_bc.tsv, left_out.tsv, bc_air.tsv, source_names.tsv and probul_diameters.tsv
  /// from a folder.
  static Sources read(const std::filesystem::path& folder);
};

/// The G1 table of the sources folder (columns "mach" and "cd") must be the solver's own,
/// point for point; otherwise InputError.
void check_drag_table(const TsvTable& table);

/// Reads bands written as "2400:.119 1800:.153 0:.186" (above 2400 ft/s .119, and so on).
ballistics::BallisticCoefficient parse_bc_bands(const std::string& text, const std::string& what);

/// Where the ballistic coefficient of a row comes from.
enum class BcOrigin { source_table, typical };

/// The maker or page a bc_source cell names first, as bc_air.tsv keys it: its first word,
/// without "http://", "https://" and "www.", up to the first "/" or ",":
/// "Hornady #3031 ..." gives "Hornady", "https://www.chuckhawks.com/x.htm (...)"
/// "chuckhawks.com".
std::string bc_from_key(std::string_view bc_source);

/// A velocity the source prints, at any range.
struct PublishedVelocity {
  int range;
  double velocity;
};

/// A catalog record with the account of where each of its numbers comes from.
struct BuiltRow {
  files::CatalogRecord record;
  double diameter = 0;
  double weight = 0;
  std::size_t source_row = 0;  // 0-based data row of the source table
  std::string source_name;
  std::vector<bool> computed;  // per catalog range: velocity from the model
  double bc = 0;               // G1, at the muzzle velocity
  std::vector<ballistics::BallisticCoefficient::Band> bc_bands;  // empty: bc at every velocity
  BcOrigin bc_origin = BcOrigin::source_table;
  std::string bc_from;  // the key of the air rule: a maker, a page, or "typical"
  StandardAir air = StandardAir::icao;
  const AirRule* air_rule = nullptr;
  std::string form;  // assumed form, "" when none is stated
  double sectional_density = 0;
  bool expansion_assumed = false;
  std::string note;  // the assumption table's note
  double game_weight = 0;
  std::vector<PublishedVelocity> published;  // downrange figures of the source (range > 0)
  std::map<int, float> model;  // model velocity (whole ft/s) at every catalog or published range
};

/// A source row that no catalog holds.
struct LeftOutRow {
  std::size_t source_row = 0;  // 0-based data row of the source table
  std::string name;
  std::string bullet;
  std::string weight;
  std::string fault;  // what the builder finds when it builds the row
  std::string why;    // left_out.tsv's account
};

struct BuiltCatalog {
  const CatalogPlan* plan = nullptr;
  std::vector<BuiltRow> rows;        // in catalog order: rising diameter, then weight
  std::vector<LeftOutRow> left_out;  // in table order
  /// Source velocity columns that hold figures but are not ranges of the catalog.
  std::vector<std::string> unused_columns;
};

/// Builds every catalog of kCatalogs. A row of left_out.tsv is left out, and it must be one
/// that the builder refuses. Every assumption row must match one source row, every
/// stated typical BC must equal SD / form factor rounded to three decimals, and every row
/// whose velocities are computed must find its air rule (every rule being used);
/// otherwise InputError.
std::vector<BuiltCatalog> build_catalogs(const Sources& sources);

/// The catalog file text of a built catalog.
std::string catalog_file_text(const BuiltCatalog& catalog);

}  // namespace tools

#endif  // TOOLS_CATALOG_BUILD_H_
