/*
 * Holds the fixed table of the program's subcommands and hands it out as a read-only view; a row
 * joins a name, its help texts and its options with the function that runs it.
 */
#include "spload/subcommands.h"

#include "spload/file_subcommands.h"
#include "spload/table_command.h"

namespace spload {

// One row per subcommand; its options and what it does are in its own file.
const Subcommand kSubcommands[] = {
    {"table", "--mv V --bc BC [options]", "the downrange table of one load", kTableAbout,
     kTableOptions, run_table},
    {"add", "CATALOG.DAT --name T --mv V --bc BC --weight W --diameter D",
     "add a load to a catalog, its velocities at the catalog's ranges", kAddAbout, kAddOptions,
     run_add},
    {"check", "FILE...", "check catalogs, *.CHK, *.LVL and DEFAULT.DFT files", kCheckAbout,
     kCheckOptions, run_check},
    {"export", "CATALOG.DAT [--out FILE]", "write a catalog as CSV", kExportAbout, kExportOptions,
     run_export},
    {"import", "FILE.csv --out CATALOG.DAT [options]", "write a catalog from a CSV", kImportAbout,
     kImportOptions, run_import},
};

// The span points at the static array, so it stays valid for the whole run and copies no row.
std::span<const Subcommand> subcommands() { return kSubcommands; }

}  // namespace spload
