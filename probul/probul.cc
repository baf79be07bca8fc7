#include "probul/probul.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "ballistics/units.h"
#include "common/error.h"
#include "common/mask.h"
#include "common/number_form.h"

namespace probul {

using common::format_masked;
using common::to_single;
using console::Console;

double SteadyClock::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::sleep_for(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void pause(Clock& clock, double seconds) {
  // Every sleep lasts at least a millisecond, so a sleep that comes back early or a clock
  // that rounds cannot keep the wait going for ever.
  constexpr double kShortestSleep = 0.001;
  const double start = clock.now();
  for (;;) {
    const double elapsed = clock.now() - start;
    if (elapsed >= seconds || elapsed < 0) return;
    clock.sleep_for(std::max(seconds - elapsed, kShortestSleep));
  }
}

namespace {

// probul takes pi as 3.14159 in single precision.
constexpr float kPi = 3.14159f;
constexpr double kLeadDensity = 2867;  // grains per cubic inch
using ballistics::kGrainsPerPound;

float sectional_density(float weight, float diameter) {
  return to_single(common::divide(weight, static_cast<double>(diameter) * diameter) /
                   kGrainsPerPound);
}

// The diameter and the density fields choose their mask the same way.
std::string_view size_mask(float value) {
  if (value > 0.999f && value <= 9.99f) return "#.##";
  if (value > 9.99f) return "##.#";
  return ".###";
}

}  // namespace

Block compute_block(float diameter) {
  Block block;
  block.diameter = diameter;
  const double half = diameter / 2.0;
  float weight = to_single(4 * kLeadDensity * kPi * (half * half * half) / 3);
  block.weight[0] = weight;
  block.density[0] = sectional_density(weight, diameter);
  weight = to_single(static_cast<double>(weight) * kGrowth);
  for (int k = 1; k < kColumns; ++k) {
    weight = to_single(static_cast<double>(weight) * kGrowth);
    block.weight[k] = weight;
    block.density[k] = sectional_density(weight, diameter);
  }
  return block;
}

std::string diameter_field(float diameter) { return format_masked(diameter, size_mask(diameter)); }

std::string weight_field(float weight) {
  if (weight <= 2) return format_masked(weight, "##.##");
  if (weight < kGrainsPerPound) return format_masked(to_single(std::floor(weight + 0.5)), "#####");
  const float pounds = to_single(weight / kGrainsPerPound);
  if (weight < 10 * kGrainsPerPound) return format_masked(pounds, "##.##");
  if (weight < 100 * kGrainsPerPound) return format_masked(pounds, "###.#");
  return format_masked(pounds, "#####");
}

std::string density_field(float density) {
  const float rounded = to_single(std::floor(1000.0 * density + 0.5) / 1000);
  return format_masked(rounded, size_mask(density));
}

void print_block(Console& console, const Block& block) {
  console.print_text(diameter_field(block.diameter));
  for (float weight : block.weight) console.print_text(weight_field(weight));
  console.line_end();

  // Each density ends in the last column of its weight.
  console.blanks(3);
  console.print_text(" ");
  for (float density : block.density) {
    console.print_text(" ");
    console.print_text(density_field(density));
  }
  console.line_end();

  // Each label ends in the last column of the weight it marks.
  struct Label {
    int blanks;
    std::string_view text;
  };
  static constexpr Label kLabels[] = {{5, "BALL"}, {7, "P-L"}, {12, "P-M"}, {2, "R-L"},
                                      {7, "P-H"},  {2, "R-M"}, {12, "R-H"}};
  for (const Label& label : kLabels) {
    console.blanks(label.blanks);
    console.print_text(label.text);
  }
  console.line_end();
}

std::vector<float> read_diameters(files::ItemReader& reader, std::string* problem) {
  const float count = reader.read_number();
  const std::string count_text = reader.number_text();
  if (!files::is_number_text(count_text)) {
    *problem = "THE COUNT \"" + count_text + "\" IS NOT A NUMBER";
    return {};
  }
  if (count < 1 || std::floor(count) != count) {
    *problem = "THE COUNT " + count_text + " IS NOT A WHOLE NUMBER OF AT LEAST 1";
    return {};
  }
  std::vector<float> diameters;
  // A count larger than the file ends in error 62 at the first missing field, so the list
  // grows as the fields are read.
  for (double field = 2; field <= static_cast<double>(count) + 1; ++field) {
    const float diameter = reader.read_number();
    const std::string& text = reader.number_text();
    if (!files::is_number_text(text)) {
      *problem = "FIELD" + common::plain_number(static_cast<float>(field)) + "\"" + text +
                 "\" IS NOT A NUMBER";
      return {};
    }
    diameters.push_back(diameter);
  }
  return diameters;
}

int show_table(Console& console, Clock& clock, const std::vector<float>& diameters) {
  for (;;) {
    console.blanks(15);
    console.print_text(kTitle);
    console.line_end();
    for (float diameter : diameters) {
      print_block(console, compute_block(diameter));
      console.flush();
      pause(clock, kPauseSeconds);
      // One key is taken per block; any key but "Q" is dropped.
      const std::string key = console.key_pending();
      if (key == "Q" || key == "q") return common::kExitNormal;
    }
    const std::string answer = console.line_input("DO AGAIN (Y/n) ");
    if (answer == "N" || answer == "n") return common::kExitNormal;
    console.line_end();
  }
}

int run(Console& console, Clock& clock) {
  console.clear_screen();
  files::FileTable files(console.file_notices());
  files.open_read(1, std::string(kDataFile));
  std::string problem;
  const std::vector<float> diameters = read_diameters(files.reader(1), &problem);
  files.close(1);
  if (!problem.empty()) {
    console.print_text(std::string(kDataFile) + ": " + problem);
    console.line_end();
    return common::kExitError;
  }
  return show_table(console, clock, diameters);
}

}  // namespace probul
