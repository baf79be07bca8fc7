/*
 * Gathers the command rows into one table and writes the program's own messages. Each row comes
 * from a function in that command's header, so a new command needs its include and its place in
 * the table.
 */
#include "spload/command.h"

#include "common/printable.h"
#include "spload/add_command.h"
#include "spload/bc_command.h"
#include "spload/card_command.h"
#include "spload/check_command.h"
#include "spload/chrono_command.h"
#include "spload/export_command.h"
#include "spload/import_command.h"
#include "spload/ladder_command.h"
#include "spload/mpbr_command.h"
#include "spload/remove_command.h"
#include "spload/table_command.h"

namespace spload {

// The table is static, built on the first call, so the returned span stays valid after the
// function returns.
std::span<const Command> commands() {
  // One row per command, in the order of the help; each is defined in its own file.
  static const Command table[] = {table_command(),  mpbr_command(),   card_command(),
                                  add_command(),    remove_command(), chrono_command(),
                                  bc_command(),     ladder_command(), check_command(),
                                  export_command(), import_command()};
  return table;
}

void report(std::ostream& err, std::string_view message) {
  err << "spload: " << common::printable(message, common::BadByteForm::hex) << '\n';
}

}  // namespace spload
