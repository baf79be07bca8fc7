/*
 * Finds a value's class by testing all fifteen limits, because they may be unordered.
 */
#include "gameguide/classify.h"

namespace gameguide {

int gg_classify(float value, const LimitTable& table) {
  int cls = 0;
  for (int i = 1; i <= 15; ++i) {
    if (table[i] <= value) cls = i;
  }
  return cls;
}

}  // namespace gameguide
