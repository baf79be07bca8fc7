#ifndef BENCH_BENCH_SUPPORT_H_
#define BENCH_BENCH_SUPPORT_H_

// What the benchmarks share: a large generated catalog, the working state of a calculator
// that has loaded its settings and a limit file, and a terminal that keeps nothing.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "gameguide/working.h"

namespace bench {

/// Records of the generated catalog.
inline constexpr int kCatalogRecords = 100000;

/// Writes a catalog of `records` records: the header of data/RIFLE.DAT, then its records
/// over and over, then the end record.
void write_catalog(const std::filesystem::path& file, int records);

/// A catalog of kCatalogRecords records in a temporary folder, written on first use and
/// removed when the program ends.
const std::filesystem::path& large_catalog();

/// The state the screens read: start values, data/DEFAULT.DFT and data/DEFAULT.LVL read,
/// the catalog header of data/RIFLE.DAT and its first record.
const gameguide::Working& loaded_working();

/// The records of data/RIFLE.DAT, in file order.
const std::vector<gameguide::Cartridge>& rifle_records();

/// A terminal that keeps only what was written since the screen was last cleared, in one
/// reused buffer. Every line read is empty (Enter).
class SinkTerminal : public console::Terminal {
 public:
  void write(std::string_view text) override { screen_.append(text); }
  void flush() override {}
  void clear_screen() override { screen_.clear(); }
  bool edits_keys() const override { return false; }
  bool output_is_terminal() const override { return false; }
  std::string read_key() override { return "\r"; }
  std::string read_line() override { return ""; }
  std::string key_pending() override { return ""; }

  const std::string& screen() const { return screen_; }

 private:
  std::string screen_;
};

}  // namespace bench

#endif  // BENCH_BENCH_SUPPORT_H_
