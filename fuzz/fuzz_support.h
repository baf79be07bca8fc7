#ifndef FUZZ_FUZZ_SUPPORT_H_
#define FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/error.h"

// Every fuzz target defines this; libFuzzer (or the replay main) calls it once per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

/// Stops the run: an input broke a property of the code. libFuzzer keeps the input.
[[noreturn]] void fail(std::string_view what, std::string_view detail = {});

/// Fails unless the condition holds.
inline void check(bool condition, std::string_view what, std::string_view detail = {}) {
  if (!condition) fail(what, detail);
}

/// Fails unless the error is one of those the reader or formula may raise.
void expect_error(const common::ProgramError& error,
                  std::initializer_list<common::ErrorCode> allowed);

/// Moves the process, once, into a fresh directory of its own (in memory when the system
/// has /dev/shm), removed again at the end of the process. Every target that needs files
/// on disk calls it first.
void enter_scratch_directory();

/// Writes bytes as they are to a file of the current directory.
void write_file(const std::string& name, std::string_view bytes);
/// Reads a file of the current directory, "" when it is missing.
std::string read_file(const std::string& name);
/// Removes every entry of the current directory.
void clear_directory();
/// The names in the current directory, sorted.
std::string directory_names();

/// A file of the source tree, such as "data/DEFAULT.DFT".
std::string source_file(const std::string& relative);

/// Takes values from the front of a fuzz input; past its end every value is zero.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
  std::uint32_t u32();
  std::uint64_t u64();
  /// Up to n bytes as text.
  std::string_view text(std::size_t n);
  /// All bytes not taken yet.
  std::string_view rest();
  bool empty() const { return pos_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

/// Shows a byte string with its control characters escaped, for messages.
std::string printable(std::string_view text);

}  // namespace fuzz

#endif  // FUZZ_FUZZ_SUPPORT_H_
