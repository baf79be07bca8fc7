// Loads *.LVL files the way the calculator does (28 header items, 16 rows of 28 numbers)
// and reports each that does not load, or that holds a value written with the overflow
// marker "%" (such a value loads back as 0). Status 0 when every file loads.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "common/error.h"
#include "files/text_file.h"
#include "gameguide/lvl_file.h"

int main(int argc, char** argv) {
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    std::filebuf file;
    if (file.open(argv[i], std::ios::in | std::ios::binary) == nullptr) {
      std::printf("%s: cannot open\n", argv[i]);
      ++failed;
      continue;
    }
    files::ItemReader reader(&file);
    gameguide::GameGuide guide;
    try {
      gameguide::lvl_read(reader, guide);
    } catch (const common::ProgramError& error) {
      std::printf("%s: does not load, error %d\n", argv[i], error.number());
      ++failed;
      continue;
    }
    file.pubseekpos(0, std::ios::in);
    std::string text((std::istreambuf_iterator<char>(&file)), std::istreambuf_iterator<char>());
    std::size_t marker = text.find('%');
    if (marker != std::string::npos) {
      std::size_t start = text.rfind('\n', marker) + 1;
      std::size_t end = text.find_first_of(",\r", marker);
      std::printf("%s: a value written as \"%s\" (line %ld) loads as 0\n", argv[i],
                  text.substr(marker, end - marker).c_str(),
                  static_cast<long>(std::count(text.begin(), text.begin() + start, '\n') + 1));
    }
  }
  return failed == 0 ? 0 : 1;
}
