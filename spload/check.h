#ifndef SPLOAD_CHECK_H_
#define SPLOAD_CHECK_H_

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "files/catalog_file.h"
#include "files/file_kind.h"

namespace files {
class ItemReader;
}  // namespace files

namespace spload {

/// The suite's kinds of file; check reads a catalog, a reference file, a limit file and a
/// settings file.
using FileKind = files::FileKind;

/// The kind check reads `name` as: what its suffix tells (*.DAT, *.CHK, *.LVL, *.DFT),
/// else what its first bytes show (files::kind_to_read); nothing for any other file, a
/// CSV of loads included.
std::optional<FileKind> kind_of(std::string_view name);

enum class Severity { warning, error };

/// One problem of a file, where an editor can jump to it (line and column from 1, the
/// column in bytes).
struct Finding {
  Severity severity = Severity::error;
  int line = 1;
  int column = 1;
  std::string message;
};

/// A catalog's ranges and records, as read or to be written.
struct CatalogContent {
  std::vector<float> ranges;  // yd
  std::vector<files::CatalogRecord> records;
};

/// What check read of a catalog, and where its end record stands.
struct CatalogLayout {
  CatalogContent content;
  std::size_t end_record = 0;              // offset of the end record's first item
  int records = 0;                         // records before the end record
  std::vector<std::size_t> record_starts;  // offset of each record's first item
};

/// Reads a file's bytes item by item as the calculator reads them and reports what it
/// would stumble on (errors) or what looks wrong (warnings), in file order. For a catalog
/// without errors, `layout` (when given) tells where its parts stand. `kind` is one that
/// kind_of gives (std::invalid_argument for another).
std::vector<Finding> check_bytes(std::string_view bytes, FileKind kind,
                                 CatalogLayout* layout = nullptr);

/// A program's read of the items of a limit or settings file (into the game guide it uses).
using ReadItems = std::function<void(files::ItemReader&)>;

/// check_bytes of a limit or settings file whose items `read` takes in place of check's own
/// read, so that the program's read is the one checked and the bytes are read once. `read`
/// takes what check's own read takes: the header and the 16 rows of a limit file, the 44
/// items of a settings file (std::invalid_argument for another kind or count).
std::vector<Finding> check_bytes(std::string_view bytes, FileKind kind, const ReadItems& read);

/// "FILE:LINE:COLUMN: error: message", the file's name and the message (which may quote a
/// cell of a CSV) with their control bytes shown as \xNN.
std::string format_finding(std::string_view name, const Finding& finding);

/// True when any finding is an error.
bool has_errors(const std::vector<Finding>& findings);

/// Writes the findings of the file `name`, one line each, as format_finding shows them.
void print_findings(std::ostream& out, std::string_view name, const std::vector<Finding>& findings);

/// The bytes of the catalog `name` when check finds no error in it, with its layout. A
/// catalog that cannot be read raises DataFileError; one with errors has its findings
/// printed on `err` and raises DataFileError "NAME: not used: it has errors ...".
std::string read_checked_catalog(const std::string& name, CatalogLayout& layout, std::ostream& err);

/// The same for a file of any kind (a catalog's layout when `layout` is given).
std::string read_checked_file(const std::string& name, FileKind kind, std::ostream& err,
                              CatalogLayout* layout = nullptr);

/// The same for a limit or settings file whose items `read` takes in the check's pass
/// (check_bytes with `read`): `read` has run when it returns; the findings of a file with
/// errors are printed as above, and the DataFileError raised whatever `read` took.
void read_checked_items(const std::string& name, FileKind kind, std::ostream& err,
                        const ReadItems& read);

}  // namespace spload

#endif  // SPLOAD_CHECK_H_
