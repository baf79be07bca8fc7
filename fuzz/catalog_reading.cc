/*
 * Writes fuzz bytes to a catalog file, reads it forward through the catalog reader while keeping a
 * copy of each record, then rewinds to a sample of them and compares what comes back. The reader
 * leaves its results in the shared Working object, so a record has to be copied out before the
 * next read. An error with one of three permitted codes may end the forward pass; after a rewind
 * any program error is a failure.
 */
#include "fuzz/catalog_reading.h"

#include <cmath>
#include <string>
#include <vector>

#include "files/text_file.h"
#include "fuzz/fuzz_support.h"
#include "gameguide/working.h"
#include "spcalc/spine/catalog.h"

namespace fuzz {

namespace {

constexpr int kMaxRecords = 2000;
constexpr int kChkKind = 5;

// What a record read sets: the fields of its layout (velocity slots beyond the header's
// ranges keep what an earlier record left there, so they are not compared).
struct RecordSeen {
  float dia;
  std::string name, guide_class, cxp, desc;
  float wgt;
  std::vector<float> v;
  float gamewt;

  bool operator==(const RecordSeen&) const = default;
};

// gamewt counts only for a *.CHK record; the other kinds get 0, so a leftover value cannot make
// equal records differ.
RecordSeen seen(const gameguide::Working& w, int kind) {
  const gameguide::Cartridge& c = w.cartridge;
  const int velocities = kind == kChkKind ? 1 : w.header.nrng;
  return {c.dia,
          c.name,
          c.guide_class,
          c.cxp,
          c.desc,
          c.wgt,
          std::vector<float>(c.v.begin(), c.v.begin() + velocities),
          kind == kChkKind ? c.gamewt : 0};
}

bool allowed(const common::ProgramError& error) {
  using common::ErrorCode;
  expect_error(error,
               {ErrorCode::input_past_end, ErrorCode::overflow, ErrorCode::subscript_out_of_range});
  return true;
}

}  // namespace

void read_whole_catalog(int kind, std::string_view bytes) {
  enter_scratch_directory();
  const std::string name = kind == kChkKind ? "FUZZ.CHK" : "FUZZ.DAT";
  write_file(name, bytes);
  files::FileTable files;
  gameguide::Working w;
  spcalc::CatalogFile catalog(files, w);
  try {
    catalog.open(kind, name);
  } catch (const common::ProgramError& error) {
    allowed(error);
    check(kind != kChkKind, "a *.CHK file without a header failed to open");
    return;
  }
  const gameguide::CatalogHeader header = w.header;
  // seen() copies nrng velocities, so the range must hold before the first record is copied.
  check(header.nrng >= 0 && header.nrng <= 11, "a header with more ranges than slots");
  std::vector<RecordSeen> records;
  while (records.size() < kMaxRecords) {
    try {
      catalog.read_record();
    } catch (const common::ProgramError& error) {
      allowed(error);
      break;
    }
    records.push_back(seen(w, kind));
    check(catalog.position() == static_cast<int>(records.size()),
          "the record counter does not count the records read");
    // A diameter of 100 marks the end record, which is already stored and so is replayed below
    // too.
    if (w.cartridge.dia == 100) {
      break;
    }
  }
  // Stepping back: rewind(k) leaves the file at record k + 1, whatever was read before.
  const int n = static_cast<int>(records.size());
  // The step limits the replay to nine records at most: n = 20 gives step 3 and k = 19, 16, down
  // to 1. With n = 0 the loop does not run.
  for (int k = n - 1; k >= 0; k -= 1 + n / 9) {
    try {
      catalog.rewind(k);
      catalog.read_record();
    } catch (const common::ProgramError& error) {
      fail("a record that read once fails after stepping back",
           std::to_string(k) + ": error " + std::to_string(error.number()));
    }
    check(w.header.nrng == header.nrng && w.header.rng == header.rng,
          "the header reads differently after stepping back");
    check(catalog.position() == k + 1, "the record counter is wrong after stepping back");
    check(seen(w, kind) == records[k], "a record reads differently after stepping back",
          records[k].name);
  }
  files.close_all();
}

}  // namespace fuzz
