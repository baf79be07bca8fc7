/*
 * Builds the text of catalogs, reference files and diameter lists in memory and returns it as one
 * string. Numbers and texts are first turned into items, and write_line then joins them into lines
 * through an ItemWriter. A record with the wrong number of velocities throws before its line is
 * written, and the caller then gets no text at all. The name matching stands apart from the
 * writing.
 */
#include "files/catalog_file.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "common/number_form.h"
#include "files/text_file.h"

namespace files {
namespace {

constexpr std::string_view kSeparator = ", ";

// One file line: the items with ", " between them, then CR LF.
void write_line(ItemWriter& out, const std::vector<std::string>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.write_text(kSeparator);
    out.write_text(items[i]);
  }
  out.line_end();
}

// The order must stay that of CatalogReader::read_record, which knows a field only by its place.
// The game weight is left out here, since only reference files have it.
std::vector<std::string> record_items(const CatalogRecord& record) {
  std::vector<std::string> items{number_item(record.diameter),  text_item(record.name),
                                 text_item(record.guide_class), text_item(record.cxp),
                                 text_item(record.description), number_item(record.weight)};
  for (float v : record.velocities) items.push_back(number_item(v));
  return items;
}

void check_velocity_count(const CatalogRecord& record, std::size_t count) {
  if (record.velocities.size() != count) {
    throw FormatError(record.name + ", " + record.description + ": " +
                      std::to_string(record.velocities.size()) + " velocities for " +
                      std::to_string(count) + " ranges");
  }
}

// std::tolower is undefined for negative values, which a plain char above 127 can have, hence the
// cast.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool same_any_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

bool contains_any_case(std::string_view text, std::string_view needle) {
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                     [](char x, char y) { return lower(x) == lower(y); }) != text.end();
}

std::string float_count(std::size_t count) { return number_item(static_cast<float>(count)); }

}  // namespace

NameMatch match_name(std::string_view name, std::string_view description, std::string_view text) {
  // Equality is tried on both fields first, because an equal text is also contained and would
  // otherwise count as the weaker match.
  if (same_any_case(name, text) || same_any_case(description, text)) return NameMatch::equals;
  if (contains_any_case(name, text) || contains_any_case(description, text)) {
    return NameMatch::contains;
  }
  return NameMatch::none;
}

// For example, 2820 arrives as " 2820 " and leaves as "2820"; a negative value keeps its minus
// sign.
std::string number_item(float value) {
  std::string text = common::plain_number(value);
  text.pop_back();                            // the blank after the number
  if (text.front() == ' ') text.erase(0, 1);  // the sign position of a positive value
  return text;
}

std::string text_item(std::string_view text) {
  std::string item(text);
  // Quotes are replaced before the item gets its own, so A, "B" becomes "A, 'B'" with only the
  // outer pair as double quotes.
  std::replace(item.begin(), item.end(), '"', '\'');
  if (item.find(',') != std::string::npos) item = "\"" + item + "\"";
  return item;
}

std::string catalog_text(const std::vector<float>& ranges,
                         const std::vector<CatalogRecord>& records) {
  std::ostringstream bytes;
  ItemWriter out(bytes);
  // The count comes first because the reader needs it to know how many ranges follow: three ranges
  // 0, 100 and 200 give "3, 0, 100, 200".
  std::vector<std::string> header{float_count(ranges.size())};
  for (float range : ranges) header.push_back(number_item(range));
  write_line(out, header);
  for (const CatalogRecord& record : records) {
    check_velocity_count(record, ranges.size());
    write_line(out, record_items(record));
  }
  // The end record needs a velocity for every range too, since the reader takes the same number of
  // items from each record.
  CatalogRecord end{kEndDiameter, "END", "-", "-", "-", 0, std::vector<float>(ranges.size(), 0)};
  write_line(out, record_items(end));
  return bytes.str();
}

std::string reference_file_text(const std::vector<CatalogRecord>& references) {
  std::ostringstream bytes;
  ItemWriter out(bytes);
  CatalogRecord end{kEndDiameter, "END", "-", "-", "-", 0, {0}, 0};
  auto write_reference = [&](const CatalogRecord& reference) {
    check_velocity_count(reference, 1);
    std::vector<std::string> items = record_items(reference);
    items.push_back(number_item(reference.game_weight));
    write_line(out, items);
  };
  for (const CatalogRecord& reference : references) write_reference(reference);
  write_reference(end);
  return bytes.str();
}

std::string diameter_list_text(const std::vector<float>& diameters) {
  std::ostringstream bytes;
  ItemWriter out(bytes);
  out.write_text(float_count(diameters.size()));
  out.line_end();
  for (float d : diameters) {
    out.write_text(number_item(d));
    out.line_end();
  }
  return bytes.str();
}

}  // namespace files
