#ifndef SPLOAD_CHECK_RULES_H_
#define SPLOAD_CHECK_RULES_H_

// The parts of spload check that judge what was read: the items as the reader took them,
// grouped in units (a header, a record, a *.LVL row), and the rules on their values.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gameguide/classes.h"
#include "spload/check.h"

namespace spload::check_rules {

inline constexpr int kLimitRows = 16;
inline constexpr int kLimitColumns = gameguide::kColumnCount;

// What firearms use; anything outside gets a warning.
inline constexpr float kLowestDiameter = 0.1f;  // also the browser's start diameter
inline constexpr float kHighestDiameter = 2;
inline constexpr float kLightestWeight = 5;
inline constexpr float kHeaviestWeight = 5000;
// Beyond any firearm, in ft/s: a faster velocity has its figures worked out by check.
inline constexpr float kFastestVelocity = 10000;
// The farthest range a catalog may list, in yards.
inline constexpr float kFarthestRange = 10000;

// The *.LVL column keys and the class codes are the calculator's.
using gameguide::kClassCodes;
using gameguide::kColumnKeys;

// One item as the reader took it, with where it stands in the file.
struct Item {
  std::string field;  // "diameter", "velocity at 300 yd", "TLR limit"
  bool number = false;
  std::size_t start = 0;  // its first byte, after the blanks the reader skips
  std::size_t end = 0;    // the byte after its own text (after the closing quote)
  std::size_t next = 0;   // the byte after its separator
  std::string text;       // a number's text as collected, or the text read
  float value = 0;
  bool quoted = false;
  bool closed = true;  // a quoted text found its closing quote
};

// A group of items the reader takes together: the header, a record, a *.LVL row.
struct Unit {
  Unit(std::string unit_name, int items_in_all, std::function<std::string(std::size_t)> namer)
      : name(std::move(unit_name)), size(items_in_all), field(std::move(namer)) {}

  std::string name;                               // "the header", "record 3", "row 2"
  int size = 0;                                   // items it should have
  std::function<std::string(std::size_t)> field;  // the name of item i
  std::vector<Item> items;
  bool counted = false;  // its first item counts the items after it (a catalog header)
};

/// Where a finding goes: its severity, the byte it is about, its message.
using Report = std::function<void(Severity, std::size_t, std::string)>;

/// What the record rules carry from one record to the next.
struct RecordContext {
  FileKind kind;
  const std::vector<float>& ranges;       // the catalog's ranges (none for a *.CHK file)
  std::optional<float> last_game_weight;  // of the reference before (a *.CHK file)
};

/// A number as the catalogs write it (files::number_item): ".308", "2820".
std::string plain(float value);
std::string count(int n);
/// A file's text in a finding as the console would show it (common::printable's marks), a
/// long text cut after the character that starts within its first 40 bytes.
std::string shown(std::string_view text);

/// A catalog header: a number of ranges below 1 or not whole (warnings); a range that is
/// not whole yards, a first range other than 0, one beyond 10,000 yd, ranges that do not
/// rise (errors, the first one named).
void header_rules(const Unit& header, const Report& report);

/// A record of a catalog or *.CHK file: a diameter of 0 (error 11), a diameter or weight
/// outside what firearms use, a velocity that rises with range, a game weight that does
/// not rise from reference to reference.
void record_rules(const Unit& record, RecordContext& context, const Report& report);

/// A *.CHK file's end record, after `references` reference cartridges: other than 16.
void reference_count(const Unit& end_record, int references, const Report& report);

/// The 16 rows of a *.LVL file: each column must rise from class to class.
void limit_column_rules(const std::vector<Unit>& rows, const Report& report);

/// Sixteen items of DEFAULT.DFT from `first` on must rise.
void rising(const Unit& items, std::size_t first, std::string_view what, const Report& report);

}  // namespace spload::check_rules

#endif  // SPLOAD_CHECK_RULES_H_
