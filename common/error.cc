/*
 * Turns failures into ProgramError exceptions that carry a numbered code. The arithmetic helpers
 * work in double precision and raise where plain floating-point code would go on with an infinity
 * or a NaN.
 */
#include "common/error.h"

#include <cmath>
#include <limits>

namespace common {

ProgramError::ProgramError(ErrorCode code)
    : std::runtime_error("Error " + std::to_string(static_cast<int>(code))), code_(code) {}

void raise(ErrorCode code) { throw ProgramError(code); }

float to_single(double value) {
  if (std::isnan(value)) raise(ErrorCode::illegal_function_call);
  if (std::isinf(value)) raise(ErrorCode::overflow);
  float stored = static_cast<float>(value);
  // A finite double that rounds beyond the largest float overflows as well.
  if (std::isinf(stored)) raise(ErrorCode::overflow);
  return stored;
}

double divide(double numerator, double denominator) {
  // Also true for -0.0, as the two zeros compare equal.
  if (denominator == 0.0) raise(ErrorCode::division_by_zero);
  return numerator / denominator;
}

double real_power(double base, double exponent) {
  double result = std::pow(base, exponent);
  // pow gives NaN for a negative base with a fractional exponent, such as -8 to the power 0.5. An
  // infinite result is returned as it is.
  if (std::isnan(result)) raise(ErrorCode::illegal_function_call);
  return result;
}

double square_root(double value) {
  if (value < 0.0) raise(ErrorCode::illegal_function_call);
  return std::sqrt(value);
}

}  // namespace common
