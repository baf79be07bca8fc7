#ifndef COMMON_ERROR_H_
#define COMMON_ERROR_H_

#include <stdexcept>
#include <string>

namespace common {

/// The traditional error numbers that the programs show to the user.
enum class ErrorCode : int {
  illegal_function_call = 5,  // also an invalid floating-point operation
  overflow = 6,
  out_of_memory = 7,
  subscript_out_of_range = 9,
  division_by_zero = 11,
  no_resume = 19,
  field_overflow = 50,
  internal_error = 51,  // a fault of the program itself, never of what it was given
  bad_file_number = 52,
  file_not_found = 53,
  bad_file_mode = 54,
  device_io_error = 57,
  disk_full = 61,
  input_past_end = 62,
  permission_denied = 70,
};

/// An error carrying the number the user sees; handlers are ordinary catch blocks.
class ProgramError : public std::runtime_error {
 public:
  explicit ProgramError(ErrorCode code);
  ErrorCode code() const { return code_; }
  int number() const { return static_cast<int>(code_); }

 private:
  ErrorCode code_;
};

/// The one place that throws a ProgramError.
[[noreturn]] void raise(ErrorCode code);

/// Standard input ended where a line or key was expected; the program ends with status 3.
class InputEnded : public std::runtime_error {
 public:
  InputEnded() : std::runtime_error("input ended") {}
};

/// Standard output cannot take what the program shows (a full disk, /dev/full, a closed
/// pipe with SIGPIPE ignored); the program ends with status 1 and a message on stderr.
class OutputFailed : public std::runtime_error {
 public:
  OutputFailed() : std::runtime_error("cannot write to standard output") {}
};

/// Exit statuses shared by all programs.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitInputEnded = 3;
inline constexpr int kExitInterrupted = 130;

/// Stores a value evaluated in double as single precision: raises 5 for NaN and 6 for an
/// infinity or a finite value beyond the float range. Underflow is not an error.
float to_single(double value);

/// Checked division in double: raises 11 when the divisor is zero (0/0 included).
double divide(double numerator, double denominator);

/// Real power in double: raises 5 when the result is NaN (a real power of a negative base).
double real_power(double base, double exponent);

/// Square root in double: raises 5 for a negative argument.
double square_root(double value);

}  // namespace common

#endif  // COMMON_ERROR_H_
