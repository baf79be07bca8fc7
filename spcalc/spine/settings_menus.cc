/*
 * Runs the main-menu screens that change settings: bullet shape factors, the names of the limit
 * and check files, and the penetration multipliers. Answers go straight into w_.settings, which
 * the main menu prints on its next pass. The two file-name menus share one helper that tests a
 * name by opening the file; the penetration menu goes back to the settings file when the gel
 * multiplier changes.
 */
#include <string>

#include "common/error.h"
#include "console/console.h"
#include "files/text_file.h"
#include "gameguide/settings_file.h"
#include "spcalc/spine/session.h"

namespace spcalc {

// Each question shows the current value in brackets, and a bare Enter keeps it, so one factor can
// be changed by pressing Enter at the others.
void Session::menu_shape_factors() {
  Settings& s = w_.settings;
  console_.line_end();
  print_lines({" HATCHER & COOPER BULLET FACTOR:", "   EXPANDING = 1350-1500",
               "   UNEXPANDED, HP > 50% DIA = 1100", "   LEAD NOSE SWC = 1250",
               "   FMJ NOSE SWC = 1200", "   LEAD BLUNT NOSE = 1100", "   LEAD ROUND NOSE = 1000",
               "   FMJ ROUND NOSE = 900"});
  ask_number(" ENTER BULLET SHAPE FACTOR", s.rsp);
  console_.line_end();
  print_lines({" MATUNAS ET BULLET FACTOR:", "   EXPANDING = .010",
               "   FMJ >=60% FLAT NOSE = .0085", "   FMJ ROUND NOSE = .0075"});
  ask_number(" ENTER MATUNAS BULLET SHAPE FACTOR", s.mat_et);
  console_.line_end();
  ask_number(" ENTER SABI & BEKKER BULLET WEIGHT REMAINING (%)", s.wrem);
  // Has to follow the question, so that it works from the percentage just entered.
  gameguide::apply_weight_remaining(s);
  console_.line_end();
  print_lines({" BEKKER KOV, BULLET EXPANSION = MUSHROOM_FACTOR",
               "   1.0=1.00, 1.1=1.05, 1.2=1.10, 1.3=1.15, 1.4=1.20, 1.5=1.25, 1.6=1.30",
               "   1.7=1.35, 1.8=1.40, 1.9=1.45, 2.0=1.50, 2.1=1.43, 2.2=1.35, 2.3=1.25",
               "   2.4=1.15, 2.5=1.00, 2.6=0.85, 2.7=0.70, 2.8=0.55, 2.9=0.40, 3.0=0.25"});
  // The table above is only printed: the answer is stored as typed, so 2.0 stays 2.0 and does not
  // become 1.50.
  ask_number(" ENTER BEKKER MUSHROOM_FACTOR", s.bmf);
  console_.line_end();
}

void Session::menu_lvl_file() {
  choose_existing_file(w_.settings.lvl_file, "DEFAULT.LVL", "*.LVL", " ENTER NAME OF *.LVL FILE");
}

void Session::menu_chk_file() {
  choose_existing_file(w_.settings.chk_file, "DEFAULT.CHK", "*.CHK", " ENTER NAME OF *.CHK FILE");
}

// Question and test both run inside the body, so an error from either reaches with_name_handler.
// `name` is the setting itself, not a copy.
void Session::choose_existing_file(std::string& name, std::string_view default_name,
                                   std::string_view pattern, std::string_view question) {
  with_name_handler(name, default_name, [&] {
    ask_file_name(pattern, question, name);
    // The file is only checked for existence here; it is read when a menu needs it.
    files_.open_read(kCheckFile, name);
    files_.close(kCheckFile);
    console_.line_end();
  });
}

void Session::menu_pen_idx() {
  Settings& s = w_.settings;
  console_.line_end();
  print_lines({" PEN_IDX MULTIPLIER FACTOR:", "   1 =  50 LB @ 12.7 INCH GELL",
               "   4 = 200 LB @ 12.7 INCH GELL"});
  ask_number(" ENTER MULTIPLIER FACTOR", s.pmul);
  console_.line_end();
  print_lines({" GELL PENETRATION AND PEN_IDX MULTIPLIER FACTOR:",
               " 1.0 = ORIGINAL, 12.6 INCHES GELL AT 50 LB GAME GUIDE 1G",
               "       AND 12.6 INCHES GELL GIVES 50 LB PEN_IDX",
               " 0.8 = MODIFIED, 10.1 INCHES GELL AT 50 LB GAME GUIDE 1G",
               "       AND 10.1 INCHES GELL GIVES 50 LB PEN_IDX"});
  ask_number(" ENTER MULTIPLIER FACTOR", s.gellmul);
  // The limits depend on the gel multiplier, so they are read again only when it is new: going
  // from 1 to 0.8 opens the file, answering 0.8 again does not.
  if (!s.gell_prev || s.gellmul != *s.gell_prev) {
    files_.open_read(kSettingsFile, kSettingsName);
    gameguide::dft_reread_penetration_limits(files_.reader(kSettingsFile), s, w_.guide);
    files_.close(kSettingsFile);
  }
  // Set after the reread, so an error thrown there leaves the earlier multiplier on record.
  s.gell_prev = s.gellmul;
  console_.line_end();
  print_lines({"   (WGT_IDX IS LIMITED BY PEN_IDX IF PENETRATION IS BELOW ENTERED DISTANCE)",
               "   (SET TO -1 TO TURN OFF)", "   (SET TO 12 INCHES FOR MAN SIZED TARGET)"});
  ask_number(" ENTER MINIMUM GELL PENETRATE DISTANCE (INCH)", s.gmin);
  console_.line_end();
  console_.print_text(" LIMIT WGT_IDX WEIGHT WITH PEN_IDX WEIGHT (Y/n)");
  console_.ask_text(s.limit);
  console_.line_end();
}

}  // namespace spcalc
