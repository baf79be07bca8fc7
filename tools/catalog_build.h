#ifndef TOOLS_CATALOG_BUILD_H_
#define TOOLS_CATALOG_BUILD_H_

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ballistics/drag.h"
#include "ballistics/trajectory.h"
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

/// Everything the builder reads from the sources folder.
struct Sources {
  std::map<std::string, TsvTable, std::less<>> tables;  // rifle, pistol, muzzle, british
  std::map<std::string, BulletForm, std::less<>> forms;
  TsvTable typical;  // per-row assumptions: form, typical BC, expansion
  std::map<std::string, std::string, std::less<>> source_names;  // url -> name
  std::vector<float> probul_diameters;
  std::vector<std::string> probul_uses;  // the cartridges each diameter serves

  /// Reads rifle.tsv, pistol.tsv, muzzle.tsv, british.tsv, g1-drag.tsv, bullet_forms.tsv,
  /// typical_bc.tsv, source_names.tsv and probul_diameters.tsv from a folder.
  static Sources read(const std::filesystem::path& folder);
};

/// The G1 table of the sources folder (columns "mach" and "cd") must be the solver's own,
/// point for point; otherwise InputError.
void check_drag_table(const TsvTable& table);

/// The air of the shipped catalogs' computed velocities: ICAO standard sea level with the
/// density and speed of sound as usually quoted.
inline constexpr ballistics::Air kCatalogAir{0.0764742, 1116.45};

/// The model velocities (ft/s, unrounded) of the shipped catalogs: flat fire (the velocity
/// along the path, dv/dx = -(rho pi / 1152) Cd_G1(v / a) v / BC(v)) in kCatalogAir, with
/// steps of 0.05 ft from the muzzle to each range (yd, rising).
std::vector<double> model_velocities(double muzzle_velocity,
                                     const ballistics::BallisticCoefficient& bc,
                                     const std::vector<int>& ranges_yd);

/// Reads bands written as "2400:.119 1800:.153 0:.186" (above 2400 ft/s .119, and so on).
ballistics::BallisticCoefficient parse_bc_bands(const std::string& text, const std::string& what);

/// Where the ballistic coefficient of a row comes from.
enum class BcOrigin { source_table, typical };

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
  double bc = 0;               // at the muzzle velocity
  std::vector<ballistics::BallisticCoefficient::Band> bc_bands;  // empty: bc at every velocity
  BcOrigin bc_origin = BcOrigin::source_table;
  std::string form;  // assumed form, "" when none is stated
  double sectional_density = 0;
  bool expansion_assumed = false;
  std::string note;  // the assumption table's note
  double game_weight = 0;
  std::vector<PublishedVelocity> published;  // downrange figures of the source (range > 0)
  std::map<int, double> model;  // model velocity (unrounded) at every catalog or published range
};

struct BuiltCatalog {
  const CatalogPlan* plan = nullptr;
  std::vector<BuiltRow> rows;  // in catalog order: rising diameter, then weight
  /// Source velocity columns that hold figures but are not ranges of the catalog.
  std::vector<std::string> unused_columns;
};

/// Builds every catalog of kCatalogs. Every assumption row must match one source row and
/// every stated typical BC must equal SD / form factor rounded to three decimals;
/// otherwise InputError.
std::vector<BuiltCatalog> build_catalogs(const Sources& sources);

/// The catalog file text of a built catalog.
std::string catalog_file_text(const BuiltCatalog& catalog);

}  // namespace tools

#endif  // TOOLS_CATALOG_BUILD_H_
