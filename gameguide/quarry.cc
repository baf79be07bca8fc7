/*
 * Translates between what a user types or reads and the guide's class numbers. Game names are
 * matched whole or by an unambiguous beginning, and a failed match carries the names to suggest,
 * which unmatched_text() puts into words. Class codes are written, listed and parsed through
 * class_code(), so the three agree on spelling.
 */
#include "gameguide/quarry.h"

#include <cctype>

#include "gameguide/classes.h"

namespace gameguide {

namespace {

// A name as it is compared: lower case, "-" and "_" as blanks.
std::string folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '-' || c == '_') c = ' ';
    // The cast to unsigned char is needed because tolower() is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// The quarry whose help line a class falls under: the heaviest one at or below it.
std::vector<std::string_view> quarry_of(int cls) {
  int named = 0;
  for (const Quarry& q : kQuarries) {
    // The last entry that fits wins, so this finds the heaviest only while kQuarries runs in
    // rising class order.
    if (q.cls <= cls) named = q.cls;
  }
  std::vector<std::string_view> names;
  for (const Quarry& q : kQuarries) {
    if (q.cls == named) names.push_back(q.name);
  }
  return names;
}

}  // namespace

GameMatch resolve_game(std::string_view text) {
  const std::string typed = folded(text);
  GameMatch match;
  std::vector<const Quarry*> prefixed;
  for (const Quarry& q : kQuarries) {
    // A whole name wins at once, even if longer names begin with it. Only the typed text is
    // folded, so the table's names must be lower case with blanks.
    if (q.name == typed) {
      match.quarry = q;
      return match;
    }
    // An empty text is a beginning of every name, so it ends with the full list.
    if (q.name.substr(0, typed.size()) == typed) prefixed.push_back(&q);
  }
  if (prefixed.size() == 1) {
    match.quarry = *prefixed.front();
    return match;
  }
  if (prefixed.empty()) {
    for (const Quarry& q : kQuarries) match.names.push_back(q.name);
  } else {
    for (const Quarry* q : prefixed) match.names.push_back(q->name);
  }
  return match;
}

std::string unmatched_text(const GameMatch& match) {
  std::string names;
  for (std::size_t i = 0; i < match.names.size(); ++i) {
    names += i == 0 ? "" : i + 1 == match.names.size() ? " or " : ", ";
    names += match.names[i];
  }
  // The length of the list tells the cases apart: a full list means that nothing narrowed the
  // choice.
  return match.names.size() < kQuarries.size() ? "may be " + names
                                               : "is not a quarry of the game guide: " + names;
}

std::string class_code(int cls) {
  return std::string(files::bare_class_code(static_cast<std::size_t>(cls)));
}

std::string class_code_list() {
  std::string list;
  for (int first = 0; first < kClassCount;) {
    int end = first;
    while (end < kClassCount && kClassCodes[end][0] == kClassCodes[first][0]) ++end;
    const auto add = [&](const std::string& text, std::string_view before) {
      list += (list.empty() ? "" : std::string(before)) + text;
    };
    // Codes that share a first character form a group. Four or more are shortened to "first ...
    // last"; up to three are written out.
    if (end - first > 3) {
      add(class_code(first), ", ");
      add(class_code(end - 1), " ... ");
    } else {
      for (int cls = first; cls < end; ++cls) add(class_code(cls), ", ");
    }
    first = end;
  }
  return list;
}

std::optional<int> parse_class_code(std::string_view code) {
  std::string upper(code);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (int cls = 0; cls < kClassCount; ++cls) {
    if (upper == class_code(cls)) return cls;
  }
  return std::nullopt;
}

std::string quarry_names(int cls) {
  std::string text;
  for (std::string_view name : quarry_of(cls)) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

std::string class_text(int cls) { return class_code(cls) + " " + quarry_names(cls); }

}  // namespace gameguide
