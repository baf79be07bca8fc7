#include "spload/catalog_edit.h"

#include <sstream>

#include "common/printable.h"
#include "files/file_kind.h"
#include "files/text_file.h"
#include "outputs/output_rule.h"
#include "spload/text_positions.h"

namespace spload {

namespace {

constexpr std::string_view kSeparator = ", ";

// The text as the item reader takes it back from a record line.
std::string read_back(std::string_view item) {
  std::istringstream bytes(std::string(item) + std::string(kSeparator) + "0\r\n");
  files::ItemReader in(bytes.rdbuf());
  return in.read_text();
}

// A line ends at LF, at CR LF, or at a CR alone (a catalog of CR-only lines).
bool ends_line(std::string_view catalog, std::size_t i) {
  return catalog[i] == '\n' ||
         (catalog[i] == '\r' && (i + 1 == catalog.size() || catalog[i + 1] != '\n'));
}

// The line end the file uses: that of the line before `line_start`, else its first one,
// else CR LF.
std::string line_end_of(std::string_view catalog, std::size_t line_start) {
  const auto end_at = [&](std::size_t i) -> std::string {
    if (catalog[i] == '\r') return "\r";
    return i >= 1 && catalog[i - 1] == '\r' ? "\r\n" : "\n";
  };
  if (line_start >= 1) return end_at(line_start - 1);
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    if (ends_line(catalog, i)) return end_at(i);
  }
  return "\r\n";
}

// Where the item before the one at `at` ends on its line (which starts at `line_start`):
// before the comma and blanks that separate the two.
std::size_t end_of_item_before(std::string_view catalog, std::size_t line_start, std::size_t at) {
  std::size_t cut = at;
  while (cut > line_start && (catalog[cut - 1] == ' ' || catalog[cut - 1] == '\t')) --cut;
  if (cut > line_start && catalog[cut - 1] == ',') --cut;
  while (cut > line_start && (catalog[cut - 1] == ' ' || catalog[cut - 1] == '\t')) --cut;
  return cut;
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
      {"class", &record.guide_class},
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

std::string insert_line(std::string_view catalog, std::size_t at, std::string_view line) {
  std::size_t line_start = at;
  while (line_start > 0 && !ends_line(catalog, line_start - 1)) --line_start;
  const std::string end = line_end_of(catalog, line_start);
  // Blanks before the item on its line stay before it.
  if (catalog.substr(line_start, at - line_start).find_first_not_of(" \t") ==
      std::string_view::npos) {
    return std::string(catalog.substr(0, line_start)) + std::string(line) + end +
           std::string(catalog.substr(line_start));
  }
  // The item stands after another record on its line: the line is broken after that
  // record's last item (its separating comma and blanks give way to a line end), and the
  // new record gets a line of its own.
  const std::size_t cut = end_of_item_before(catalog, line_start, at);
  return std::string(catalog.substr(0, cut)) + end + std::string(line) + end +
         std::string(catalog.substr(at));
}

std::string remove_record(std::string_view catalog, const CatalogLayout& layout,
                          std::size_t index) {
  const std::size_t from = layout.record_starts.at(index);
  const std::size_t to =
      index + 1 < layout.record_starts.size() ? layout.record_starts[index + 1] : layout.end_record;
  const TextPositions lines(catalog);
  std::size_t cut = from;
  std::size_t resume = to;
  if (lines.starts_line(from) && lines.starts_line(to)) {
    cut = lines.line_start(from);
    resume = lines.line_start(to);
  } else if (lines.starts_line(to)) {
    // The record stands after another one on its line and the next starts a line of its
    // own: the separator before the record goes with it, the line end stays.
    cut = end_of_item_before(catalog, lines.line_start(from), from);
    resume = lines.line_start(to);
    if (resume > 0 && catalog[resume - 1] == '\n') --resume;
    if (resume > 0 && catalog[resume - 1] == '\r') --resume;
  }
  return std::string(catalog.substr(0, cut)) + std::string(catalog.substr(resume));
}

std::string insert_before_end(std::string_view catalog, const CatalogLayout& layout,
                              std::string_view line) {
  return insert_line(catalog, layout.end_record, line);
}

std::size_t ordered_place(const CatalogLayout& layout, const files::CatalogRecord& record) {
  const auto& records = layout.content.records;
  const auto key = [](const files::CatalogRecord& r) { return std::pair(r.diameter, r.weight); };
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (key(records[i]) < key(records[i - 1])) return records.size();  // not so ordered
  }
  std::size_t place = 0;
  while (place < records.size() && !(key(record) < key(records[place]))) ++place;
  return place;
}

void check_catalog_to_change(const std::string& catalog) {
  // Changed where it stands, the catalog is no output of another kind that --force could
  // replace: a file of another kind is simply not a catalog.
  const outputs::Recognised found = outputs::recognise(catalog);
  if (found.known() && found.kind != files::FileKind::catalog) {
    throw files::OutputRefused(common::printable(catalog, common::BadByteForm::hex) + ": is " +
                               found.name + ", not a catalog; nothing is written");
  }
  outputs::check_output(catalog, files::FileKind::catalog, {}, false);
}

}  // namespace spload
