// Writes a large cartridge catalog for the end-to-end benchmarks: the header of
// data/RIFLE.DAT, its records over and over, then its end record.
//
//   large_catalog RECORDS FILE

#include <cstdio>
#include <cstdlib>

#include "bench/bench_support.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: large_catalog RECORDS FILE\n");
    return 2;
  }
  bench::write_catalog(argv[2], std::atoi(argv[1]));
  return 0;
}
