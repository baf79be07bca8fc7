// PROBUL.DTA of arbitrary bytes through probul's reader, then the blocks of the first
// diameters printed. The reader either gives exactly as many diameters as the count says
// or names the problem; error 62 only when the file ends early. Printing a block may end
// with error 11 (diameter 0), 6 (a weight beyond the float range) or 5.
#include <cmath>
#include <sstream>
#include <string>

#include "common/text_to_number.h"
#include "console/console.h"
#include "console/testing/scripted_terminal.h"
#include "files/text_file.h"
#include "fuzz/fuzz_support.h"
#include "probul/probul.h"

namespace {

constexpr std::size_t kBlocksShown = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  std::stringbuf buffer(file, std::ios::in);
  files::ItemReader reader(&buffer);
  std::string problem;
  std::vector<float> diameters;
  try {
    diameters = probul::read_diameters(reader, &problem);
  } catch (const common::ProgramError& error) {
    fuzz::expect_error(error, {common::ErrorCode::input_past_end, common::ErrorCode::overflow});
    return 0;
  }
  if (!problem.empty()) {
    fuzz::check(diameters.empty(), "a problem named with diameters given");
    return 0;
  }
  // The count read again from the start of the file.
  std::stringbuf count_buffer(file, std::ios::in);
  files::ItemReader count_reader(&count_buffer);
  const float count = count_reader.read_number();
  fuzz::check(count >= 1 && std::floor(count) == count, "a count that is no whole number passed");
  fuzz::check(static_cast<double>(diameters.size()) == count,
              "not as many diameters as the count says");

  console::testing::ScriptedTerminal terminal;
  console::Console console(terminal);
  for (std::size_t i = 0; i < diameters.size() && i < kBlocksShown; ++i) {
    try {
      probul::print_block(console, probul::compute_block(diameters[i]));
    } catch (const common::ProgramError& error) {
      using common::ErrorCode;
      fuzz::expect_error(error, {ErrorCode::division_by_zero, ErrorCode::overflow,
                                 ErrorCode::illegal_function_call});
      break;
    }
    fuzz::check(console.column() == 1, "a block that does not end its line");
  }
  return 0;
}
