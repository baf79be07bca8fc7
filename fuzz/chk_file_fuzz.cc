// *.CHK files of arbitrary bytes (eight items a record, no header) through the
// calculator's catalog reader, with stepping back to every record read.
#include "fuzz/catalog_reading.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::read_whole_catalog(5, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
