/*
 * Takes a record out of a catalog as an edit proved in memory before the file is touched. The
 * catalog is locked, read and checked, the choice becomes an index into its layout, and that
 * record is cut out of the bytes. The result is parsed again and compared with the old records
 * less that one, and replaces the file only if they agree. A dry run stops once the index is
 * known.
 */
#include "spload/remove_command.h"

#include <string>
#include <vector>

#include "common/file_guard.h"
#include "common/printable.h"
#include "files/file_kind.h"
#include "spload/catalog_edit.h"
#include "spload/check.h"
#include "spload/data_file.h"
#include "spload/record_choice.h"

namespace spload {
namespace {

const OptionSpec kOwn[] = {
    {"--record", "N", "the record to remove by its number, 1 the first after the header"},
    {"--name", "TEXT", "the one record whose name or bullet holds TEXT (any case)"},
    {"--dry-run", "", "say which record would go, and leave the catalog as it is"},
};

constexpr std::string_view kAbout =
    "Takes one record out of a catalog, named by its number as spcalc and 'spload add'\n"
    "count them (1 the first after the header) or by a text of its name or bullet, as\n"
    "ggreport's --name looks: a record whose name or bullet is the text (any case) goes\n"
    "before those that only hold it. None or several matching: the catalog stays as\n"
    "it is, the candidates are listed (status 1). The end record, which every catalog\n"
    "needs, is never removed.\n"
    "Every other byte of the catalog stays as it was; the file is written beside\n"
    "itself and renamed over, its permission bits kept, while no other program of the\n"
    "suite changes it. A catalog that 'spload check' finds errors in is not changed.\n";

CommandResult run(const Invocation& call) {
  const std::string catalog(call.args.one_operand("the catalog (CATALOG.DAT)"));
  const RecordChoice choice = read_record_choice(call.args);
  // add's rule: a catalog you may not write, or a name that is another of the suite's files,
  // is not replaced, and the lock is held from before the read until after the rename.
  check_catalog_to_change(catalog);
  common::FileLock lock(catalog);
  CatalogLayout layout;
  const std::string bytes = read_checked_catalog(catalog, layout, call.err);
  const std::vector<files::CatalogRecord>& records = layout.content.records;
  // The index counts from 0 and the messages from 1, so --record 1 is records[0]. A choice that
  // fits no record, or several, must not return from here, since records[index] is read next.
  const std::size_t index = chosen_record(catalog, records, choice, true);
  const std::string shown = common::printable(catalog, common::BadByteForm::hex);
  const std::string printable_record =
      common::printable(record_text(records[index]), common::BadByteForm::hex);
  if (call.args.has("--dry-run")) {
    call.out << shown << ": record " << index + 1 << " would be removed: " << printable_record
             << '\n';
    return 0;
  }
  const std::string changed = remove_record(bytes, layout, index);
  // What is left must read back as the same records but the one removed.
  CatalogLayout after;
  std::vector<files::CatalogRecord> expected = records;
  expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
  // A wrong cut could still parse without errors, so the records and ranges are compared too: for
  // records A, B, C and index 1, what reads back must be A, C.
  if (has_errors(check_bytes(changed, FileKind::catalog, &after)) ||
      after.content.records != expected || after.content.ranges != layout.content.ranges) {
    throw DataFileError(catalog + ": the catalog would not read back without record " +
                        std::to_string(index + 1) + "; nothing removed");
  }
  // Asked before the replacement, because the rename puts a new file under this name and the old
  // file's other links can no longer be seen through it.
  const std::string link_note = hard_link_note(catalog);
  replace_data_file(catalog, changed, call.notices);
  if (!link_note.empty()) call.err << link_note << '\n';
  call.out << shown << ": record " << index + 1 << " removed: " << printable_record << '\n';
  return CommandResult::file_changed();
}

}  // namespace

const Command& remove_command() {
  // Static like the command, so that the array the command is given lives as long as the reference
  // handed out.
  static const std::span<const OptionSpec> groups[] = {kOwn};
  static const Command command{"remove",
                               "CATALOG.DAT --record N | --name TEXT [--dry-run]",
                               "take one record out of a catalog",
                               kAbout,
                               groups,
                               run};
  return command;
}

}  // namespace spload
