// DEFAULT.DFT of arbitrary bytes, read by the calculator at start-up and again by menu (7)
// when the gel multiplier changes. The session must end in order, write no file, and a
// file that ends before its 44 items must end it with the error report.
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/session_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::enter_scratch_directory();
  fuzz::clear_directory();
  const std::string file(reinterpret_cast<const char*>(data), size);
  fuzz::write_file("DEFAULT.DFT", file);
  // Menu (7) with a new gel multiplier re-reads the file; then (8) ends.
  fuzz::SessionEnd end = fuzz::run_session({"7", "", "0.8", "", "", "8"});
  fuzz::check(end.unhandled == 0 && !end.input_ended, "the session did not end in order",
              end.output);
  fuzz::check(fuzz::read_file("DEFAULT.DFT") == file, "DEFAULT.DFT was changed");
  fuzz::check(fuzz::directory_names() == "DEFAULT.DFT ", "the session wrote a file",
              fuzz::directory_names());
  return 0;
}
