#ifndef CONSOLE_DIRECTORY_LISTING_H_
#define CONSOLE_DIRECTORY_LISTING_H_

#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace console {

class Console;

/// Prints the directory listing: a line end, each entry in an 18-character cell (name
/// padded to 8, ".", extension padded to 3, "<DIR> " or 6 blanks), four cells to a line,
/// then a line end, the free bytes in double-precision plain form, "Bytes free" and a line
/// end. A pattern that matches nothing raises error 53 and prints nothing.
void list_directory(Console& console, std::string_view pattern);

/// Prints a listing of the given entries and free space, laid out as list_directory does.
void print_listing(Console& console, const std::vector<common::DirEntry>& entries, double free);

}  // namespace console

#endif  // CONSOLE_DIRECTORY_LISTING_H_
