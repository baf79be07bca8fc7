#ifndef FILES_SETTINGS_FILE_H_
#define FILES_SETTINGS_FILE_H_

#include <array>

namespace files {

class ItemReader;

/// The 44 items of DEFAULT.DFT and the limits worked out from them. Tables run from slot
/// 1; slot 0 stays as it is.
struct DefaultSettings {
  float gel_multiplier = 0;                 // item 1
  float wetpack_ratio = 0;                  // item 2
  std::array<float, 17> wetpack_limits{};   // items 3 to 18 times the gel multiplier, inch
  std::array<float, 17> gel_limits{};       // the wet-pack limits over the ratio, inch
  float weight_index_constant = 0;          // item 19
  float penetration_index_constant = 0;     // item 20
  std::array<float, 9> diameter_factors{};  // items 21 to 28
  std::array<float, 17> class_weights{};    // items 29 to 44, lb
};

/// Reads DEFAULT.DFT in item order. Each value is stored as soon as it is read or worked
/// out, so an error part way (error 62 at the end of the file, 11 for a wet-pack ratio of
/// 0) leaves the values before it in place.
void read_default_settings(ItemReader& in, DefaultSettings& settings);

/// Reads DEFAULT.DFT again for another gel multiplier: item 1 is read and discarded, and
/// the wet-pack ratio and the wet-pack and gel limits are worked out with `gel_multiplier`.
void reread_penetration_limits(ItemReader& in, float gel_multiplier, DefaultSettings& settings);

}  // namespace files

#endif  // FILES_SETTINGS_FILE_H_
