#include "console/directory_listing.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "console/console.h"

namespace console {

using common::DirEntry;

namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr int kCellRoom = 17;  // a cell starts on a new line when column + 17 reaches 80

// "RIFLE.DAT" as "RIFLE   .DAT      ", a folder "OLD" as "OLD         <DIR> ".
std::string listing_cell(const DirEntry& entry) {
  std::string_view name = entry.name;
  std::size_t dot = name.rfind('.');
  std::string cell(name.substr(0, dot));
  if (cell.size() < kNameWidth) cell.resize(kNameWidth, ' ');
  if (dot == std::string_view::npos) {
    cell += "    ";
  } else {
    std::string_view extension = name.substr(dot + 1);
    cell += '.';
    cell += extension;
    if (extension.size() < kExtensionWidth) cell.append(kExtensionWidth - extension.size(), ' ');
  }
  cell += entry.is_directory ? "<DIR> " : "      ";
  return cell;
}

}  // namespace

void print_listing(Console& console, const std::vector<DirEntry>& entries, double free) {
  console.line_end();
  for (const DirEntry& entry : entries) {
    if (console.column() + kCellRoom >= Console::kWidth) console.line_end();
    console.print_text(listing_cell(entry));
  }
  console.line_end();
  console.print_number_double(free);
  console.print_text("Bytes free");
  console.line_end();
}

void list_directory(Console& console, std::string_view pattern) {
  std::vector<DirEntry> entries = common::list_matching(pattern);
  if (entries.empty()) common::raise(common::ErrorCode::file_not_found);
  print_listing(console, entries, common::free_bytes());
}

}  // namespace console
