/*
 * Holds what the table generators share: the lead ball and bullet arithmetic, the questions, and
 * the output of a table to screen and file. A generator prints its banner, fills its settings
 * through the questions and then calls print_and_write_table, which calls back for the file header
 * and for the row of each class. The arithmetic runs in double precision and is rounded to single
 * once per result, and the last printed digit can depend on that.
 */
#include "generators/ladder.h"

#include <initializer_list>

#include "common/error.h"

namespace generators {

using common::to_single;
using console::Console;
using files::ItemWriter;

// The whole answer is compared, so "RIFLE", "R " and an empty answer count as pistol. The factor
// and the name in the file both come from this test and so cannot disagree.
bool is_rifle(std::string_view answer) { return answer == "R" || answer == "r"; }

float proportion_factor(std::string_view answer) {
  return is_rifle(answer) ? kRifleFactor : kPistolFactor;
}

std::string_view factor_name(std::string_view answer) {
  return is_rifle(answer) ? "RIFLE" : "PISTOL";
}

float lead_ball_weight(float diameter) {
  const double half = diameter / 2.0;
  // Sphere volume 4/3 x pi x r^3 times the density: for 0.5 inch, 0.25^3 = 0.015625 and the ball
  // weighs about 187.6 grains.
  return to_single(4 * kLeadDensity * kPi * (half * half * half) / 3);
}

float lead_ball_diameter(float ball_weight) {
  // The inverse of lead_ball_weight. The exponent has to stay a double: rounded to single it can
  // change the fourth decimal of a diameter.
  return to_single(common::real_power(ball_weight / (4 * kLeadDensity * kPi / 3), 1.0 / 3) * 2);
}

float bullet_weight(float factor, float ball_weight, float proportion) {
  // The cast carries both products in double, leaving one rounding at the end.
  return to_single(static_cast<double>(factor) * ball_weight * proportion);
}

void print_banner(Console& console, std::string_view title, std::string_view purpose) {
  console.clear_screen();
  // The middle item is wrapped because the braced list needs one common type.
  for (std::string_view line : {title, std::string_view(" 28 APRIL 2004"), purpose}) {
    console.print_text(line);
    console.line_end();
  }
  console.line_end();
}

void ask_number(Console& console, std::string_view prompt, float& value, bool must_be_positive) {
  for (;;) {
    console.print_text(prompt);
    // The question works on a copy, which supplies the default shown in the prompt; the caller's
    // value changes only once an answer is accepted.
    float answer = value;
    console.ask_num(answer);
    if (!must_be_positive || answer > 0) {
      value = answer;
      break;
    }
    // The refused answer is forgotten, so Enter at the repeated question keeps the old value.
    console.print_text(kNotPositive);
    console.line_end();
  }
  console.line_end();
}

void ask_text(Console& console, std::string_view prompt, std::string& value) {
  console.print_text(prompt);
  console.ask_text(value);
  console.line_end();
}

void ask_proportion(Console& console, float& proportion, std::string& rifle_pistol) {
  ask_number(console, "ENTER BULLET PROPORTION ", proportion, true);
  ask_text(console, "ENTER RIFLE/PISTOL (R/P)", rifle_pistol);
}

namespace {

// The screen and the file lay a row out the same way: a zone before every item but the first.
template <typename Out, typename Put>
void emit_row(Out& out, std::span<const std::string> texts, Put put) {
  // The text method comes in as a member pointer because the two classes name it differently,
  // while next_zone and line_end are common to both.
  bool first = true;
  for (const std::string& text : texts) {
    if (!first) out.next_zone();
    first = false;
    (out.*put)(text);
  }
  out.line_end();
}

}  // namespace

void print_row(Console& console, std::span<const std::string> texts) {
  emit_row(console, texts, &Console::print_text);
}

void write_row(ItemWriter& file, std::span<const std::string> texts) {
  emit_row(file, texts, &ItemWriter::write_text);
}

void write_proportion_line(ItemWriter& file, float proportion, std::string_view rifle_pistol) {
  // No blank after the equals sign: the number brings one on each side, giving "= 1.35 , RIFLE".
  file.write_text("BULLET PROPORTION =");
  file.write_number(proportion);
  file.write_text(", ");
  file.write_text(factor_name(rifle_pistol));
  file.line_end();
}

void print_and_write_table(Console& console, const Headings& headings, const std::string& file_name,
                           const std::function<void(ItemWriter&)>& write_header,
                           const std::function<Row(const GameClass&)>& make_row) {
  // Printed before the file is opened, so a file that cannot be created still leaves the headings
  // on the screen.
  for (const std::vector<std::string>& line : headings) print_row(console, line);
  files::FileTable files;
  files.open_write(1, file_name);
  // Refers to the writer held for number 1, so it must not be used after close(1).
  ItemWriter& file = files.writer(1);
  write_header(file);
  for (const GameClass& game_class : kLadder) {
    // Made once per class, so screen and file get identical texts.
    const Row row = make_row(game_class);
    print_row(console, row);
    write_row(file, row);
  }
  file.finish();
  files.close(1);
}

}  // namespace generators
