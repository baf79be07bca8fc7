/*
 * Moves the values of DEFAULT.DFT between the file reader's own structure and the settings and
 * game guide. A read works on a filled copy, which is then copied back whether it succeeds or
 * raises an error. The first read also stores the gel multiplier, while the later one keeps the
 * multiplier of the settings and refreshes the rest.
 */
#include "gameguide/settings_file.h"

#include "common/error.h"
#include "files/settings_file.h"

namespace gameguide {

namespace {

files::DefaultSettings from_working(const Settings& settings, const GameGuide& guide) {
  files::DefaultSettings s;
  s.gel_multiplier = settings.gellmul;
  s.wetpack_ratio = guide.wetpk_mul;
  s.wetpack_limits = guide.wetpk_lim;
  s.gel_limits = guide.gell_lim;
  s.weight_index_constant = guide.dwi_k;
  s.penetration_index_constant = guide.pen_k;
  s.diameter_factors = guide.xd;
  s.class_weights = guide.ggw;
  return s;
}

void to_working(const files::DefaultSettings& s, GameGuide& guide) {
  guide.wetpk_mul = s.wetpack_ratio;
  guide.wetpk_lim = s.wetpack_limits;
  guide.gell_lim = s.gel_limits;
  guide.dwi_k = s.weight_index_constant;
  guide.pen_k = s.penetration_index_constant;
  guide.xd = s.diameter_factors;
  guide.ggw = s.class_weights;
}

// Runs a read on a copy of the values and copies back what it read, also when it raises
// an error part way.
template <typename Read>
void read_into(const Settings& settings, GameGuide& guide, float* gel_multiplier, Read read) {
  // The copy starts with the current values, so items not reached before an error go back
  // unchanged.
  files::DefaultSettings s = from_working(settings, guide);
  auto copy_back = [&] {
    to_working(s, guide);
    // The pointer is null for the second read, which leaves the multiplier in the settings alone.
    if (gel_multiplier) *gel_multiplier = s.gel_multiplier;
  };
  try {
    read(s);
  } catch (...) {
    copy_back();
    throw;
  }
  copy_back();
}

}  // namespace

void dft_read(files::ItemReader& in, Settings& settings, GameGuide& guide) {
  read_into(settings, guide, &settings.gellmul,
            [&](files::DefaultSettings& s) { files::read_default_settings(in, s); });
}

void dft_reread_penetration_limits(files::ItemReader& in, const Settings& settings,
                                   GameGuide& guide) {
  read_into(settings, guide, nullptr, [&](files::DefaultSettings& s) {
    files::reread_penetration_limits(in, settings.gellmul, s);
  });
}

// WRF is stored separately, so a change of WREM alone doesn't reach it. A WREM of 80 gives 0.8.
void apply_weight_remaining(Settings& settings) {
  settings.wrf = common::to_single(settings.wrem / 100.0);
}

}  // namespace gameguide
