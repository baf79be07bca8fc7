/*
 * Brings a session to its main menu and runs one pass of it at a time. Start-up prints the title,
 * reads the settings file and then assigns the start values. Each pass resets the browsing state,
 * prints the menu from the current settings, and hands the choice to the matching menu method; the
 * bool results tell the caller whether to go on.
 */
#include <array>

#include "common/error.h"
#include "console/console.h"
#include "files/text_file.h"
#include "gameguide/settings_file.h"
#include "spcalc/spine/session.h"

namespace spcalc {

namespace {

struct MenuChoice {
  float choice;
  void (Session::*run)();
};

}  // namespace

// Returns false only when main_handler declines the error: a missing settings file lets start-up
// go on, one that is too short ends the program.
bool Session::start_up() {
  console_.clear_screen();
  print_lines({" VERAXIS v2.00, 25 October 2004",
               " STOPPING POWER AND PENETRATION OF HUNTING CARTRIDGES, RATED BY GAME GUIDE",
               " CATALOGS, LIMIT FILES AND DEFAULT.DFT ARE READ FROM THE CURRENT DIRECTORY"});
  try {
    read_settings_file();
  } catch (const common::ProgramError& error) {
    // Without DEFAULT.DFT the tables of the file stay 0, but the other settings still
    // get their start values.
    if (!main_handler(error)) return false;
  }
  assign_start_values();
  return true;
}

void Session::read_settings_file() {
  files_.open_read(kSettingsFile, kSettingsName);
  gameguide::dft_read(files_.reader(kSettingsFile), w_.settings, w_.guide);
  files_.close(kSettingsFile);
}

// Leaves gellmul alone, since it comes from the settings file; without that file the menu shows it
// as 0.
void Session::assign_start_values() {
  Settings& s = w_.settings;
  w_.display.xscale = -1;
  s.mat_et = 0.0075f;
  s.rsp = 1000;
  s.wrem = 100;
  s.wrf = 1;
  s.bmf = 1;
  s.chk_file = "DEFAULT.CHK";
  s.lvl_file = "DEFAULT.LVL";
  s.dat_file = "BRITISH.DAT";
  uin_ = 0;
  s.pmul = 1;
  s.gmin = -1;
  s.limit = "Y";
}

bool Session::main_menu_pass() {
  for (int i = 1; i <= 6; ++i) {
    w_.header.rng[i] = 0;
    w_.cartridge.v[i] = 0;
  }
  // The default for a bare Enter, which therefore opens the catalogs.
  ch_ = 1;
  Display& d = w_.display;
  d.cat = 1;
  recno_ = 0;
  d.lvlw = 0;
  d.typed_in = false;

  print_main_menu();
  ask_number(" ENTER CHOISE ", ch_);
  // Typed-in entries outlive a pass only while (2) is chosen again; any other choice, even an
  // invalid one, drops them.
  if (ch_ != 2) uin_ = 0;
  if (ch_ == 8) {
    files_.close_all();
    return false;
  }
  static constexpr std::array<MenuChoice, 7> kChoices{{
      {1, &Session::menu_catalogs},
      {2, &Session::menu_typed_in},
      {3, &Session::menu_shape_factors},
      {4, &Session::menu_lvl_file},
      {5, &Session::menu_chk_file},
      {6, &Session::menu_limit_file},
      {7, &Session::menu_pen_idx},
  }};
  // The comparison is exact, so 1.5, 0 or 9 matches no row and the pass ends with true, which
  // brings the menu up again.
  for (const MenuChoice& row : kChoices) {
    if (ch_ == row.choice) {
      (this->*row.run)();
      break;
    }
  }
  return true;
}

void Session::print_main_menu() {
  const Settings& s = w_.settings;
  console_.line_end();
  console_.line_end();
  print_lines({" (1) CARTRIDGE CATALOGS", " (2) USER INPUT, CARTRIDGE"});
  print_items({" (3) CHANGE BULLET SHAPE FACTOR: RSP=", s.rsp, ", MATUNAS ET=", s.mat_et});
  console_.line_end();
  print_items({"     BULLET WEIGHT REMAINING=", s.wrem, "%, BEKKER MUSHROOM FACTOR=", s.bmf});
  console_.line_end();
  print_items({" (4) CHANGE *.LVL FILE, ", s.lvl_file});
  console_.line_end();
  print_items({" (5) CHANGE *.CHK FILE, ", s.chk_file});
  console_.line_end();
  print_lines({" (6) READ/WRITE 'GAME GUIDE' *.LVL AND *.CHK FILES"});
  // Numbers print with their own surrounding spaces but texts do not, hence the space after
  // "LIMIT=" and none after "MIN=".
  print_items({" (7) CHANGE WGT_IDX: PEN_IDX MUL=", s.pmul, ", GELL MUL=", s.gellmul,
               ", MIN=", s.gmin, ", LIMIT= ", s.limit});
  console_.line_end();
  print_lines({" (8) END", ""});
}

}  // namespace spcalc
