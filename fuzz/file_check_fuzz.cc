// Files of arbitrary bytes through spload check, as each of the four kinds. Every finding
// stands inside the file (a line and column it has, or just past its end), in file order.
// A catalog without errors takes a new record before its end record: the result has no
// errors, one record more, and every other byte as it was (but the separator before an end
// record that shared the last record's line, which becomes a line end).
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "files/catalog_file.h"
#include "fuzz/fuzz_support.h"
#include "spload/catalog_edit.h"
#include "spload/check.h"

constexpr std::string_view kLineEnds[] = {"\r\n", "\n", "\r"};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Lines end at LF, CR LF or a CR alone.
  int lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++lines;
    }
  }
  for (spload::FileKind kind : {spload::FileKind::catalog, spload::FileKind::reference,
                                spload::FileKind::limits, spload::FileKind::settings}) {
    spload::CatalogLayout layout;
    const std::vector<spload::Finding> findings = spload::check_bytes(bytes, kind, &layout);
    for (std::size_t i = 0; i < findings.size(); ++i) {
      const spload::Finding& f = findings[i];
      fuzz::check(f.line >= 1 && f.line <= lines && f.column >= 1, "a finding outside the file",
                  std::to_string(f.line) + ":" + std::to_string(f.column));
      fuzz::check(!f.message.empty(), "a finding without a message");
      if (i > 0) {
        const spload::Finding& e = findings[i - 1];
        fuzz::check(e.line < f.line || (e.line == f.line && e.column <= f.column),
                    "findings out of file order");
      }
    }
    if (kind != spload::FileKind::catalog || spload::has_errors(findings)) continue;
    files::CatalogRecord record{.308f,
                                "NEW, LOAD",
                                "2",
                                "1.5",
                                "TEST",
                                150,
                                std::vector<float>(layout.content.ranges.size(), 2000)};
    const std::string line = spload::record_line(record);
    const std::string changed = spload::insert_before_end(bytes, layout, line);
    spload::CatalogLayout after;
    const std::vector<spload::Finding> again =
        spload::check_bytes(changed, spload::FileKind::catalog, &after);
    fuzz::check(!spload::has_errors(again), "a record added to a sound catalog gives errors");
    fuzz::check(after.records == layout.records + 1, "the added record is not read");
    fuzz::check(after.content.records.back().name == "NEW, LOAD", "the added record reads changed");
    // An end record after another record on its line is put on a line of its own: the
    // blanks and comma between the two give way to a line end.
    const std::size_t end_at = layout.end_record;
    std::size_t line_start = end_at;
    while (line_start > 0 && bytes[line_start - 1] != '\n' && bytes[line_start - 1] != '\r') {
      --line_start;
    }
    if (bytes.find_first_not_of(" \t", line_start) < end_at) {
      std::size_t cut = end_at;
      while (cut > line_start && (bytes[cut - 1] == ' ' || bytes[cut - 1] == '\t')) --cut;
      if (cut > line_start && bytes[cut - 1] == ',') --cut;
      while (cut > line_start && (bytes[cut - 1] == ' ' || bytes[cut - 1] == '\t')) --cut;
      const std::size_t tail = bytes.size() - end_at;
      fuzz::check(changed.compare(0, cut, bytes, 0, cut) == 0 && changed.size() > cut + tail &&
                      changed.compare(changed.size() - tail, tail, bytes, end_at, tail) == 0,
                  "adding a record changed other bytes of the catalog");
      const std::string between = changed.substr(cut, changed.size() - tail - cut);
      const bool one_line = std::any_of(
          std::begin(kLineEnds), std::end(kLineEnds),
          [&](std::string_view e) { return between == std::string(e) + line + std::string(e); });
      fuzz::check(one_line, "the record's line is not all that is put between the two records");
      continue;
    }
    std::string without = changed;
    const std::size_t at = without.find(line, layout.end_record > 2 ? layout.end_record - 2 : 0);
    fuzz::check(at != std::string::npos, "the added line is not where it belongs");
    without.erase(at, line.size());
    // Take out the line end that follows it.
    if (without.compare(at, 2, "\r\n") == 0) {
      without.erase(at, 2);
    } else {
      without.erase(at, 1);
    }
    fuzz::check(without == bytes, "adding a record changed other bytes of the catalog");
  }
  return 0;
}
