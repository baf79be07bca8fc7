#ifndef COMMON_FILE_SYSTEM_H_
#define COMMON_FILE_SYSTEM_H_

#include <string>
#include <string_view>
#include <vector>

namespace common {

class Console;

struct DirEntry {
  std::string name;
  bool is_directory = false;
};

/// The entries of the current directory whose names match a wildcard pattern ("*.DAT",
/// "?" for one character), compared without regard to case, sorted by name.
std::vector<DirEntry> list_matching(std::string_view pattern);

/// Free space of the current directory's disk in bytes.
double free_bytes();

/// True when a name matches a wildcard pattern, without regard to case.
bool wildcard_match(std::string_view pattern, std::string_view name);

/// Prints the directory listing: a line end, each entry in an 18-character cell (name
/// padded to 8, ".", extension padded to 3, "<DIR> " or 6 blanks), four cells to a line,
/// then a line end, the free bytes in double-precision plain form, "Bytes free" and a line
/// end. A pattern that matches nothing raises error 53 and prints nothing.
void list_directory(Console& console, std::string_view pattern);

/// Prints a listing of the given entries and free space, laid out as list_directory does.
void print_listing(Console& console, const std::vector<DirEntry>& entries, double free);

}  // namespace common

#endif  // COMMON_FILE_SYSTEM_H_
