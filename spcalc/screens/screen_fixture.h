#ifndef SPCALC_SCREENS_SCREEN_FIXTURE_H_
#define SPCALC_SCREENS_SCREEN_FIXTURE_H_

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing/scripted_terminal.h"
#include "gameguide/guide_fixture.h"
#include "spcalc/screens/screen_rows.h"

namespace spcalc::testing {

using gameguide::testing::reference_ladder;
using gameguide::testing::reference_working;

/// The screen rows (1 for the first row after the heading) whose text differs.
inline std::set<int> changed_rows(const std::vector<std::string>& a,
                                  const std::vector<std::string>& b) {
  std::set<int> rows;
  for (std::size_t i = 6; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) rows.insert(static_cast<int>(i) - 5);
  }
  return rows;
}

/// A console over a scripted terminal in stream mode.
struct ScreenTest : ::testing::Test {
  console::testing::ScriptedTerminal terminal;
  console::Console console{terminal};
  Working w = reference_working();

  /// Starts the next display as the browser does: a cleared screen, the output dropped.
  void new_screen() {
    console.clear_screen();
    terminal.output.clear();
  }

  /// The output split at line ends; the text after the last line end is the last entry.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(terminal.output);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    if (!terminal.output.empty() && terminal.output.back() == '\n') out.push_back("");
    return out;
  }
};

}  // namespace spcalc::testing

#endif  // SPCALC_SCREENS_SCREEN_FIXTURE_H_
