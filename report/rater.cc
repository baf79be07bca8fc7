#include "report/rater.h"

#include "common/error.h"
#include "report/data_error.h"

namespace ggreport {

LoadRater::LoadRater(const Report& frame) : frame_(frame), w_(frame.working) {}

void LoadRater::rate(Load& load) {
  w_.cartridge = load.cartridge;
  try {
    load.ranges.resize(static_cast<std::size_t>(w_.header.nrng));
    for (int slot = 0; slot < w_.header.nrng; ++slot) {
      compute_range(w_, slot, load.ranges[static_cast<std::size_t>(slot)]);
    }
  } catch (const common::ProgramError& error) {
    throw DataError(frame_.input.catalog + ": " + place(load.position) + " (" +
                    load.cartridge.name +
                    "): the figures cannot be worked out: " + what_went_wrong(error));
  }
}

}  // namespace ggreport
