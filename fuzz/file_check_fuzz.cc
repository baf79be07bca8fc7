// Files of arbitrary bytes through spload check, as each of the four kinds. Every finding
// stands inside the file (a line and column it has, or just past its end), in file order.
// A catalog without errors takes a new record before its end record: the result has no
// errors, one record more, and every other byte as it was (but for the separator between a
// record and an end record on its line, which gives way to a line end).
#include <algorithm>
#include <string>

#include "files/catalog_file.h"
#include "fuzz/fuzz_support.h"
#include "spload/catalog_edit.h"
#include "spload/check.h"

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
    // Every byte is kept but for the new line and its line end; where the end record stood
    // on a record's line, the separator between the two (blanks and a comma) gave way to a
    // line end as well.
    std::size_t line_start = layout.end_record;
    while (line_start > 0 && bytes[line_start - 1] != '\n' && bytes[line_start - 1] != '\r') {
      --line_start;
    }
    const std::size_t at = changed.find(line, line_start);
    fuzz::check(at != std::string::npos, "the added line is not where it belongs");
    const auto strip_line_end = [](std::string_view text, bool at_front) {
      for (std::string_view end : {"\r\n", "\n", "\r"}) {
        if (at_front && text.starts_with(end)) return text.substr(end.size());
        if (!at_front && text.ends_with(end)) return text.substr(0, text.size() - end.size());
      }
      return text;
    };
    const std::string_view rest =
        strip_line_end(std::string_view(changed).substr(at + line.size()), true);
    fuzz::check(bytes.size() >= rest.size() && std::string_view(bytes).ends_with(rest),
                "adding a record changed the bytes after it");
    const std::string_view kept = std::string_view(bytes).substr(0, bytes.size() - rest.size());
    std::string_view before = std::string_view(changed).substr(0, at);
    if (before != kept) {
      before = strip_line_end(before, false);
      fuzz::check(kept.starts_with(before) &&
                      kept.substr(before.size()).find_first_not_of(" \t,") == std::string::npos &&
                      std::count(kept.begin() + static_cast<std::ptrdiff_t>(before.size()),
                                 kept.end(), ',') <= 1,
                  "adding a record changed other bytes of the catalog");
    }
  }
  return 0;
}
