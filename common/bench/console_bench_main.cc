// Throughput of the console and of item reading: prints one full screen per record to
// standard output (run it with output to /dev/null or a file) and reads a catalog of
// records from memory. Reports records per second on standard error.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "common/console.h"
#include "common/error.h"
#include "common/text_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 50000;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// About what a results screen holds: a heading and 17 rows of three columns, each a
// label, a formatted value, a class code and its bounds.
void print_screen(common::Console& console, const common::Mask& mask, int record) {
  console.clear_screen();
  console.print_text(".308 WIN 150 GR SPITZER");
  console.tab(40);
  console.print_number(static_cast<float>(record));
  console.line_end();
  for (int row = 0; row < 17; ++row) {
    console.print_text("TAYLOR K.O.=");
    for (int column = 0; column < 3; ++column) {
      console.tab(15 + 22 * column);
      console.print_formatted(12.34 + row + column, mask);
      console.print_text("2C");
      console.print_number(1.5f * static_cast<float>(row + 1));
    }
    console.line_end();
  }
  console.line_input({}, true);
}

}  // namespace

int main() {
  const common::Mask mask = common::parse_mask("####.# ");
  int status = common::run_program([&](common::Console& console) {
    auto start = Clock::now();
    for (int record = 0; record < kRecords; ++record) {
      try {
        print_screen(console, mask, record);
      } catch (const common::InputEnded&) {
        // No answers on standard input: the screens still count.
      }
    }
    console.flush();
    double elapsed = seconds_since(start);
    std::fprintf(stderr, "screens: %d in %.3f s, %.0f per second\n", kRecords, elapsed,
                 kRecords / elapsed);
    return common::kExitNormal;
  });

  std::string catalog = "3,0,100,200\r\n";
  for (int record = 0; record < kRecords; ++record) {
    catalog += ".308,\"WIN\",\"150 SP\",\"FACTORY\",\"SPITZER\",150,2820,2533,2263\r\n";
  }
  std::stringbuf source(catalog);
  common::ItemReader reader(&source);
  auto start = Clock::now();
  for (int i = 0; i < 4; ++i) reader.read_number();
  float sum = 0;
  for (int record = 0; record < kRecords; ++record) {
    sum += reader.read_number();
    for (int i = 0; i < 4; ++i) reader.read_text();
    for (int i = 0; i < 4; ++i) sum += reader.read_number();
  }
  double elapsed = seconds_since(start);
  std::fprintf(stderr, "records read: %d in %.3f s, %.0f per second (sum %g)\n", kRecords, elapsed,
               kRecords / elapsed, sum);
  return status;
}
