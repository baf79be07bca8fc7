#include "spload/catalog_edit.h"

#include <sstream>

#include "files/text_file.h"

namespace spload {

namespace {

constexpr std::string_view kSeparator = ", ";

// The text as the item reader takes it back from a record line.
std::string read_back(std::string_view item) {
  std::istringstream bytes(std::string(item) + std::string(kSeparator) + "0\r\n");
  files::ItemReader in(bytes.rdbuf());
  return in.read_text();
}

std::string line_end_before(std::string_view catalog, std::size_t line_start) {
  if (line_start >= 2 && catalog.substr(line_start - 2, 2) == "\r\n") return "\r\n";
  if (line_start >= 1 && catalog[line_start - 1] == '\n') return "\n";
  std::size_t first = catalog.find('\n');
  if (first != std::string_view::npos && (first == 0 || catalog[first - 1] != '\r')) return "\n";
  return "\r\n";
}

}  // namespace

std::optional<std::string> text_refusal(std::string_view field, std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return "the " + std::string(field) + " holds a control character";
  }
  if (read_back(files::text_item(text)) == text) return std::nullopt;
  if (text.find('"') != std::string_view::npos) {
    return "the " + std::string(field) +
           " holds a double quote, which a catalog cannot hold there (write '' or in.)";
  }
  if (!text.empty() && text.front() == ' ') {
    return "the " + std::string(field) + " begins with a blank, which the reader skips";
  }
  return "the " + std::string(field) + " would read back as '" + read_back(files::text_item(text)) +
         "'";
}

std::string record_line(const files::CatalogRecord& record) {
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"name", &record.name},
      {"class", &record.sel},
      {"cxp", &record.cxp},
      {"description", &record.description}};
  std::string line = files::number_item(record.diameter);
  for (const auto& [field, text] : texts) {
    if (auto refusal = text_refusal(field, *text)) throw RecordError(*refusal);
    line += kSeparator;
    line += files::text_item(*text);
  }
  line += kSeparator;
  line += files::number_item(record.weight);
  for (float v : record.velocities) {
    line += kSeparator;
    line += files::number_item(v);
  }
  return line;
}

std::string insert_before_end(std::string_view catalog, const CatalogLayout& layout,
                              std::string_view line) {
  std::size_t at = layout.end_record;
  std::size_t line_start = at;
  while (line_start > 0 && catalog[line_start - 1] != '\n') --line_start;
  // Blanks before the end record on its line stay before it.
  bool starts_line = catalog.substr(line_start, at - line_start).find_first_not_of(" \t") ==
                     std::string_view::npos;
  if (starts_line) at = line_start;
  std::string result(catalog.substr(0, at));
  result += line;
  result += line_end_before(catalog, line_start);
  result += catalog.substr(at);
  return result;
}

}  // namespace spload
