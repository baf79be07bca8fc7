// Builds the shipped catalogs, the diameter list and their account from the source
// tables: catalog_builder <sources folder> <output folder>.
#include <filesystem>
#include <iostream>

#include "files/catalog_file.h"
#include "tools/catalog_build.h"
#include "tools/sources_report.h"

int main(int argc, char** argv) {
  // Exit status 2 means a wrong call, 1 an InputError, and 0 that the files were written.
  if (argc != 3) {
    std::cerr << "usage: catalog_builder <sources folder> <output folder>\n";
    return 2;
  }
  const std::filesystem::path sources_folder = argv[1];
  const std::filesystem::path out = argv[2];
  try {
    tools::Sources sources = tools::Sources::read(sources_folder);
    std::vector<tools::BuiltCatalog> catalogs = tools::build_catalogs(sources);
    // Writing starts only after all the tables are read and all the catalogs built, so an
    // InputError from those two steps leaves the output folder untouched.
    for (const tools::BuiltCatalog& catalog : catalogs) {
      tools::write_file(out / std::string(catalog.plan->file), tools::catalog_file_text(catalog));
    }
    tools::write_file(out / "PROBUL.DTA", files::diameter_list_text(sources.probul_diameters));
    // The hand-written introduction comes from the sources folder and the generated report follows
    // it.
    tools::write_file(out / "SOURCES.md", tools::read_file(sources_folder / "SOURCES.intro.md") +
                                              "\n" + tools::sources_report(catalogs, sources));
    for (const tools::ModelCheck& check : tools::model_checks(catalogs)) {
      // The summary on standard output keeps to 300 yd; it compares printed and model velocities
      // and does not affect the exit status.
      if (check.range != 300) continue;
      std::cout << check.row->record.name << ", " << check.row->record.description
                << ": 300 yd printed " << tools::fixed_text(check.published, 0) << ", model "
                << tools::fixed_text(check.model, 0) << " ("
                << tools::fixed_text(check.error_percent(), 1) << " %)\n";
    }
  } catch (const tools::InputError& e) {
    std::cerr << "catalog_builder: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
