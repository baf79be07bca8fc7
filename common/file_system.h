#ifndef COMMON_FILE_SYSTEM_H_
#define COMMON_FILE_SYSTEM_H_

#include <string>
#include <string_view>
#include <vector>

namespace common {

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

}  // namespace common

#endif  // COMMON_FILE_SYSTEM_H_
