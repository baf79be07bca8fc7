// CSV of arbitrary bytes through the CSV reader and the catalog import. The reader either
// refuses the text or gives rows whose cells, written again as RFC 4180, read back the
// same. A CSV that imports gives a catalog that the calculator's reader takes back record
// for record, and whose export imports to the same catalog again.
#include <string>

#include "files/catalog_file.h"
#include "fuzz/fuzz_support.h"
#include "spload/check.h"
#include "spload/csv_io.h"
#include "spload/csv_reader.h"

namespace {

// Encloses the text in quotes and doubles each quote inside it, so a"b becomes "a""b". Quoting
// every cell, needed or not, lets commas and line ends inside a cell survive the second read.
std::string quoted(const std::string& text) {
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

// Compares exactly, floats included, with no tolerance. The record counts are checked first
// because a failed check does not return, which keeps b.records[i] in range.
void same_records(const spload::CatalogContent& a, const spload::CatalogContent& b,
                  std::string_view what) {
  fuzz::check(a.ranges == b.ranges, what, "ranges");
  fuzz::check(a.records.size() == b.records.size(), what, "record count");
  for (std::size_t i = 0; i < a.records.size(); ++i) {
    const files::CatalogRecord& x = a.records[i];
    const files::CatalogRecord& y = b.records[i];
    fuzz::check(x.diameter == y.diameter && x.weight == y.weight && x.velocities == y.velocities,
                what, "numbers of record " + std::to_string(i + 1));
    fuzz::check(x.name == y.name && x.guide_class == y.guide_class && x.cxp == y.cxp &&
                    x.description == y.description,
                what, "texts of record " + std::to_string(i + 1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string csv(reinterpret_cast<const char*>(data), size);
  std::vector<spload::CsvRow> rows;
  try {
    rows = spload::read_csv(csv);
  } catch (const spload::CsvError& error) {
    // A refusal is a valid outcome and ends the run, provided its position counts from 1.
    fuzz::check(error.position().line >= 1 && error.position().column >= 1,
                "an error position before the start");
    return 0;
  }
  std::string again;
  for (const spload::CsvRow& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Cell positions count from 1 while i counts from 0, so the first cell of a row must report
      // 1.
      fuzz::check(row[i].position.cell == static_cast<int>(i) + 1, "a cell numbered wrong");
      again += (i ? "," : "") + quoted(row[i].text);
    }
    again += "\r\n";
  }
  // Stands outside any try block: text built from cells that were read must be accepted, and a
  // CsvError here would escape and stop the run as a crash.
  std::vector<spload::CsvRow> back = spload::read_csv(again);
  fuzz::check(back.size() == rows.size(), "rows written again read back as another number");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    fuzz::check(back[r].size() == rows[r].size(), "a row written again has other cells");
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      fuzz::check(back[r][i].text == rows[r][i].text, "a cell written again reads back changed");
    }
  }

  spload::CatalogContent content;
  try {
    // Imports the original input, not the rewritten text, so the import meets the quoting and line
    // ends as they came.
    content = spload::import_csv(csv, spload::ImportSettings{});
  } catch (const spload::ImportError& error) {
    fuzz::check(!error.findings().empty(), "an import refused without a finding");
    return 0;
  }
  const std::string catalog = files::catalog_text(content.ranges, content.records);
  spload::CatalogLayout layout;
  // Passes the catalog text through the checker for the sake of layout, whose content holds the
  // ranges and records read back from it.
  spload::check_bytes(catalog, spload::FileKind::catalog, &layout);
  same_records(layout.content, content, "an imported catalog reads back changed");
  // Second round trip, through CSV instead of catalog text. The import is again unguarded, so an
  // exported catalog that is refused stops the run just as a changed one does.
  spload::CatalogContent reimported =
      spload::import_csv(spload::export_csv(content), spload::ImportSettings{});
  same_records(reimported, content, "an exported catalog imports changed");
  return 0;
}
