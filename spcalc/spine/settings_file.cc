/*
 * Reads the settings numbers strictly in file order and derives from them the limits that depend
 * on the gel multiplier, at start or when it changes.
 */
#include "spcalc/spine/settings_file.h"

#include "common/error.h"
#include "common/text_file.h"

namespace spcalc {

namespace {

// Items 2 to 18: the wet-pack ratio and the wet-pack limits before the gel multiplier.
void read_penetration_limits(common::ItemReader& in, float gellmul, GameGuide& guide) {
  guide.wetpk_mul = in.read_number();
  for (int i = 1; i <= 16; ++i) {
    double item = in.read_number();
    // With multiplier 0.8, ratio 0.5 and item 6.3, the wet-pack limit is about 5.04 and the gel
    // limit about 10.08, divided from the already rounded single.
    guide.wetpk_lim[i] = common::to_single(gellmul * item);
    guide.gell_lim[i] = common::to_single(common::divide(guide.wetpk_lim[i], guide.wetpk_mul));
  }
}

}  // namespace

void dft_read(common::ItemReader& in, Settings& settings, GameGuide& guide) {
  settings.gellmul = in.read_number();
  read_penetration_limits(in, settings.gellmul, guide);
  guide.dwi_k = in.read_number();
  guide.pen_k = in.read_number();
  for (int i = 1; i <= 8; ++i) guide.xd[i] = in.read_number();
  for (int i = 1; i <= 16; ++i) guide.ggw[i] = in.read_number();
}

void dft_reread_penetration_limits(common::ItemReader& in, const Settings& settings,
                                   GameGuide& guide) {
  // Skipping it keeps the reader in step with the items that follow.
  in.read_number();  // the multiplier of the settings replaces the file's
  read_penetration_limits(in, settings.gellmul, guide);
}

void apply_weight_remaining(Settings& settings) {
  // A percentage becomes a fraction: 50 gives 0.5.
  settings.wrf = common::to_single(settings.wrem / 100.0);
}

}  // namespace spcalc
