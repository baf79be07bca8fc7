#ifndef SPLOAD_CATALOG_EDIT_H_
#define SPLOAD_CATALOG_EDIT_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/catalog_file.h"
#include "spload/check.h"

namespace spload {

/// A record that cannot be written so that the calculator reads it back as given.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Why a text cannot stand in a catalog, or nothing when it can: a control character, or
/// a text the item reader would give back otherwise once written (a double quote, which
/// ends a quoted text and starts one at the front; leading blanks, which it skips).
std::optional<std::string> text_refusal(std::string_view field, std::string_view text);

/// One record as the catalogs write it: its items ", " apart, without a line end. Raises
/// RecordError naming the field when a text cannot be held.
std::string record_line(const files::CatalogRecord& record);

/// The catalog with `line` inserted as a line of its own before the item that starts at
/// `at` (a record's or the end record's diameter); every other byte stays as it was, but
/// for an item that stands after another record on its line: that line is broken there.
/// The new line ends as the file's lines end (LF, CR LF or CR alone; CR LF when the file
/// tells nothing).
std::string insert_line(std::string_view catalog, std::size_t at, std::string_view line);

/// insert_line before the end record.
std::string insert_before_end(std::string_view catalog, const CatalogLayout& layout,
                              std::string_view line);

/// The catalog without its record `index` (from 0; layout.records of them): the bytes
/// from its first item to the next record's (or the end record's) go, and every other byte
/// stays. A record that has its lines to itself takes them along; one that stands after
/// another record on a line takes the separator before it, so that the lines around keep
/// their line ends.
std::string remove_record(std::string_view catalog, const CatalogLayout& layout, std::size_t index);

/// Where a new record goes among a catalog's records: after those of a smaller diameter,
/// and of the same diameter and a weight no greater, when the catalog is in that order;
/// else after the last one (the number of records).
std::size_t ordered_place(const CatalogLayout& layout, const files::CatalogRecord& record);

/// The output rule of a catalog that add or remove changes where it stands: a file that
/// its first bytes show to be of another kind is refused as that ("FILE: is a *.LVL file,
/// not a catalog"), and so is a catalog you may not write (files::OutputRefused).
void check_catalog_to_change(const std::string& catalog);

}  // namespace spload

#endif  // SPLOAD_CATALOG_EDIT_H_
