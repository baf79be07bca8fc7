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

/// The catalog with `line` inserted as a line of its own before the end record; every
/// other byte stays as it was. The new line ends as the line before the end record ends
/// (CR LF when that tells nothing).
std::string insert_before_end(std::string_view catalog, const CatalogLayout& layout,
                              std::string_view line);

}  // namespace spload

#endif  // SPLOAD_CATALOG_EDIT_H_
