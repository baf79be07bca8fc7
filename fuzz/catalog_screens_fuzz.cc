// A catalog of arbitrary bytes (and, when the input asks for it, a *.LVL file of arbitrary
// bytes) browsed through every screen of the calculator: main, additional, game-guide,
// penetration, the second range set, the expanded scale, the help, the reverse step. Every
// value a record holds reaches the formulas and the classification; the session must end
// in order and write no file.
#include <deque>
#include <sstream>
#include <string>

#include "files/text_file.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/session_run.h"
#include "gameguide/lvl_file.h"

namespace {

// Sixteen rising rows, so that every class of every table can be reached.
std::string rising_limit_file() {
  std::ostringstream out;
  files::ItemWriter writer(out);
  gameguide::lvl_write_header(writer);
  for (int slot = 1; slot <= 16; ++slot) {
    float value = 0.05f * (1 << slot);
    for (int c = 0; c < gameguide::kColumnCount; ++c)
      gameguide::lvl_write_value(writer, static_cast<gameguide::Column>(c), value * (c + 1));
  }
  writer.finish();
  return out.str();
}

std::deque<std::string> browsing_answers() {
  std::deque<std::string> lines{"1", "1", "0"};
  for (int record = 0; record < 6; ++record) {
    for (const char* key : {"E", "G", "C", "D", "S", "E", "H", "R", "A", ""}) lines.push_back(key);
  }
  lines.push_back("Q");
  lines.push_back("8");
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string settings = fuzz::source_file("data/DEFAULT.DFT");
  static const std::string limits = rising_limit_file();
  fuzz::enter_scratch_directory();
  fuzz::clear_directory();
  fuzz::Input in(data, size);
  const std::uint16_t lvl_size = in.u16();
  const std::string lvl = lvl_size != 0 ? std::string(in.text(lvl_size)) : limits;
  const std::string catalog(in.rest());
  fuzz::write_file("DEFAULT.DFT", settings);
  fuzz::write_file("DEFAULT.LVL", lvl);
  fuzz::write_file("RIFLE.DAT", catalog);
  fuzz::run_session(browsing_answers());
  fuzz::check(fuzz::directory_names() == "DEFAULT.DFT DEFAULT.LVL RIFLE.DAT ",
              "the session wrote a file", fuzz::directory_names());
  fuzz::check(fuzz::read_file("RIFLE.DAT") == catalog && fuzz::read_file("DEFAULT.LVL") == lvl,
              "the session changed a file it only reads");
  return 0;
}
