#include "common/file_system.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/error.h"

namespace common {

namespace {

bool same_letter(char a, char b) {
  // The casts keep bytes above 127 from reaching tolower as negative values, for which its
  // behavior is undefined.
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

}  // namespace

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Greedy matching that goes back to the last "*" on a mismatch: linear for one "*",
  // and never worse than pattern length times name length.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || same_letter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // Lets the last star take one more character and tries again behind it. With *.DAT on
      // A.B.DAT, the dot at index 1 matches but B is not D, so the search resumes at index 2 and
      // succeeds from index 3.
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<DirEntry> list_matching(std::string_view pattern) {
  std::vector<DirEntry> entries;
  std::error_code error;
  // Hidden names (a leading ".") are listed only when the pattern asks for them.
  bool hidden_wanted = !pattern.empty() && pattern.front() == '.';
  for (std::filesystem::directory_iterator it(".", error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.front() == '.' && !hidden_wanted) continue;
    if (!wildcard_match(pattern, name)) continue;
    // A failed type query leaves the entry in the list as a plain file instead of ending the scan.
    std::error_code kind_error;
    entries.push_back({name, it->is_directory(kind_error)});
  }
  // Compares bytes, so capitals sort before small letters although matching ignores case.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

double free_bytes() {
  struct statvfs disk;
  if (statvfs(".", &disk) != 0) return 0;
  // Converts before multiplying, so a large disk cannot overflow an integer product.
  return static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
}

}  // namespace common
