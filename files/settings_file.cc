#include "files/settings_file.h"

#include "common/error.h"
#include "files/text_file.h"

namespace files {

namespace {

// Items 2 to 18: the wet-pack ratio and the wet-pack limits before the gel multiplier.
void read_penetration_limits(ItemReader& in, float gel_multiplier, DefaultSettings& s) {
  s.wetpack_ratio = in.read_number();
  for (int i = 1; i <= 16; ++i) {
    double item = in.read_number();
    s.wetpack_limits[i] = common::to_single(gel_multiplier * item);
    s.gel_limits[i] = common::to_single(common::divide(s.wetpack_limits[i], s.wetpack_ratio));
  }
}

}  // namespace

void read_default_settings(ItemReader& in, DefaultSettings& s) {
  s.gel_multiplier = in.read_number();
  read_penetration_limits(in, s.gel_multiplier, s);
  s.weight_index_constant = in.read_number();
  s.penetration_index_constant = in.read_number();
  for (int i = 1; i <= 8; ++i) s.diameter_factors[i] = in.read_number();
  for (int i = 1; i <= 16; ++i) s.class_weights[i] = in.read_number();
}

void reread_penetration_limits(ItemReader& in, float gel_multiplier, DefaultSettings& s) {
  in.read_number();  // the multiplier given replaces the file's
  read_penetration_limits(in, gel_multiplier, s);
}

}  // namespace files
