/*
 * Carries out the export command: it settles where the CSV goes, reads the catalog, builds the
 * whole CSV in memory and writes it last. Because of that order, a refused output name stops the
 * command before the catalog is read, and an exception while reading or converting leaves an
 * existing output file untouched.
 */
#include "spload/export_command.h"

#include <string>

#include "files/file_kind.h"
#include "outputs/output_rule.h"
#include "spload/check.h"
#include "spload/csv_io.h"
#include "spload/data_file.h"

namespace spload {
namespace {

const OptionSpec kOwn[] = {
    {"--out", "FILE", "write the CSV to FILE (- or none: standard output)"},
    {"--force", "", "let --out replace a catalog or other suite file"},
};

constexpr std::string_view kAbout =
    "Writes a catalog as CSV (RFC 4180): a header row diameter_in, name, class, cxp,\n"
    "description, weight_gr and a column per range (v300_fps), then a row per\n"
    "record.\n"
    "A text that a spreadsheet would take for a formula (it begins with = + - or @),\n"
    "or that begins with ', is written with a ' before it; import takes exactly one\n"
    "leading ' off again.\n"
    "--out is never the catalog itself (through any name or link), nor a file you\n"
    "may not write; it replaces a file of the suite of another kind (a catalog,\n"
    "*.LVL, *.CHK, DEFAULT.DFT), a chronograph export or a drag table only with\n"
    "--force (status 2).\n";

CommandResult run(const Invocation& call) {
  const std::string catalog(call.args.one_operand("the catalog (CATALOG.DAT)"));
  std::optional<std::string_view> out = call.args.value("--out");
  // Standard output has no file to protect, so the check is skipped for it. The catalog is passed
  // as an input, which --force does not let the output replace.
  if (out && *out != "-") {
    outputs::check_output(std::string(*out), files::FileKind::loads_csv, {catalog},
                          call.args.has("--force"));
  }
  CatalogLayout layout;
  read_checked_catalog(catalog, layout, call.err);
  const std::string csv = export_csv(layout.content);
  // Standard output goes through call.out, so write_output_file is not reached with "-" and its
  // own branch for std::cout stays out of play.
  if (!out || *out == "-") {
    call.out << csv;
  } else {
    write_output_file(std::string(*out), csv, call.notices);
  }
  return 0;
}

}  // namespace

const Command& export_command() {
  // Static, because the command is returned by reference and its span of groups points into this
  // array; both must outlive the call.
  static const std::span<const OptionSpec> groups[] = {kOwn};
  static const Command command{
      "export", "CATALOG.DAT [--out FILE]", "write a catalog as CSV", kAbout, groups, run};
  return command;
}

}  // namespace spload
