#include "common/replacement_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/error.h"

namespace common {

ReplacementFile::ReplacementFile(const std::string& target)
    : target_(target), name_(target + "." + std::to_string(getpid()) + ".tmp") {}

ReplacementFile::~ReplacementFile() {
  if (!committed_) std::remove(name_.c_str());
}

void ReplacementFile::commit() {
  std::error_code error;
  std::filesystem::rename(name_, target_, error);
  if (error) raise(ErrorCode::device_io_error);
  committed_ = true;
}

}  // namespace common
