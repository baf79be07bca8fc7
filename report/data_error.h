#ifndef REPORT_DATA_ERROR_H_
#define REPORT_DATA_ERROR_H_

#include <stdexcept>
#include <string>

#include "common/error.h"
#include "gameguide/guide_reader.h"

namespace ggreport {

/// A file that cannot be read or written, or a record that cannot be used; the message
/// names the file and the record.
class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Where an item of a catalog stands, for messages: "the header" (position 0) or
/// "record 12".
std::string place(int position);

/// What a program error means in a message: "a division by zero (error 11)".
using gameguide::what_went_wrong;

}  // namespace ggreport

#endif  // REPORT_DATA_ERROR_H_
