// Arbitrary bytes as a mach,cd drag table (the file of --drag FILE): refused with a line
// inside the text, or a curve of at least two points, Mach rising, every Cd 0.01 to 5, that
// a bullet can fly through from Mach 0 to beyond its last point with finite figures. The
// same bytes, cut at the first line end, go through the number grammar of every option.
#include <cmath>
#include <string>
#include <vector>

#include "ballistics/drag_table.h"
#include "ballistics/trajectory.h"
#include "fuzz/fuzz_support.h"
#include "spload/quantity_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    lines += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n'));
  }
  try {
    const ballistics::DragFunction curve = ballistics::parse_drag_table(bytes);
    const auto points = curve.points();
    fuzz::check(points.size() >= 2, "a curve of fewer than two points");
    for (std::size_t i = 0; i < points.size(); ++i) {
      fuzz::check(points[i].cd >= ballistics::kLeastCd && points[i].cd <= ballistics::kMostCd,
                  "a Cd outside 0.01 to 5");
      fuzz::check(i == 0 || points[i].mach > points[i - 1].mach, "Mach numbers that do not rise");
    }
    const ballistics::Load load{2700, ballistics::BallisticCoefficient(0.4)};
    const ballistics::Trajectory flight =
        ballistics::solve(curve, load, ballistics::Air{0.0765, 1116}, {0, 100, 500});
    for (const ballistics::RangePoint& p : flight.points) {
      fuzz::check(std::isfinite(p.velocity_fps) && std::isfinite(p.path_in), "figures not finite");
    }
  } catch (const ballistics::DragTableError& e) {
    fuzz::check(e.line() >= 1 && static_cast<std::size_t>(e.line()) <= lines,
                "a fault on a line the text does not have", e.what());
  } catch (const std::invalid_argument& e) {
    fuzz::fail("a curve the parser took that the solver refused", e.what());
  }
  const std::string first = bytes.substr(0, bytes.find_first_of("\r\n"));
  for (const spload::Quantity* q : {&spload::kVelocity, &spload::kTemperature, &spload::kRange}) {
    for (spload::UnitSystem system : {spload::UnitSystem::imperial, spload::UnitSystem::metric}) {
      try {
        const spload::Measure m = spload::parse_measure(first, *q, system);
        fuzz::check(std::isfinite(m.value) && m.unit != nullptr, "a measure not finite");
        spload::parse_possible(first, *q, system, spload::kAirTemperature);
      } catch (const spload::UsageError&) {
      }
    }
  }
  return 0;
}
