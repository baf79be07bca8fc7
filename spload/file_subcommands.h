#ifndef SPLOAD_FILE_SUBCOMMANDS_H_
#define SPLOAD_FILE_SUBCOMMANDS_H_

#include <string_view>

#include "spload/subcommands.h"

namespace spload {

/// spload add CATALOG.DAT: a load computed at the catalog's ranges, put before its end
/// record.
int run_add(const Invocation& call);
extern const std::string_view kAddAbout;
extern const OptionGroups kAddOptions;

/// spload check FILE...: catalogs, *.CHK, *.LVL and DEFAULT.DFT as the calculator reads them.
int run_check(const Invocation& call);
extern const std::string_view kCheckAbout;
extern const OptionGroups kCheckOptions;

/// spload export CATALOG.DAT: the catalog as CSV.
int run_export(const Invocation& call);
extern const std::string_view kExportAbout;
extern const OptionGroups kExportOptions;

/// spload import FILE.csv --out CATALOG.DAT: a catalog from a CSV.
int run_import(const Invocation& call);
extern const std::string_view kImportAbout;
extern const OptionGroups kImportOptions;

}  // namespace spload

#endif  // SPLOAD_FILE_SUBCOMMANDS_H_
