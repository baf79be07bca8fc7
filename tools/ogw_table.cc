/*
 * Parses the text of OGW.TXT into its settings and rows, then builds the records of a game-guide
 * reference file from them. The reader compares the rows with the generators' ladder before it
 * returns, so the conversion takes codes and game weights over without checking them again. No
 * state is kept between calls; the table is the only link between the two steps.
 */
#include "tools/ogw_table.h"

#include <algorithm>
#include <sstream>

#include "common/text_to_number.h"
#include "files/text_file.h"
#include "generators/ladder.h"
#include "tools/tsv_table.h"

namespace tools {
namespace {

constexpr std::string_view kProportionLabel = "BULLET PROPORTION =";

}  // namespace

OgwTable read_ogw_table(const std::string& bytes) {
  std::istringstream stream(bytes);
  files::ItemReader in(stream.rdbuf());
  OgwTable table;
  // The label and the proportion form one text item, so the number is what remains after the label
  // is cut off.
  std::string settings = in.read_text();
  if (!settings.starts_with(kProportionLabel)) {
    throw InputError("OGW.TXT line 1 does not start with \"" + std::string(kProportionLabel) +
                     "\": " + settings);
  }
  table.proportion = common::text_to_number(settings.substr(kProportionLabel.size()));
  table.factor_name = in.read_text();
  if (table.factor_name != "RIFLE" && table.factor_name != "PISTOL") {
    throw InputError("OGW.TXT line 1 names neither RIFLE nor PISTOL: " + table.factor_name);
  }
  // The empty line counts as one item; unless it is consumed here, the first row would begin one
  // item too early.
  if (!in.read_text().empty()) throw InputError("OGW.TXT line 2 is not empty");
  // The end is tested only between rows, so a file cut inside a row fails in one of the item
  // reads, not with an InputError.
  while (!in.at_end()) {
    OgwRow row;
    row.diameter = in.read_number();
    row.weight = in.read_number();
    row.velocity = in.read_number();
    row.game_weight = in.read_number();
    row.code = in.read_text();
    table.rows.push_back(row);
  }
  // The count must match before the loop below, which uses the row number as an index into the
  // ladder.
  if (table.rows.size() != generators::kLadder.size()) {
    throw InputError("OGW.TXT has " + std::to_string(table.rows.size()) + " rows, not " +
                     std::to_string(generators::kLadder.size()));
  }
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const generators::GameClass& c = generators::kLadder[i];
    const OgwRow& row = table.rows[i];
    // Game weights are compared exactly, without a tolerance.
    if (row.code != c.code || row.game_weight != c.weight) {
      throw InputError("OGW.TXT row " + std::to_string(i + 1) + " is " + row.code + ", " +
                       files::number_item(row.game_weight) + " lb, not class " +
                       std::string(c.code));
    }
  }
  return table;
}

std::vector<files::CatalogRecord> reference_cartridges(const OgwTable& table) {
  // With rows at 851 and 1000 ft/s, every record gets the name "OGW 1000 FPS".
  float velocity = 0;
  for (const OgwRow& row : table.rows) velocity = std::max(velocity, row.velocity);
  const std::string name = "OGW " + files::number_item(velocity) + " FPS";
  const std::string description =
      "PROP " + files::number_item(table.proportion) + " " + table.factor_name;
  std::vector<files::CatalogRecord> references;
  for (const OgwRow& row : table.rows) {
    // The values are matched by position, so their order must not change.
    references.push_back({row.diameter,
                          name,
                          row.code,
                          std::string(kReferenceCxp),
                          description,
                          row.weight,
                          {row.velocity},
                          row.game_weight});
  }
  return references;
}

}  // namespace tools
