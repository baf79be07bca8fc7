/*
 * Puts program errors and catalog positions into words for messages.
 */
#include "report/data_error.h"

#include "report/text_forms.h"

namespace ggreport {

using common::ErrorCode;

std::string what_went_wrong(const common::ProgramError& error) {
  switch (error.code()) {
    case ErrorCode::illegal_function_call:
      return "a value outside a formula's domain (error 5)";
    case ErrorCode::overflow:
      return "a value beyond single precision (error 6)";
    case ErrorCode::division_by_zero:
      return "a division by zero (error 11)";
    // Codes without a phrase of their own are reported by number alone.
    default:
      return "error " + whole(error.number());
  }
}

// Position 0 stands for the header, so records count from 1.
std::string place(int position) {
  return position == 0 ? "the header" : "record " + whole(position);
}

}  // namespace ggreport
