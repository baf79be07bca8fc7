#include "spcalc/screens/screen_rows.h"
#include "spcalc/screens/screens.h"

namespace spcalc {

void show_additional_screen(console::Console& console, Working& w, files::ItemWriter* lvl) {
  const auto& rows = gameguide::additional_rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Only the written rows may reach the file; the write ends after KRUPP IRON.
    if (i == gameguide::kWrittenAdditionalRows && writing_lvl(w)) return;
    print_row(rows[i], w, console, i < gameguide::kWrittenAdditionalRows ? lvl : nullptr);
  }
}

}  // namespace spcalc
