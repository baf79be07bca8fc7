/*
 * Words a record number for error messages, with 0 standing for the catalog header because records
 * count from 1.
 */
#include "report/data_error.h"

#include "report/text_forms.h"

namespace ggreport {

std::string place(int position) {
  return position == 0 ? "the header" : "record " + whole(position);
}

}  // namespace ggreport
