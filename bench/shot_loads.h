#ifndef BENCH_SHOT_LOADS_H_
#define BENCH_SHOT_LOADS_H_

// The loads the shot benchmarks run spload on, from a slow carbine to a fast magnum, always
// the same: the muzzle velocity (whole ft/s) and the G1 coefficient as words of a command
// line. The numbers of spload's outputs for them are kept in tests/golden/.

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline std::vector<std::pair<std::string, std::string>> shot_loads(int count) {
  std::mt19937 random(20261226);
  std::uniform_real_distribution<double> velocity(1500, 3400);
  std::uniform_real_distribution<double> bc(0.2, 0.7);
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < count; ++i) {
    out.push_back({std::to_string(static_cast<int>(velocity(random))), std::to_string(bc(random))});
  }
  return out;
}

}  // namespace bench

#endif  // BENCH_SHOT_LOADS_H_
