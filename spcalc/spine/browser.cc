/*
 * Steps through an opened catalog and answers the one-letter keys. Browsing repeats next_record()
 * until it returns false; that call reads a record, shows it and stays in the key loop, where the
 * screen keys change Display switches and show the same record again. Typed-in cartridges use a
 * shorter key loop with no catalog to step through. The switches hold 1 or -1, so negation toggles
 * them, and recno_ counts the records read so that a step back can find its place.
 */
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/text_file.h"
#include "spcalc/screens/screens.h"
#include "spcalc/spine/session.h"

namespace spcalc {

namespace {

/// The browser's one-letter commands; anything else steps on.
enum class Command { quit, again, guide, penetration, extra, scale, reverse, range, help, next };

Command command_of(const std::string& answer) {
  struct Row {
    char upper;
    Command command;
  };
  static constexpr Row kCommands[] = {
      {'Q', Command::quit},        {'A', Command::again}, {'G', Command::guide},
      {'C', Command::penetration}, {'E', Command::extra}, {'S', Command::scale},
      {'R', Command::reverse},     {'D', Command::range}, {'H', Command::help},
  };
  // An empty answer steps on, and so does a longer one: "QQ" does not quit.
  if (answer.size() != 1) return Command::next;
  for (const Row& row : kCommands) {
    if (answer[0] == row.upper || answer[0] == row.upper - 'A' + 'a') return row.command;
  }
  return Command::next;
}

/// Sets the screen switches for keys A, G, C, E and S; returns false for other commands.
/// A screen key pressed twice goes back to the main screen.
bool apply_screen_key(Command command, Display& d) {
  switch (command) {
    case Command::again:
      d.sw_g = d.sw_c = d.sw_e = 1;
      return true;
    case Command::guide:
      d.sw_g = -d.sw_g;
      d.sw_c = d.sw_e = 1;
      return true;
    case Command::penetration:
      d.sw_c = -d.sw_c;
      d.sw_g = d.sw_e = 1;
      return true;
    case Command::extra:
      d.sw_e = -d.sw_e;
      d.sw_c = d.sw_g = 1;
      return true;
    case Command::scale:
      // The additional screen stays; the G and penetration screens give way to the main one.
      d.xscale = -d.xscale;
      d.sw_g = d.sw_c = 1;
      return true;
    default:
      return false;
  }
}

}  // namespace

void Session::browse() {
  mindia_ = 0.1f;
  const Display& d = w_.display;
  if (!(d.cat == 5 && d.lvlw == 1)) {
    print_key_help(console_);
    console_.line_end();
    ask_number("ENTER MINIMUM BULLET DIAMETER TO START AT (INCH)", mindia_);
  }
  while (next_record()) {
  }
}

bool Session::next_record() {
  Display& d = w_.display;
  console_.clear_screen();
  // A new record starts on the main screen with the first set of ranges. The scale chosen with S
  // is not reset here and carries over to the next record.
  d.sw_c = d.rngsel = d.sw_g = d.sw_e = 1;
  ++recno_;
  // The typed-in path stops here, with the screen cleared and the switches reset but no catalog
  // read.
  if (ch_ == 2) return false;
  catalog_.read_record();
  // Diameter 100 marks the end record.
  if (w_.cartridge.dia == 100) {
    close_catalog_files();  // a *.LVL file being written is flushed: a full disk raises 61
    if (d.lvlw == 1) console_.line_end();
    return false;
  }
  // A record below the minimum is counted in recno_ but not shown.
  if (mindia_ > w_.cartridge.dia) return true;
  const bool writing = d.cat == 5 && d.lvlw == 1;
  show_record(console_, w_, writing ? &files_.writer(kLimitFile) : nullptr);
  if (writing) return true;
  return catalog_keys();
}

bool Session::catalog_keys() {
  Display& d = w_.display;
  for (;;) {
    Command command = command_of(console_.line_input({}, true));
    if (command == Command::quit) {
      console_.line_end();
      close_catalog_files();
      return false;
    }
    if (command == Command::next) {
      console_.line_end();
      return true;
    }
    console_.clear_screen();
    if (!apply_screen_key(command, d)) {
      if (command == Command::reverse) {
        rewind_one();
        console_.line_end();
        return true;
      }
      if (command == Command::range && w_.header.nrng > 3) d.rngsel = -d.rngsel;
      if (command == Command::help) show_help(console_, w_);
    }
    show_record(console_, w_, nullptr);
  }
}

void Session::typed_in_keys() {
  for (;;) {
    Command command = command_of(console_.line_input({}, true));
    if (command == Command::quit) {
      console_.line_end();
      close_catalog_files();
      return;
    }
    if (command == Command::next) {
      next_record();
      return;
    }
    console_.clear_screen();
    // D and R only redisplay the typed-in cartridge.
    if (!apply_screen_key(command, w_.display) && command == Command::help) {
      show_help(console_, w_);
    }
    redisplay_typed_in();
  }
}

void Session::rewind_one() {
  // With record 5 on screen, skip is 3 and recno_ becomes 3; next_record() then makes it 4 and
  // reads record 4. On record 1, skip is -1 and recno_ becomes 0. The minimum drops to 0.1 so that
  // a record passed over for its diameter can now be shown.
  int skip = recno_ - 2;
  catalog_.rewind(skip);
  recno_ = skip < 0 ? 0 : skip;
  mindia_ = 0.1f;
}

void Session::close_catalog_files() {
  files_.close(kCatalogFile);
  files_.close(kLimitFile);
}

}  // namespace spcalc
