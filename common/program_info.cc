/*
 * Keeps the descriptions of four programs in a constant table and turns them into the records that
 * program_info hands out. usage_text wraps each description in the lines that are the same for all
 * programs: the call, the data directory, the set-up commands and the exit statuses. The texts are
 * built once, on the first call of program_info, and kept in a static array, because the records
 * point into them. The suite's name, its version and the data directory come from macros, and
 * compilation stops when one of them is not defined.
 */
#include "common/program_info.h"

#include <array>
#include <string>

// The build sets these from the install prefix and the suite's version.
#if !defined(SUITE_NAME) || !defined(SUITE_VERSION) || !defined(SUITE_DATA_DIR)
#error "SUITE_NAME, SUITE_VERSION and SUITE_DATA_DIR must be defined by the build"
#endif

namespace common {

namespace {

struct ProgramText {
  // Read only by the order check below; the look-up itself goes by the row's position.
  Program program;
  std::string_view name;
  std::string_view about;  // what it does and its files, ends with an empty line
};

// Lines stay within 79 columns; the usage text as a whole within 24 lines.
inline constexpr std::array kPrograms{
    ProgramText{Program::spcalc, "spcalc",
                "Computes the classic stopping-power and penetration figures of hunting\n"
                "literature for one cartridge at a time and rates each figure against a game\n"
                "guide of sixteen quarry classes. An interactive program for an 80-column\n"
                "console: it takes no other arguments and works in the current directory.\n"
                "\n"
                "Reads:  DEFAULT.DFT (settings, at start-up); the catalogs RIFLE.DAT,\n"
                "        PISTOL.DAT, MUZZLE.DAT and user catalogs *.DAT (first BRITISH.DAT);\n"
                "        limit files *.LVL (first DEFAULT.LVL) and reference cartridges\n"
                "        *.CHK (first DEFAULT.CHK).\n"
                "Writes: a *.LVL file, only when menu (6) is told to write one.\n"
                "Menu (8) ends the program.\n"
                "\n"},
    ProgramText{Program::probul, "probul",
                "Prints a table of proportional bullet weights and sectional densities: for\n"
                "each diameter, fourteen bullets growing from the weight of a lead ball, with\n"
                "the ball and the light, medium and heavy pistol and rifle proportions\n"
                "marked. It takes no other arguments and works in the current directory.\n"
                "\n"
                "Reads:  PROBUL.DTA (the number of diameters, then the diameters in inches).\n"
                "Writes: no file.\n"
                "Keys:   Q between two blocks ends the table; at DO AGAIN (Y/n) the answer N\n"
                "        ends the program and any other answer prints the table again.\n"
                "\n"},
    ProgramText{Program::ogwtab, "ogwtab",
                "Finds, for each of the sixteen game-guide classes, the bullet that just\n"
                "reaches the class's game weight by the optimum-game-weight formula at a\n"
                "chosen velocity, its weight tied to its diameter by a bullet proportion.\n"
                "The rows are the reference cartridges of a *.CHK file. It asks for the\n"
                "bullet proportion, rifle or pistol, the velocity and the minimum bullet\n"
                "diameter (Enter keeps the value shown), takes no other arguments and works\n"
                "in the current directory.\n"
                "\n"
                "Reads:  no file.\n"
                "Writes: OGW.TXT (created or overwritten): the settings and sixteen rows.\n"
                "\n"},
    ProgramText{Program::dwtab, "dwtab",
                "Finds, for each of the sixteen game-guide classes, the bullet whose\n"
                "expanded diameter just reaches the class's game weight by the\n"
                "diameter-weight index, its weight tied to its diameter by a bullet\n"
                "proportion, and the optimum game weight it reaches at a chosen velocity.\n"
                "The rows are the reference cartridges of a *.CHK file. It asks for the\n"
                "bullet proportion, rifle or pistol, the expansion factor and the velocity\n"
                "(Enter keeps the value shown), takes no other arguments and works in the\n"
                "current directory.\n"
                "\n"
                "Reads:  no file.\n"
                "Writes: DW.TXT (created or overwritten): the settings and sixteen rows.\n"
                "\n"},
};

// Nine lines of the result are written here, which leaves fifteen of the 24 for `about`. The one
// of spcalc has twelve, its closing empty line included, so its usage takes 21.
std::string usage_text(const ProgramText& text) {
  const std::string name(text.name);
  const std::string data(installed_data_dir());
  std::string usage = "Usage: " + name + " [--help | --version]\n\n";
  usage += text.about;
  // Here and in the cp line below, the width depends on the install prefix; the other lines do not
  // change with it.
  usage += "Installed data: " + data + "\n";
  usage += "To start in a new folder, copy the data files there and run " + name + " in it:\n";
  usage += "  mkdir hunting && cd hunting\n";
  // The command before this one has changed into the new folder, so the data path must be absolute
  // to be found from there.
  usage += "  cp " + data + "/* . && " + name + "\n";
  usage += "\n";
  // The statuses are plain text, not taken from the kExit constants, so a change there has to be
  // repeated here.
  usage += "Exit status: 0 normal end, 1 ended by an error, 2 bad argument, 3 input\n";
  usage += "ended, 130 interrupted. Manual: man " + name + "\n";
  return usage;
}

// Runs at compile time and compares each row with the enumerator of the same number: probul is 1
// in Program, so it must be row 1. A new program needs its row at the place it has in the enum.
constexpr bool rows_in_enum_order() {
  for (std::size_t i = 0; i < kPrograms.size(); ++i) {
    if (kPrograms[i].program != static_cast<Program>(i)) return false;
  }
  return true;
}
static_assert(rows_in_enum_order(), "program_info indexes kPrograms by Program");

using Usages = std::array<std::string, kPrograms.size()>;
using Infos = std::array<ProgramInfo, kPrograms.size()>;

// Keeps the order of kPrograms, so one index serves the table, the usage texts and the infos.
Usages make_usages() {
  Usages usages;
  for (std::size_t i = 0; i < kPrograms.size(); ++i) usages[i] = usage_text(kPrograms[i]);
  return usages;
}

/// The infos point into `usages`, which must outlive them.
Infos make_infos(const Usages& usages) {
  Infos infos;
  for (std::size_t i = 0; i < kPrograms.size(); ++i) {
    // The name and the suite's texts come from string literals, which last for the whole run. Only
    // usages[i] ties the record to the lifetime of another object.
    infos[i] = ProgramInfo{kPrograms[i].name, suite_name(), suite_version(), usages[i]};
  }
  return infos;
}

}  // namespace

// The reference stays valid until the statics are destroyed at exit, so a caller may keep it
// during the run.
const ProgramInfo& program_info(Program program) {
  // Built on first use and kept for the rest of the run.
  static const Usages usages = make_usages();
  // Must stay below `usages`: it is built from those strings, and static locals are destroyed in
  // reverse order, so the strings go last.
  static const Infos infos = make_infos(usages);
  // There is no range check: `program` has to be one of the enumerators.
  return infos[static_cast<std::size_t>(program)];
}

// The macro has to be a quoted string, so that the view returned here stays valid for the whole
// run.
std::string_view suite_name() { return SUITE_NAME; }

std::string_view suite_version() { return SUITE_VERSION; }

// Fixed when the program is built; whether the directory exists is not looked up.
std::string_view installed_data_dir() { return SUITE_DATA_DIR; }

}  // namespace common
