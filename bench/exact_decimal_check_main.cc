// Checks the fast paths of the number forms against the long multiplication for every one
// of the 2^32 float bit patterns (NaN and infinity included), on all cores: the 128-bit
// exact expansion, and the rounding to 0 to 3 decimals (the masks' places) straight from
// the binary form. Takes a few minutes; prints the first patterns that differ and ends
// with status 1 if there are any. With an argument N it checks only every N-th pattern.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "common/number_form.h"

namespace {

bool same(const common::Decimal& a, const common::Decimal& b) {
  return a.negative == b.negative && a.count == b.count && a.exponent == b.exponent &&
         std::memcmp(a.digits, b.digits, static_cast<std::size_t>(a.count)) == 0;
}

void print(const char* what, const common::Decimal& d) {
  std::printf("  %-8s %c0.%.*s E%d\n", what, d.negative ? '-' : '+', d.count, d.digits, d.exponent);
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t step = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  if (step == 0) {
    std::fprintf(stderr, "usage: %s [step]\n", argv[0]);
    return 2;
  }
  constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32;
  constexpr std::uint64_t kBlock = std::uint64_t{1} << 20;
  constexpr std::uint64_t kMostReported = 20;
  constexpr int kMostDecimals = 3;

  std::atomic<std::uint64_t> next_block{0};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> differing{0};
  std::mutex report;
  auto start = std::chrono::steady_clock::now();

  auto work = [&] {
    for (;;) {
      const std::uint64_t first = next_block.fetch_add(kBlock);
      if (first >= kPatterns) return;
      std::uint64_t count = 0;
      // The first pattern of the block that is a multiple of the step.
      for (std::uint64_t p = (first + step - 1) / step * step; p < first + kBlock; p += step) {
        float value;
        const auto bits = static_cast<std::uint32_t>(p);
        std::memcpy(&value, &bits, sizeof value);
        const common::Decimal reference = common::exact_decimal_by_limbs(value);
        ++count;
        // Decimals -1 stands for the expansion itself.
        for (int decimals = -1; decimals <= kMostDecimals; ++decimals) {
          common::Decimal expected = reference;
          common::Decimal fast;
          if (decimals < 0) {
            fast = common::exact_decimal(value);
          } else {
            common::round_decimals(expected, decimals);
            fast = common::rounded_to_decimals(value, decimals);
          }
          if (same(fast, expected)) continue;
          if (differing.fetch_add(1) < kMostReported) {
            std::lock_guard<std::mutex> lock(report);
            std::printf("pattern 0x%08x, %d decimals, differs:\n", bits, decimals);
            print("fast", fast);
            print("limbs", expected);
          }
        }
      }
      checked += count;
    }
  };
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < threads; ++i) pool.emplace_back(work);
  for (std::thread& t : pool) t.join();

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%llu float patterns checked on %u threads in %.1f s, %llu results differ\n",
              static_cast<unsigned long long>(checked.load()), threads, seconds,
              static_cast<unsigned long long>(differing.load()));
  return differing == 0 ? 0 : 1;
}
