/*
 * Turns catalog records and diameter lists, whose numbers are already text, into file text.
 * catalog_text writes a header, then passes each record through record_items and append_line, and
 * closes with an END record.
 */
#include "tools/catalog_file.h"

#include <algorithm>

#include "tools/tsv_table.h"

namespace tools {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kSeparator = ", ";

// Separators go between items only, and an empty list still gives a line end.
void append_line(std::string& out, const std::vector<std::string>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += kSeparator;
    out += items[i];
  }
  out += kLineEnd;
}

std::vector<std::string> record_items(const CatalogRecord& record) {
  std::vector<std::string> items{
      record.diameter,       text_item(record.name),        text_item(record.sel),
      text_item(record.cxp), text_item(record.description), record.weight};
  items.insert(items.end(), record.velocities.begin(), record.velocities.end());
  return items;
}

}  // namespace

std::string text_item(std::string_view text) {
  std::string item(text);
  // Inner double quotes become apostrophes first, so the only double quotes left are the pair put
  // around an item with a comma.
  std::replace(item.begin(), item.end(), '"', '\'');
  if (item.find(',') != std::string::npos) item = "\"" + item + "\"";
  return item;
}

std::string catalog_text(const std::vector<std::string>& ranges,
                         const std::vector<CatalogRecord>& records) {
  std::string out;
  std::vector<std::string> header{std::to_string(ranges.size())};
  header.insert(header.end(), ranges.begin(), ranges.end());
  append_line(out, header);
  for (const CatalogRecord& record : records) {
    // Velocities are matched to ranges by position alone, so a differing count is refused.
    if (record.velocities.size() != ranges.size()) {
      throw InputError(record.name + ", " + record.description + ": " +
                       std::to_string(record.velocities.size()) + " velocities for " +
                       std::to_string(ranges.size()) + " ranges");
    }
    append_line(out, record_items(record));
  }
  // One zero per range gives the END line as many items as a record.
  CatalogRecord end{"100", "END", "-", "-", "-", "0", std::vector<std::string>(ranges.size(), "0")};
  append_line(out, record_items(end));
  return out;
}

std::string diameter_list_text(const std::vector<std::string>& diameters) {
  std::string out = std::to_string(diameters.size());
  out += kLineEnd;
  for (const std::string& d : diameters) {
    out += d;
    out += kLineEnd;
  }
  return out;
}

}  // namespace tools
