/*
 * Reports broken properties, gives the fuzz targets a directory of their own and deals out input
 * bytes. A failed check ends in fail(), which prints and aborts, so callers have no result to
 * handle. write_file() and clear_directory() work on the current directory, so
 * enter_scratch_directory() must come first; otherwise clear_directory() would empty whatever
 * directory the process started in. Input hands out text as views into the caller's buffer and
 * moves a single position forward, so each call depends on those before it.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace fuzz {

namespace {

std::filesystem::path scratch;

void remove_scratch() {
  std::error_code error;
  // The error-code overload reports file system errors without throwing; an exception leaving an
  // exit handler would end in std::terminate.
  if (!scratch.empty()) std::filesystem::remove_all(scratch, error);
}

}  // namespace

void fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "\nFUZZ FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    // Cut before escaping: one byte can grow to four characters, so at most 8000 are printed.
    std::string shown = printable(detail.substr(0, 2000));
    std::fprintf(stderr, "  %s\n", shown.c_str());
  }
  std::fflush(stderr);
  std::abort();
}

void expect_error(const common::ProgramError& error,
                  std::initializer_list<common::ErrorCode> allowed) {
  if (std::find(allowed.begin(), allowed.end(), error.code()) == allowed.end())
    fail("unexpected error number", std::to_string(error.number()));
}

void enter_scratch_directory() {
  if (!scratch.empty()) return;
  std::error_code error;
  std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
  std::string pattern = (base / "suite-fuzz-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) fail("cannot make a scratch directory");
  scratch = name.data();
  std::filesystem::current_path(scratch);
  std::atexit(remove_scratch);
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write a scratch file", name);
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void clear_directory() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::error_code error;
    std::filesystem::remove_all(entry.path(), error);
  }
}

std::string directory_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& name : names) all += name + " ";
  return all;
}

std::string source_file(const std::string& relative) {
  return read_file(std::string(FUZZ_SOURCE_DIR) + "/" + relative);
}

std::uint32_t Input::u32() { return u16() | static_cast<std::uint32_t>(u16()) << 16; }

std::uint64_t Input::u64() { return u32() | static_cast<std::uint64_t>(u32()) << 32; }

std::string_view Input::text(std::size_t n) {
  // The inner min keeps the subtraction from wrapping. With size_ 5, pos_ 3 and n 10 this takes 2
  // bytes; at the end it gives an empty view.
  std::size_t take = std::min(n, size_ - std::min(pos_, size_));
  std::string_view part(reinterpret_cast<const char*>(data_) + pos_, take);
  pos_ += take;
  return part;
}

std::string_view Input::rest() { return text(size_); }

std::string printable(std::string_view text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      shown += code;
    }
  }
  return shown;
}

}  // namespace fuzz
