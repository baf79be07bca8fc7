#ifndef GENERATORS_LADDER_H_
#define GENERATORS_LADDER_H_

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "files/class_codes.h"
#include "files/text_file.h"

namespace generators {

/// One class of the game-guide ladder: its code and its nominal game weight.
struct GameClass {
  std::string_view code;  // "1A" ... "4H", "5"; "2", "3", "4" and "5" have no trailing blank
  float weight;           // lb
};

/// The nominal game weights of the ladder, lb; each is twice the one before.
inline constexpr std::array<float, 16> kLadderWeights{
    0.78f, 1.56f, 3.125f, 6.25f, 12.5f, 25, 50, 100, 200, 400, 800, 1600, 3200, 6400, 12800, 25600};

/// The sixteen classes in ladder order: the weight where each of the classes "1A" to "4H"
/// begins, then "5", the upper bound of "4H".
inline constexpr std::array<GameClass, 16> kLadder = [] {
  std::array<GameClass, 16> ladder{};
  for (std::size_t i = 0; i < ladder.size(); ++i) {
    const bool top = i + 1 == files::kClassCodes.size();
    ladder[i] = {top ? files::kAboveTopClassCode : files::bare_class_code(i + 1),
                 kLadderWeights[i]};
  }
  return ladder;
}();

/// Optimum game weight in lb is velocity^3 x weight^2 x this coefficient.
inline constexpr float kOgwCoefficient = 1.5e-12f;
inline constexpr float kRifleFactor = 2.55f;
inline constexpr float kPistolFactor = 1.275f;
/// Grains per cubic inch of lead.
inline constexpr double kLeadDensity = 2867;
/// The generators hold pi in double precision.
inline constexpr double kPi = 3.141593;

/// True only for the answers "R" and "r".
bool is_rifle(std::string_view answer);
/// 2.55 for a rifle answer, 1.275 for anything else.
float proportion_factor(std::string_view answer);
/// "RIFLE" or "PISTOL", as the file's proportion line names the answer.
std::string_view factor_name(std::string_view answer);

/// Weight in grains of a lead ball of the diameter, stored single.
float lead_ball_weight(float diameter);
/// Diameter of the lead ball of the weight, stored single.
float lead_ball_diameter(float ball_weight);
/// Bullet weight in grains from the ball weight: factor x ball x proportion, stored single.
float bullet_weight(float factor, float ball_weight, float proportion);

/// Clears the screen and prints the title, the date line, the purpose line and an empty line.
void print_banner(console::Console& console, std::string_view title, std::string_view purpose);

/// Prints the prompt and asks for a number through ask_num, then prints an empty line. With
/// must_be_positive an answer of zero or below is refused and the question asked again.
void ask_number(console::Console& console, std::string_view prompt, float& value,
                bool must_be_positive);
/// Prints the prompt and asks for a text through ask_text, then prints an empty line.
void ask_text(console::Console& console, std::string_view prompt, std::string& value);
/// The two questions both generators start with: the bullet proportion (refused at zero or
/// below) and the rifle/pistol answer.
void ask_proportion(console::Console& console, float& proportion, std::string& rifle_pistol);

/// The message shown when a number question refuses an answer.
inline constexpr std::string_view kNotPositive = "PLEASE ENTER A NUMBER ABOVE 0";

/// A table row: five texts in successive 14-column print zones, the numbers already through
/// their masks or in the plain number form.
using Row = std::array<std::string, 5>;

/// Prints the texts in successive 14-column print zones and ends the line.
void print_row(console::Console& console, std::span<const std::string> texts);
/// Writes the texts in successive 14-column print zones of the file line and ends it.
void write_row(files::ItemWriter& file, std::span<const std::string> texts);

/// Writes "BULLET PROPORTION =", the proportion, ", " and "RIFLE" or "PISTOL", and ends the
/// line.
void write_proportion_line(files::ItemWriter& file, float proportion,
                           std::string_view rifle_pistol);

/// Three lines of column headings, one text per print zone.
using Headings = std::array<std::vector<std::string>, 3>;

/// Prints the column headings (on the screen only), creates the file and writes its header
/// lines through write_header, then for each class in ladder order prints its row on the
/// screen and writes it to the file, and closes the file.
void print_and_write_table(console::Console& console, const Headings& headings,
                           const std::string& file_name,
                           const std::function<void(files::ItemWriter&)>& write_header,
                           const std::function<Row(const GameClass&)>& make_row);

}  // namespace generators

#endif  // GENERATORS_LADDER_H_
