/*
 * Works out one load's figures at each range of the catalog header, and turns a failed calculation
 * into a DataError that names the catalog and record.
 */
#include "report/rater.h"

#include "common/error.h"
#include "report/data_error.h"

namespace ggreport {

LoadRater::LoadRater(const Report& frame)
    : frame_(frame), rater_(frame.working.guide, frame.working.settings) {}

void LoadRater::rate(Load& load) {
  const gameguide::CatalogHeader& header = frame_.working.header;
  try {
    load.ranges.resize(static_cast<std::size_t>(header.nrng));
    for (int slot = 0; slot < header.nrng; ++slot) {
      compute_range(rater_, load.cartridge, slot, header.rng[slot],
                    load.ranges[static_cast<std::size_t>(slot)]);
    }
  } catch (const common::ProgramError& error) {
    // Slots before the failing one are already filled; rating.cc passes no such load to its
    // callback.
    throw DataError(frame_.input.catalog + ": " + place(load.position) + " (" +
                    load.cartridge.name +
                    "): the figures cannot be worked out: " + what_went_wrong(error));
  }
}

}  // namespace ggreport
