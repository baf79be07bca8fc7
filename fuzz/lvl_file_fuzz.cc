// Whole *.LVL files of arbitrary bytes through lvl_read. A file that reads fills slots 1
// to 16 of every table and leaves slot 0 alone; one that does not (error 62, or 6 for a
// number beyond the float range) leaves the tables as they were. Tables that read are
// then written with the *.LVL masks and read again: every value that fits its mask comes
// back to within the mask's rounding.
#include <cmath>
#include <sstream>
#include <string>

#include "files/text_file.h"
#include "fuzz/fuzz_support.h"
#include "gameguide/lvl_file.h"

namespace {

gameguide::GameGuide filled_guide() {
  gameguide::GameGuide guide;
  for (int c = 0; c < gameguide::kColumnCount; ++c) {
    for (int slot = 0; slot <= 16; ++slot) guide.lim[c][slot] = -1000.0f - c * 17 - slot;
  }
  return guide;
}

// True when the value is written whole through its column's masks (no "%").
bool fits_mask(gameguide::Column column, float value) {
  const int int_positions = column == gameguide::Column::ogw ? 4 : 3;
  if (value < 10) return value > -std::pow(10.0f, int_positions - 1) + 0.0005f;
  return value < (column == gameguide::Column::ogw ? 999999.95f : 99999.95f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string file(reinterpret_cast<const char*>(data), size);
  std::stringbuf buffer(file, std::ios::in);
  files::ItemReader reader(&buffer);
  const gameguide::GameGuide before = filled_guide();
  gameguide::GameGuide guide = before;
  try {
    gameguide::lvl_read(reader, guide);
  } catch (const common::ProgramError& error) {
    fuzz::expect_error(error, {common::ErrorCode::input_past_end, common::ErrorCode::overflow});
    fuzz::check(guide.lim == before.lim, "a file that failed to read changed the tables");
    return 0;
  }
  for (int c = 0; c < gameguide::kColumnCount; ++c) {
    fuzz::check(guide.lim[c][0] == before.lim[c][0], "slot 0 of a table changed");
    for (int slot = 1; slot <= 16; ++slot)
      fuzz::check(std::isfinite(guide.lim[c][slot]), "a table value that is not finite");
  }

  // Written as menu (6) writes rows, then read back.
  std::ostringstream out;
  files::ItemWriter writer(out);
  gameguide::lvl_write_header(writer);
  for (int slot = 1; slot <= 16; ++slot) {
    for (int c = 0; c < gameguide::kColumnCount; ++c)
      gameguide::lvl_write_value(writer, static_cast<gameguide::Column>(c), guide.lim[c][slot]);
  }
  writer.finish();
  std::string written = out.str();
  std::stringbuf again_buffer(written, std::ios::in);
  files::ItemReader again_reader(&again_buffer);
  gameguide::GameGuide again = filled_guide();
  try {
    gameguide::lvl_read(again_reader, again);
  } catch (const common::ProgramError& error) {
    fuzz::fail("a written *.LVL file does not read back", std::to_string(error.number()));
  }
  for (int c = 0; c < gameguide::kColumnCount; ++c) {
    const auto column = static_cast<gameguide::Column>(c);
    for (int slot = 1; slot <= 16; ++slot) {
      const float value = guide.lim[c][slot];
      if (!fits_mask(column, value)) continue;
      const double step = value < 10 ? 0.0005 : 0.05;
      const double tolerance = step * (1 + 1e-6) + std::fabs(value) * 1.2e-7;
      fuzz::check(std::fabs(again.lim[c][slot] - static_cast<double>(value)) <= tolerance,
                  "a value written to a *.LVL file reads back different",
                  std::to_string(value) + " -> " + std::to_string(again.lim[c][slot]));
    }
  }
  return 0;
}
