/*
 * Turns built catalogs and their sources into one Markdown text, held in a string stream that the
 * section writers append to in turn. Tables go through one pair of helpers that writes the header
 * and escapes the cells, so the writers pass plain text. Numbers are formatted by fixed_text or
 * files::number_item. The model check is computed apart from its printing, as a flat list of
 * entries pointing back into the catalogs. Both arguments must therefore stay alive and unmoved
 * while the report is written, and the catalogs' rows must point at the air rules of the same
 * Sources object.
 */
#include "tools/sources_report.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "common/mask.h"

namespace tools {
namespace {

// Puts a backslash before each | so that text holding one cannot split its table cell: "a|b"
// becomes "a\|b". Other characters pass unchanged, a line break included, which would end the
// table row.
std::string cell_text(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\";
    out += c;
  }
  return out;
}

// Escapes every cell itself, so callers pass raw text; escaping beforehand would double the
// backslashes. The number of cells is not checked against the head.
void table_row(std::ostringstream& out, const std::vector<std::string>& cells) {
  out << "|";
  for (const std::string& c : cells) out << " " << cell_text(c) << " |";
  out << "\n";
}

void table_head(std::ostringstream& out, const std::vector<std::string>& names) {
  table_row(out, names);
  // Markdown recognises a table only when a delimiter row with as many cells as the header follows
  // it directly.
  out << "|";
  for (std::size_t i = 0; i < names.size(); ++i) out << " --- |";
  out << "\n";
}

// ".338" style, as the source tables write coefficients.
std::string bc_text(double bc) {
  std::string text = fixed_text(bc, 3);
  // Only a leading "0." loses its zero: 0.338 gives ".338", while 1.05 stays "1.050".
  return text.starts_with("0.") ? text.substr(1) : text;
}

// Lists the ranges whose computed flag equals the argument. With ranges 100, 200, 300 and flags
// false, true, true, asking for true gives "200, 300" and for false "100". An empty selection
// gives "-", so the cell is never blank.
std::string join_ranges(const BuiltRow& row, const CatalogPlan& plan, bool computed) {
  std::string text;
  for (std::size_t i = 0; i < plan.ranges.size(); ++i) {
    // The flags run parallel to plan.ranges, so a row needs one for each range of its plan.
    if (row.computed[i] != computed) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(plan.ranges[i]);
  }
  return text.empty() ? "-" : text;
}

// The coefficient, with its velocity bands where it has more than one.
std::string bc_cell(const BuiltRow& row) {
  // With no band or a single one, row.bc alone is shown. Two bands, .5 above 2600 and .48 above 0,
  // give ".500 above 2600 ft/s, .480 above 0 ft/s".
  if (row.bc_bands.size() < 2) return bc_text(row.bc);
  std::string text;
  for (const ballistics::BallisticCoefficient::Band& band : row.bc_bands) {
    if (!text.empty()) text += ", ";
    text += bc_text(band.bc) + " above " + fixed_text(band.above, 0) + " ft/s";
  }
  return text;
}

std::string bc_origin_text(const BuiltRow& row, const Sources& sources) {
  if (row.bc_origin == BcOrigin::source_table) {
    return "bc_g1 of the table (" + row.bc_from + ")" +
           (row.bc_bands.size() < 2 ? "" : " and the bands its bc_source names");
  }
  // Shows the division behind a typical coefficient, for example SD .226 for 150 gr at .308 inch,
  // over the form factor as its source text writes it. The form must be a key of sources.forms,
  // because at() throws for an unknown one.
  return "typical: " + row.form + ", SD " + bc_text(row.sectional_density) + " / " +
         sources.forms.at(row.form).factor_text;
}

// The array length is deduced, so word lists of different sizes share this one function.
template <std::size_t N>
std::string word_list(const std::array<std::string_view, N>& words) {
  std::string text;
  for (std::string_view w : words) {
    if (!text.empty()) text += ", ";
    text += "`" + std::string(w) + "`";
  }
  return text;
}

void write_forms(std::ostringstream& out, const Sources& sources) {
  out << "## Bullet forms and their form factors\n\n"
      << "Typical G1 coefficient = sectional density / form factor, rounded to three "
         "decimals (sectional density = weight / 7000 / diameter^2, lb/in^2). The form "
         "factors i = SD / BC come from the makers' G1 figures that the source tables carry "
         "in their bc_g1 and bc_source columns.\n\n";
  table_head(out, {"form", "form factor", "basis"});
  for (const auto& [name, form] : sources.forms) {
    table_row(out, {name, form.factor_text, form.basis});
  }
  out << "\n";
}

void write_air_rules(std::ostringstream& out, const std::vector<BuiltCatalog>& catalogs,
                     const Sources& sources) {
  out << "## The air of the computed velocities\n\n"
      << "A G1 coefficient gives a maker's downrange table only in the atmosphere the maker "
         "computed it in. Each row is computed in the standard atmosphere its coefficient's "
         "maker or page is referenced to, by tools/sources/bc_air.tsv: the maker or page is "
         "the first word of the row's `bc_source` (without http://, https:// and www., up "
         "to the first / or comma), `typical` for a typical coefficient; a rule for the "
         "table itself comes before one for every table (*). Rows are the records that use "
         "the rule.\n\n";
  table_head(out, {"table", "BC from", "air", "rows", "why"});
  // Taken by reference because the count below compares addresses; a copy of the rule would match
  // no row.
  for (const AirRule& rule : sources.air_rules) {
    std::size_t rows = 0;
    for (const BuiltCatalog& catalog : catalogs) {
      // A row belongs to a rule by identity, not by equal content, so two rules with the same text
      // are still counted apart. A rule that no row uses is listed with 0.
      rows += std::count_if(catalog.rows.begin(), catalog.rows.end(),
                            [&](const BuiltRow& r) { return r.air_rule == &rule; });
    }
    table_row(out, {rule.table, rule.bc_from, std::string(standard_air_text(rule.air)),
                    std::to_string(rows), rule.basis});
  }
  out << "\n";
}

// The word lists and CXP texts are taken from the constants and cxp_text, so they follow a change
// there; the sentences around them are fixed text and have to be edited by hand.
void write_expansion_words(std::ostringstream& out) {
  out << "## Expansion words (CXP)\n\n"
      << "The bullet description is read as upper-case words (letters and digits; every "
         "other character separates words; a phrase matches whole words).\n\n"
      << "- Non-expanding, CXP \"" << cxp_text(Expansion::solid) << "\": " << word_list(kSolidWords)
      << ".\n"
      << "- Expanding, CXP \"" << cxp_text(Expansion::expanding)
      << "\": " << word_list(kExpandingWords) << ".\n"
      << "- Words of both kinds (a row standing for a soft point and a solid): CXP \""
      << cxp_text(Expansion::solid_or_expanding) << "\".\n"
      << "- No such word: the expansion stated for the row in tools/sources/typical_bc.tsv "
         "(marked \"assumed\" in the tables below).\n\n";
}

void write_checks(std::ostringstream& out, const std::vector<BuiltCatalog>& catalogs) {
  std::vector<ModelCheck> checks = model_checks(catalogs);
  out << "## The model against the printed downrange velocities\n\n"
      << "Every downrange velocity that a source row prints, against what the model gives "
         "from the row's muzzle velocity and G1 coefficient in the row's air (error = (model "
         "- printed) / printed). The catalogs use the printed figure at these ranges; the "
         "model fills only the ranges without one.\n\n";
  table_head(out, {"catalog", "cartridge", "bullet", "gr", "G1 BC", "air", "yd", "printed", "model",
                   "error %"});
  double worst_300 = 0;
  int count_300 = 0;
  double worst = 0;
  int beyond_2 = 0;
  for (const ModelCheck& c : checks) {
    const BuiltRow& r = *c.row;
    std::string bc = bc_cell(r) + (r.bc_origin == BcOrigin::typical ? " (typical)" : "");
    table_row(out, {std::string(c.catalog->plan->file), r.record.name, r.record.description,
                    files::number_item(r.record.weight), bc, std::string(standard_air_text(r.air)),
                    std::to_string(c.range), fixed_text(c.published, 0), fixed_text(c.model, 0),
                    fixed_text(c.error_percent(), 1)});
    // The sign is kept in the table but dropped here, so that a model figure too low weighs as
    // much as one too high.
    double e = std::abs(c.error_percent());
    if (c.range == 300) {
      ++count_300;
      worst_300 = std::max(worst_300, e);
    }
    worst = std::max(worst, e);
    // Tests the unrounded error: 2449 against a printed 2500 is 2.04 % off, which shows as "-2.0"
    // in the table yet counts here. Exactly 2 does not count.
    if (e > 2) ++beyond_2;
  }
  // The leading line break closes the table; without it Markdown would take this sentence for
  // another row. With no figure at 300 yd the text reports 0 rows and an error of 0.0.
  out << "\nAt 300 yd: " << std::to_string(count_300)
      << " rows print a figure; the largest error is " << fixed_text(worst_300, 1)
      << " %. Over all " << std::to_string(checks.size())
      << " printed figures the largest error is " << fixed_text(worst, 1) << " %; "
      << std::to_string(beyond_2) << " of them are more than 2 % off.\n\n";
}

void write_catalog(std::ostringstream& out, const BuiltCatalog& catalog, const Sources& sources) {
  const CatalogPlan& plan = *catalog.plan;
  std::string ranges;
  for (int r : plan.ranges) ranges += (ranges.empty() ? "" : ", ") + std::to_string(r);
  // The text states the order of the records, but nothing here sorts them: rows are printed as the
  // catalog holds them.
  out << "## " << plan.file << "\n\n"
      << std::to_string(catalog.rows.size()) << " records, "
      << (catalog.left_out.empty() ? "every row"
                                   : "every row but " + std::to_string(catalog.left_out.size()))
      << " of tools/sources/" << plan.table
      << ".tsv, in order of rising diameter, then weight (rows # of the table). Ranges " << ranges
      << " yd. Name = the `" << plan.name_column << "` column, description = the `"
      << plan.bullet_column << "` column.";
  if (!catalog.unused_columns.empty()) {
    out << " Source columns not used (no such catalog range):";
    for (const std::string& c : catalog.unused_columns) out << " " << c;
    out << ".";
  }
  out << "\n\n";
  table_head(out,
             {"#", "in", "name", "description", "gr", "source", "printed at yd", "computed at yd",
              "G1 BC", "BC from", "air", "OGW 100 yd lb", "SEL", "CXP", "note"});
  for (const BuiltRow& r : catalog.rows) {
    // The air matters only to computed velocities, so a row with printed figures at every range
    // shows "-" in that column.
    const bool any_computed = std::count(r.computed.begin(), r.computed.end(), true) > 0;
    // The cells must keep the order of the fifteen names above. source_row counts from zero and is
    // printed from one, so index 0 appears as 1.
    table_row(
        out,
        {std::to_string(r.source_row + 1), files::number_item(r.record.diameter), r.record.name,
         r.record.description, files::number_item(r.record.weight), r.source_name,
         join_ranges(r, plan, false), join_ranges(r, plan, true), bc_cell(r),
         bc_origin_text(r, sources), any_computed ? std::string(standard_air_text(r.air)) : "-",
         fixed_text(r.game_weight, 1), r.record.guide_class,
         r.record.cxp + (r.expansion_assumed ? " (assumed)" : ""), r.note.empty() ? "-" : r.note});
  }
  out << "\n";
  // Without this return, a catalog with no rows left out would still get the explanation and an
  // empty table.
  if (catalog.left_out.empty()) return;
  out << "Left out (tools/sources/left_out.tsv): the rows of the table that cannot be given a "
         "velocity at every range. The builder builds each of them and refuses it; its "
         "finding stands beside the reason.\n\n";
  table_head(out, {"#", "name", "description", "gr", "the builder finds", "why"});
  for (const LeftOutRow& r : catalog.left_out) {
    table_row(out, {std::to_string(r.source_row + 1), r.name, r.bullet, r.weight, r.fault, r.why});
  }
  out << "\n";
}

void write_diameter_list(std::ostringstream& out, const std::vector<BuiltCatalog>& catalogs,
                         const Sources& sources) {
  // The count follows the list, but the span .172 to .620 is fixed text and must be changed along
  // with the diameters.
  out << "## PROBUL.DTA\n\n"
      << "The count, then one diameter (inch) per line in the plain form, CR LF line ends: "
      << std::to_string(sources.probul_diameters.size())
      << " common bullet diameters from .172 to .620 inch, the standard bullet diameters of "
         "the cartridges named, from tools/sources/probul_diameters.tsv, in its order. The "
         "last column counts the catalog records of that diameter.\n\n";
  table_head(out, {"in", "cartridges", "catalog records"});
  // probul_uses is read with the same index, so it needs an entry for each diameter.
  for (std::size_t i = 0; i < sources.probul_diameters.size(); ++i) {
    const float d = sources.probul_diameters[i];
    std::size_t records = 0;
    for (const BuiltCatalog& catalog : catalogs) {
      // Compares exactly, with no tolerance: a .3085 record is not counted under .308. A diameter
      // without records keeps its row, with 0.
      records += std::count_if(catalog.rows.begin(), catalog.rows.end(),
                               [&](const BuiltRow& r) { return r.record.diameter == d; });
    }
    table_row(out, {files::number_item(d), sources.probul_uses[i], std::to_string(records)});
  }
}

}  // namespace

std::string fixed_text(double value, int decimals) {
  // Parentheses matter: braces would make a string of two characters instead of twelve # signs.
  // The wide whole part leaves padding, which is cut off below. With 0 decimals the mask gets no
  // point, so none is printed.
  std::string mask(12, '#');
  if (decimals > 0) mask += "." + std::string(decimals, '#');
  std::string text = common::format_masked(value, mask);
  return text.substr(text.find_first_not_of(' '));
}

// Entries follow the order of catalogs, rows and published figures, which is also the order of the
// printed table. Each holds pointers into the argument, so the catalogs must outlive the result
// and their rows must not be reallocated meanwhile.
std::vector<ModelCheck> model_checks(const std::vector<BuiltCatalog>& catalogs) {
  std::vector<ModelCheck> checks;
  for (const BuiltCatalog& catalog : catalogs) {
    for (const BuiltRow& row : catalog.rows) {
      for (const PublishedVelocity& p : row.published) {
        // The values fill ModelCheck by position, so its member order matters. row.model needs a
        // value at every published range, including ranges the catalog itself does not have.
        checks.push_back({&catalog, &row, p.range, p.velocity, row.model.at(p.range)});
      }
    }
  }
  return checks;
}

// Each section but the last ends with a blank line, so the next heading starts cleanly; a section
// added here should do the same.
std::string sources_report(const std::vector<BuiltCatalog>& catalogs, const Sources& sources) {
  std::ostringstream out;
  write_forms(out, sources);
  write_air_rules(out, catalogs, sources);
  write_expansion_words(out);
  write_checks(out, catalogs);
  for (const BuiltCatalog& catalog : catalogs) write_catalog(out, catalog, sources);
  write_diameter_list(out, catalogs, sources);
  return out.str();
}

}  // namespace tools
