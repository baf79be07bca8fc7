#include "spload/check_command.h"

#include <optional>
#include <string>
#include <vector>

#include "common/printable.h"
#include "common/replacement_file.h"
#include "spload/check.h"
#include "spload/data_file.h"

namespace spload {
namespace {

constexpr std::string_view kAbout =
    "Checks catalogs (*.DAT), *.CHK, *.LVL and DEFAULT.DFT files item by item as\n"
    "spcalc reads them, and reports each problem as FILE:LINE:COLUMN: error|warning:\n"
    "message, with the record and what spcalc would do. A temporary that a killed\n"
    "write of FILE left beside it (FILE.PID.XXXXXX.tmp, its process gone, older\n"
    "than 60 s) is named as a warning; the next write of FILE removes it. The\n"
    "status is 0 when no file has an error (warnings allowed), 1 otherwise.\n";

// Each file by the kind its name tells (*.DAT, *.CHK, *.LVL, *.DFT), the findings on the
// standard output; a file that cannot be checked is reported and the others still are.
// 1 when any file has an error or cannot be read.
CommandResult run(const Invocation& call) {
  const std::vector<std::string_view>& names = call.args.operands();
  if (names.empty()) throw UsageError("no file to check");
  int status = 0;
  for (std::string_view operand : names) {
    const std::string name(operand);
    std::optional<FileKind> kind = kind_of(name);
    if (!kind) {
      report(call.err, name + ": not a *.DAT, *.CHK, *.LVL or *.DFT file, nor one by its content");
      status = 1;
      continue;
    }
    try {
      std::vector<Finding> findings = check_bytes(read_data_file(name), *kind);
      print_findings(call.out, name, findings);
      if (has_errors(findings)) status = 1;
    } catch (const DataFileError& error) {
      report(call.err, error.what());
      status = 1;
    }
    for (const common::StaleTemporary& stale : common::stale_temporaries(name)) {
      call.out << common::printable(stale.name, common::BadByteForm::hex)
               << ": warning: a temporary left by process " << stale.pid
               << ", which no longer runs; the next write of "
               << common::printable(name, common::BadByteForm::hex) << " removes it\n";
    }
  }
  return status;
}

}  // namespace

const Command& check_command() {
  static const Command command{
      "check", "FILE...", "check catalogs, *.CHK, *.LVL and DEFAULT.DFT files", kAbout, {}, run};
  return command;
}

}  // namespace spload
