/*
 * Turns source tables of cartridge loads into catalog records, filling the velocities a source
 * leaves blank from the ballistic solver. Sources::read loads and checks the TSV files,
 * build_catalogs runs build_row over every row of each planned table, and catalog_file_text
 * renders one finished catalog. Bad data ends the build with an InputError that names the row,
 * except for rows listed in left_out.tsv, which have to fail and whose fault is kept. RowNotes and
 * AirRules record which entries were looked up, so their check_all_used calls must come after the
 * last table has been built.
 */
#include "tools/catalog_build.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <span>
#include <stdexcept>
#include <tuple>

#include "ballistics/drag.h"
#include "ballistics/trajectory.h"
#include "ballistics/units.h"
#include "common/error.h"

namespace tools {

using ballistics::BallisticCoefficient;

namespace {

// The row number counts data rows from 1, while the index counts from 0. build_catalogs cuts this
// same label off the front of a fault text, so both have to come from this function.
std::string row_label(const TsvTable& table, std::size_t row, const CatalogPlan& plan) {
  return table.origin() + " row " + std::to_string(row + 1) + " (" +
         table.cell(row, plan.name_column) + ", " + table.cell(row, plan.bullet_column) + ", " +
         table.cell(row, "weight_gr") + " gr)";
}

// The solver's velocities at the ranges (yd, rising), whole ft/s: what `spload table`
// prints for the load in that air.
std::vector<float> model_velocities(double muzzle_velocity, const BallisticCoefficient& bc,
                                    StandardAir air, const std::vector<int>& ranges,
                                    const std::string& label) {
  const ballistics::Load load{muzzle_velocity, bc, ballistics::DragModel::g1};
  std::vector<float> whole;
  for (int v : ballistics::velocities_at(load, ballistics::air_of(standard_weather(air)), ranges)) {
    whole.push_back(common::to_single(v));
  }
  // Fewer velocities than ranges means the bullet did not reach the farthest one. With no ranges
  // at all the comparison is false, so back() is not called on an empty vector.
  if (whole.size() < ranges.size()) {
    throw InputError(label + ": the bullet stops short of " + std::to_string(ranges.back()) +
                     " yd");
  }
  return whole;
}

// Rounds to three decimals, halves upward: 0.4107 becomes 410.7, then 411.2 after adding the half,
// then 411, which gives 0.411.
double round3(double value) { return std::floor(value * 1000 + 0.5) / 1000; }

// The velocity columns of a source table by range: "v0", "v25", ... "v500".
std::map<int, std::string> velocity_columns(const TsvTable& table) {
  std::map<int, std::string> columns;
  for (const std::string& name : table.header()) {
    // The size test keeps a bare "v" away from stoi, and the digit test keeps out names such as
    // "velocity". The map then orders columns by number, so v25 comes before v100, whatever their
    // order in the header.
    if (name.size() > 1 && name[0] == 'v' &&
        name.find_first_not_of("0123456789", 1) == std::string::npos) {
      columns[std::stoi(name.substr(1))] = name;
    }
  }
  return columns;
}

// A table of notes on source rows (the assumptions, the rows left out), found by table,
// name, bullet and weight.
class RowNotes {
 public:
  explicit RowNotes(const TsvTable& table) : table_(table) {
    for (std::size_t row = 0; row < table.size(); ++row) {
      // The key is compared as text, so a weight written "150" here does not match "150.0" in the
      // source table.
      Key key{table.cell(row, "table"), table.cell(row, "name"), table.cell(row, "bullet"),
              table.cell(row, "weight_gr")};
      if (!rows_.emplace(key, row).second) {
        throw InputError(table.origin() + " row " + std::to_string(row + 1) + ": repeated");
      }
    }
  }

  // A hit also marks the note as used, which is why this is not const. Looking up a row is what
  // later satisfies check_all_used.
  std::optional<std::size_t> find(std::string_view table, const std::string& name,
                                  const std::string& bullet, const std::string& weight) {
    auto it = rows_.find(Key{std::string(table), name, bullet, weight});
    if (it == rows_.end()) return std::nullopt;
    used_.insert(it->second);
    return it->second;
  }

  // Catches notes whose name, bullet or weight was mistyped or has since changed in the source
  // table. Notes are visited in key order, so the first one reported need not be the first in the
  // file.
  void check_all_used() const {
    for (const auto& [key, row] : rows_) {
      if (!used_.count(row)) {
        throw InputError(table_.origin() + " row " + std::to_string(row + 1) +
                         " matches no source row");
      }
    }
  }

 private:
  using Key = std::tuple<std::string, std::string, std::string, std::string>;
  // Only a reference is kept, so the table must outlive this object.
  const TsvTable& table_;
  std::map<Key, std::size_t> rows_;
  std::set<std::size_t> used_;
};

// The air rules of bc_air.tsv, found by table and maker or page: a rule of the table itself
// before one for every table.
class AirRules {
 public:
  // Compares each rule with those before it, because find takes the first match and a second rule
  // for the same pair would never be reached.
  explicit AirRules(const std::vector<AirRule>& rules) : rules_(rules), used_(rules.size()) {
    for (std::size_t i = 0; i < rules.size(); ++i) {
      for (std::size_t k = 0; k < i; ++k) {
        if (rules[k].table == rules[i].table && rules[k].bc_from == rules[i].bc_from) {
          throw InputError("bc_air.tsv row " + std::to_string(i + 1) + ": repeated");
        }
      }
    }
  }

  // The returned reference points into the caller's rule list, and build_row stores its address in
  // the built row. The Sources must therefore outlive the catalogs made from them.
  const AirRule& find(std::string_view table, const std::string& bc_from,
                      const std::string& label) {
    for (std::string_view wanted : {table, std::string_view("*")}) {
      for (std::size_t i = 0; i < rules_.size(); ++i) {
        if (rules_[i].table == wanted && rules_[i].bc_from == bc_from) {
          used_[i] = true;
          return rules_[i];
        }
      }
    }
    throw InputError(label + ": bc_air.tsv has no air for " + bc_from);
  }

  void check_all_used() const {
    for (std::size_t i = 0; i < rules_.size(); ++i) {
      if (!used_[i]) {
        throw InputError("bc_air.tsv row " + std::to_string(i + 1) + " (" + rules_[i].table + ", " +
                         rules_[i].bc_from + ") serves no row");
      }
    }
  }

 private:
  const std::vector<AirRule>& rules_;
  std::vector<bool> used_;
};

// Builds one row, checking as it goes, and throws at the first fault. For a left-out row that
// first fault becomes the recorded reason, so reordering the checks can change the reported text.
// Notes and air rules looked up before the throw stay marked as used.
BuiltRow build_row(const Sources& sources, const CatalogPlan& plan, const TsvTable& table,
                   std::size_t row, RowNotes& assumptions, AirRules& air_rules,
                   const std::map<int, std::string>& columns) {
  const std::string label = row_label(table, row, plan);
  const TsvTable& typical = sources.typical;
  BuiltRow built;
  built.source_row = row;
  const std::string& diameter_text = table.cell(row, "diameter_in");
  const std::string& weight_text = table.cell(row, "weight_gr");
  built.diameter = parse_decimal(diameter_text, label + " diameter");
  built.weight = parse_decimal(weight_text, label + " weight");
  // Written as a negated range test so that a NaN would be refused as well. The diameter must be
  // above zero before the division by its square below.
  if (!(built.diameter > 0.1 && built.diameter < 1)) throw InputError(label + ": diameter");
  if (!(built.weight > 0)) throw InputError(label + ": weight");
  // Weight in pounds over the diameter squared: 150 gr at 0.308 in gives 150 / 7000 / 0.094864,
  // about 0.226.
  built.sectional_density =
      built.weight / ballistics::kGrainsPerPound / (built.diameter * built.diameter);

  // The source cell must equal a url cell of source_names.tsv character for character.
  auto name = sources.source_names.find(table.cell(row, "source"));
  if (name == sources.source_names.end()) throw InputError(label + ": source has no name");
  built.source_name = name->second;

  const std::string& bullet = table.cell(row, plan.bullet_column);
  std::optional<std::size_t> assumed =
      assumptions.find(plan.table, table.cell(row, plan.name_column), bullet, weight_text);
  if (assumed) {
    built.form = typical.cell(*assumed, "form");
    built.note = typical.cell(*assumed, "note");
    // This check lets the form factor lookup below use at() without meeting an unknown key.
    if (!sources.forms.count(built.form)) throw InputError(label + ": unknown form " + built.form);
  }

  auto muzzle = columns.find(0);
  if (muzzle == columns.end() || table.cell(row, muzzle->second).empty()) {
    throw InputError(label + ": no muzzle velocity");
  }
  double v0 = parse_decimal(table.cell(row, muzzle->second), label + " v0");

  // Ballistic coefficient: the source table's, else the typical one of the assumed form.
  std::string table_bc = table.has_column("bc_g1") ? table.cell(row, "bc_g1") : "";
  std::string typical_bc = assumed ? typical.cell(*assumed, "bc_g1") : "";
  // Exactly one of the two coefficients must be present. Both would leave it unclear which was
  // meant, and neither leaves the solver nothing to work with.
  if (!table_bc.empty()) {
    if (!typical_bc.empty()) throw InputError(label + ": has its own BC and a typical one");
    built.bc = parse_decimal(table_bc, label + " bc_g1");
    built.bc_from = bc_from_key(table.cell(row, "bc_source"));
    if (built.bc_from.empty()) throw InputError(label + ": bc_g1 without its bc_source");
  } else {
    if (typical_bc.empty()) throw InputError(label + ": no BC and no typical BC");
    built.bc = parse_decimal(typical_bc, label + " typical BC");
    built.bc_origin = BcOrigin::typical;
    built.bc_from = "typical";
    // The typical value is recomputed so that it cannot drift from the form factor it rests on.
    // With a sectional density of 0.2259 and a form factor of 0.55 the quotient is 0.4107, so the
    // cell must say 0.411. The tolerance only absorbs floating-point noise.
    double expected = round3(built.sectional_density / sources.forms.at(built.form).form_factor);
    if (std::abs(built.bc - expected) > 1e-9) {
      throw InputError(label + ": typical BC " + typical_bc + " is not SD / form factor, " +
                       std::to_string(expected));
    }
  }
  if (!(built.bc > 0)) throw InputError(label + ": BC must be positive");
  BallisticCoefficient coefficient(built.bc);
  const std::string bands = assumed ? typical.cell(*assumed, "bc_bands") : "";
  if (!bands.empty()) {
    coefficient = parse_bc_bands(bands, label + " bc_bands");
    // built.bc is the single figure that stands for the row, so it has to be exactly the one in
    // force at the muzzle velocity. Both numbers come from parsed decimals, hence the plain
    // comparison.
    if (coefficient.at(v0) != built.bc) {
      throw InputError(label + ": the band of the muzzle velocity does not hold the row's BC");
    }
    built.bc_bands = coefficient.bands();
  }
  // For a typical coefficient the lookup key is the word "typical", so bc_air.tsv needs a rule
  // under that name too.
  built.air_rule = &air_rules.find(plan.table, built.bc_from, label);
  built.air = built.air_rule->air;

  // Expansion: from the description, else as the assumption table states it.
  std::optional<Expansion> expansion = expansion_from_description(bullet);
  // A "-" means that nothing is stated, which is also the default for a row without an assumption.
  // Then the description alone must tell the expansion, and if both tell it the row is refused.
  std::string stated = assumed ? typical.cell(*assumed, "expansion") : "-";
  if (stated != "-") {
    if (expansion) throw InputError(label + ": the description already tells the expansion");
    expansion = expansion_from_name(stated);
    if (!expansion) throw InputError(label + ": unknown expansion " + stated);
    built.expansion_assumed = true;
  }
  if (!expansion) throw InputError(label + ": the description does not tell the expansion");

  // Merges the planned ranges with those the source has figures for, sorted and without repeats,
  // so one solver run covers both. A plan of 100, 200 and 300 with a filled v25 gives 25, 100,
  // 200, 300.
  std::set<int> model_ranges(plan.ranges.begin(), plan.ranges.end());
  for (const auto& [range, column] : columns) {
    const std::string& cell = table.cell(row, column);
    // Range 0 is the muzzle velocity, an input to the model and not a figure to compare with it.
    if (range > 0 && !cell.empty()) {
      built.published.push_back({range, parse_decimal(cell, label + " " + column)});
      model_ranges.insert(range);
    }
  }
  // Velocities: the source's figure at each range, the model's where it has none.
  std::vector<int> ranges(model_ranges.begin(), model_ranges.end());
  std::vector<float> model = model_velocities(v0, coefficient, built.air, ranges, label);
  for (std::size_t i = 0; i < ranges.size(); ++i) built.model[ranges[i]] = model[i];

  files::CatalogRecord& record = built.record;
  record.diameter = source_number(diameter_text, label + " diameter");
  record.weight = source_number(weight_text, label + " weight");
  record.name = table.cell(row, plan.name_column);
  record.description = bullet;
  record.cxp = std::string(cxp_text(*expansion));
  double guide_velocity = 0;
  double previous = v0;
  for (int range : plan.ranges) {
    auto column = columns.find(range);
    // A missing column and an empty cell are treated alike: the velocity comes from the model and
    // is flagged as computed.
    std::string cell = column == columns.end() ? "" : table.cell(row, column->second);
    bool computed = cell.empty();
    float velocity = computed ? built.model.at(range)
                              : source_number(cell, label + " v" + std::to_string(range));
    // Velocities may stay level but not rise with distance, starting from v0. After 2820 at the
    // muzzle and 2530 at one range, 2540 at the next is refused. This also catches a clash between
    // a published figure and a modelled neighbour.
    if (!(velocity > 0) || velocity > previous) {
      throw InputError(label + ": velocity at " + std::to_string(range) + " yd is " +
                       files::number_item(velocity) +
                       (velocity > previous
                            ? ", above the " + files::number_item(previous) + " before it"
                            : ""));
    }
    previous = velocity;
    // Stays 0 if the plan lacks this range, which build_catalogs rules out before it builds any
    // row.
    if (range == kGuideRange) guide_velocity = velocity;
    record.velocities.push_back(velocity);
    // Runs parallel to record.velocities, one flag for each planned range in the same order.
    built.computed.push_back(computed);
  }
  built.game_weight = optimal_game_weight(guide_velocity, built.weight);
  record.guide_class = std::string(class_code(built.game_weight));
  return built;
}

}  // namespace

// The published drag table must equal the solver's own points exactly, in the same order. The
// sizes are compared first so that own[row] stays within bounds.
void check_drag_table(const TsvTable& table) {
  std::span<const ballistics::DragFunction::Point> own =
      ballistics::standard_drag(ballistics::DragModel::g1).points();
  if (table.size() != own.size()) {
    throw InputError(table.origin() + ": " + std::to_string(table.size()) + " points, not " +
                     std::to_string(own.size()));
  }
  for (std::size_t row = 0; row < table.size(); ++row) {
    if (parse_decimal(table.cell(row, "mach"), "G1 Mach number") != own[row].mach ||
        parse_decimal(table.cell(row, "cd"), "G1 drag coefficient") != own[row].cd) {
      throw InputError(table.origin() + " row " + std::to_string(row + 1) +
                       ": not the solver's G1 point");
    }
  }
}

StandardAir standard_air_from_name(const std::string& name, const std::string& what) {
  if (name == "icao") return StandardAir::icao;
  if (name == "asm") return StandardAir::army_metro;
  throw InputError(what + ": air '" + name + "' is neither icao nor asm");
}

const ballistics::Weather& standard_weather(StandardAir air) {
  return air == StandardAir::icao ? ballistics::kIcao : ballistics::kArmyStandardMetro;
}

std::string_view standard_air_text(StandardAir air) {
  return air == StandardAir::icao ? "ICAO" : "Army Standard Metro";
}

std::string bc_from_key(std::string_view bc_source) {
  std::string_view key = bc_source.substr(0, bc_source.find(' '));
  for (std::string_view prefix : {"http://", "https://", "www."}) {
    if (key.starts_with(prefix)) key.remove_prefix(prefix.size());
  }
  return std::string(key.substr(0, key.find_first_of("/,")));
}

BallisticCoefficient parse_bc_bands(const std::string& text, const std::string& what) {
  std::vector<BallisticCoefficient::Band> bands;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string band = text.substr(start, end - start);
    start = end + 1;
    // Repeated spaces yield empty pieces, which are skipped.
    if (band.empty()) continue;
    std::size_t colon = band.find(':');
    if (colon == std::string::npos) throw InputError(what + ": band without ':': " + band);
    bands.push_back(
        {parse_decimal(band.substr(0, colon), what), parse_decimal(band.substr(colon + 1), what)});
  }
  try {
    return BallisticCoefficient(std::move(bands));
  } catch (const std::invalid_argument& e) {
    // Rethrown as InputError because that is the only type build_catalogs catches when it tries a
    // left-out row.
    throw InputError(what + ": " + e.what());
  }
}

std::vector<BuiltCatalog> build_catalogs(const Sources& sources) {
  RowNotes assumptions(sources.typical);
  RowNotes left_out(sources.left_out);
  AirRules air_rules(sources.air_rules);
  std::vector<BuiltCatalog> catalogs;
  for (const CatalogPlan& plan : kCatalogs) {
    auto found = sources.tables.find(plan.table);
    if (found == sources.tables.end()) throw InputError("no table " + std::string(plan.table));
    const TsvTable& table = found->second;
    if (std::find(plan.ranges.begin(), plan.ranges.end(), kGuideRange) == plan.ranges.end()) {
      throw InputError(std::string(plan.file) + ": no 100 yd range");
    }
    std::map<int, std::string> columns = velocity_columns(table);
    BuiltCatalog catalog;
    catalog.plan = &plan;
    for (std::size_t row = 0; row < table.size(); ++row) {
      std::optional<std::size_t> leave_out =
          left_out.find(plan.table, table.cell(row, plan.name_column),
                        table.cell(row, plan.bullet_column), table.cell(row, "weight_gr"));
      if (!leave_out) {
        catalog.rows.push_back(
            build_row(sources, plan, table, row, assumptions, air_rules, columns));
        continue;
      }
      // Left out: only a row that cannot be built, and the builder's reason goes with it.
      const std::string label = row_label(table, row, plan);
      try {
        // The result is thrown away; only the failure matters. The attempt also marks the
        // assumptions and air rules it reaches, so entries that serve only left-out rows are not
        // reported as unused.
        build_row(sources, plan, table, row, assumptions, air_rules, columns);
      } catch (const InputError& e) {
        std::string fault = e.what();
        // The row is stored beside the fault, so the leading label would repeat it. Faults that
        // continue the label without a colon, such as those naming a column, keep it.
        if (fault.starts_with(label + ": ")) fault.erase(0, label.size() + 2);
        catalog.left_out.push_back(
            {row, table.cell(row, plan.name_column), table.cell(row, plan.bullet_column),
             table.cell(row, "weight_gr"), fault, sources.left_out.cell(*leave_out, "why")});
        continue;
      }
      // Reached only when the trial build succeeded, so the exclusion is out of date. It stands
      // outside the try block, or the catch above would take it for the row's fault.
      throw InputError(label + " is in left_out.tsv but can be built");
    }
    for (const auto& [range, column] : columns) {
      bool is_range = std::find(plan.ranges.begin(), plan.ranges.end(), range) != plan.ranges.end();
      // For a range outside the plan, a row's model holds an entry only if the source published a
      // figure there, so this finds columns whose data does not reach the catalog.
      bool has_figures = std::any_of(catalog.rows.begin(), catalog.rows.end(),
                                     [&](const BuiltRow& r) { return r.model.count(range) > 0; });
      if (!is_range && has_figures) catalog.unused_columns.push_back(column);
    }
    // Stable, so loads of equal diameter and weight keep their source order. source_row still
    // tells where each came from.
    std::stable_sort(catalog.rows.begin(), catalog.rows.end(),
                     [](const BuiltRow& a, const BuiltRow& b) {
                       if (a.diameter != b.diameter) return a.diameter < b.diameter;
                       return a.weight < b.weight;
                     });
    catalogs.push_back(std::move(catalog));
  }
  // Run after the loop because notes and rules are shared by all tables; any earlier, an entry for
  // a later table would look unused.
  assumptions.check_all_used();
  left_out.check_all_used();
  air_rules.check_all_used();
  return catalogs;
}

std::string catalog_file_text(const BuiltCatalog& catalog) {
  std::vector<float> ranges(catalog.plan->ranges.begin(), catalog.plan->ranges.end());
  std::vector<files::CatalogRecord> records;
  for (const BuiltRow& row : catalog.rows) records.push_back(row.record);
  return files::catalog_text(ranges, records);
}

Sources Sources::read(const std::filesystem::path& folder) {
  // Checked first, so a drag table that differs from the solver's stops the read before any load
  // data is taken in.
  check_drag_table(TsvTable::read(folder / "g1-drag.tsv"));
  Sources sources;
  sources.typical = TsvTable::read(folder / "typical_bc.tsv");
  sources.left_out = TsvTable::read(folder / "left_out.tsv");
  for (const CatalogPlan& plan : kCatalogs) {
    std::string name(plan.table);
    sources.tables.emplace(name, TsvTable::read(folder / (name + ".tsv")));
  }
  TsvTable forms = TsvTable::read(folder / "bullet_forms.tsv");
  for (std::size_t row = 0; row < forms.size(); ++row) {
    const std::string& factor = forms.cell(row, "form_factor");
    // The factor is kept both as a number for the check in build_row and as the text the source
    // wrote. A repeated form replaces the earlier one.
    sources.forms[forms.cell(row, "form")] = {parse_decimal(factor, "form factor"), factor,
                                              forms.cell(row, "basis")};
  }
  TsvTable air = TsvTable::read(folder / "bc_air.tsv");
  for (std::size_t row = 0; row < air.size(); ++row) {
    sources.air_rules.push_back(
        {air.cell(row, "table"), air.cell(row, "bc_from"),
         standard_air_from_name(air.cell(row, "air"),
                                air.origin() + " row " + std::to_string(row + 1)),
         air.cell(row, "basis")});
  }
  TsvTable names = TsvTable::read(folder / "source_names.tsv");
  for (std::size_t row = 0; row < names.size(); ++row) {
    sources.source_names[names.cell(row, "url")] = names.cell(row, "name");
  }
  TsvTable diameters = TsvTable::read(folder / "probul_diameters.tsv");
  for (std::size_t row = 0; row < diameters.size(); ++row) {
    // probul_diameters and probul_uses are filled in step, so the same index in both refers to one
    // row.
    sources.probul_diameters.push_back(
        source_number(diameters.cell(row, "diameter_in"), "PROBUL diameter"));
    sources.probul_uses.push_back(diameters.cell(row, "use"));
  }
  return sources;
}

}  // namespace tools
