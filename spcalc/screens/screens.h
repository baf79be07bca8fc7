#ifndef SPCALC_SCREENS_SCREENS_H_
#define SPCALC_SCREENS_SCREENS_H_

#include <array>
#include <string_view>

#include "spcalc/screens/screen_rows.h"

namespace console {
class Console;
}  // namespace console
namespace files {
class ItemWriter;
}  // namespace files

namespace spcalc {

/// Shows the current catalog record: heading lines 1 to 6 (one column when the catalog
/// kind is 5), then the screen the switches choose. While a *.LVL file is written (lvl not
/// null, display.lvlw 1) the main screen and the first eleven additional rows run and
/// write the 28 values of one row to lvl. The caller has cleared the screen.
void show_record(console::Console& console, Working& w, files::ItemWriter* lvl);

/// Shows the typed-in cartridge from heading step 4 (its own first line is printed by the
/// caller), then the screen the switches choose.
void show_typed_in(console::Console& console, Working& w);

/// The twelve stopping-power rows and the five penetration rows; then, while a *.LVL file
/// is written, the additional rows.
void show_main_screen(console::Console& console, Working& w, files::ItemWriter* lvl);

/// The seventeen additional rows, or the first eleven while a *.LVL file is written.
void show_additional_screen(console::Console& console, Working& w, files::ItemWriter* lvl);

/// The browser keys, as the browser start and the help list them.
inline constexpr std::array<std::string_view, 10> kKeyHelp{
    "PRESS 'CR/ENTER' TO LIST CATALOG, ONE LINE FORWARD",
    "PRESS 'A' TO LIST CATALOG, SAME LINE AGAIN",
    "PRESS 'R' TO LIST CATALOG, ONE LINE IN REVERSE",
    "PRESS 'D' TO CHANGE RANGE DISTANCE",
    "PRESS 'C' TO CHANGE TO SCREEN FOR PENETRATION",
    "PRESS 'G' TO CHANGE TO SCREEN FOR WGT_IDX, DIA_IDX GAME GUIDE",
    "PRESS 'E' TO CHANGE TO SCREEN FOR MORE VERAXIS'S",
    "PRESS 'H' TO SHOW GAME GUIDE HELP",
    "PRESS 'S' TO CHANGE GAME GUIDE LIMITS TO EXPANED SCALE %",
    "PRESS 'Q' TO QUIT CATALOG LIST AND RETURN TO MENU",
};

/// Prints the ten key lines, each ended.
void print_key_help(console::Console& console);

/// The game-guide help of key H: two pages, each waiting for a line.
void show_help(console::Console& console, Working& w);

}  // namespace spcalc

#endif  // SPCALC_SCREENS_SCREENS_H_
