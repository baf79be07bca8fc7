#ifndef FUZZ_CATALOG_READING_H_
#define FUZZ_CATALOG_READING_H_

#include <string_view>

namespace fuzz {

/// Writes the bytes as a catalog of the kind (1 to 4 with a header, 5 a *.CHK file),
/// reads it record by record through the calculator's catalog reader to its end record or
/// an error, and checks that stepping back to any record read gives that record again.
void read_whole_catalog(int kind, std::string_view bytes);

}  // namespace fuzz

#endif  // FUZZ_CATALOG_READING_H_
