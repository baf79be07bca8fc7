// Turns the table of the optimum-game-weight generator into a game-guide reference file:
// ogw_to_chk <OGW.TXT> <*.CHK file>.
#include <iostream>
#include <string>

#include "common/error.h"
#include "files/catalog_file.h"
#include "tools/ogw_table.h"
#include "tools/tsv_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ogw_to_chk <OGW.TXT> <*.CHK file>\n";
    return 2;
  }
  try {
    tools::OgwTable table = tools::read_ogw_table(tools::read_file(argv[1]));
    tools::write_file(argv[2], files::reference_file_text(tools::reference_cartridges(table)));
  } catch (const tools::InputError& e) {
    std::cerr << "ogw_to_chk: " << e.what() << "\n";
    return 1;
  } catch (const common::ProgramError& e) {
    std::cerr << "ogw_to_chk: " << argv[1] << ": error " << e.number() << "\n";
    return 1;
  }
  return 0;
}
