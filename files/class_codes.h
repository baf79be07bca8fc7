#ifndef FILES_CLASS_CODES_H_
#define FILES_CLASS_CODES_H_

// The game guide's class codes as the suite's files hold them (a *.CHK record's class, a
// catalog record's class text) and the screens print them: the one home of the codes,
// for the game guide and for the generators that write *.CHK files.

#include <array>
#include <cstddef>
#include <string_view>

namespace files {

/// The sixteen class codes "P ", "1A" ... "4H", lowest class first; the one-digit codes
/// carry the trailing blank that the screens print.
inline constexpr std::array<std::string_view, 16> kClassCodes{
    "P ", "1A", "1B", "1C", "1D", "1E", "1F", "1G", "2L", "2 ", "2M", "3 ", "3D", "4 ", "4M", "4H"};

/// How many classes there are: 0 "P " to kClassCount - 1 "4H".
inline constexpr int kClassCount = static_cast<int>(kClassCodes.size());

/// The code of class `cls` without the trailing blank: "P", "1A", "2", "4H".
constexpr std::string_view bare_class_code(std::size_t cls) {
  std::string_view code = kClassCodes[cls];
  if (code.back() == ' ') code.remove_suffix(1);
  return code;
}

/// The code the generators' ladder gives its last weight, the upper bound of "4H" that is
/// no class of its own.
inline constexpr std::string_view kAboveTopClassCode = "5";

}  // namespace files

#endif  // FILES_CLASS_CODES_H_
