#include "ballistics/bc_fit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "ballistics/trajectory.h"

namespace ballistics {
namespace {

// The first guess, a BC of an ordinary rifle bullet, and the step of the derivative (in
// the logarithm of the BC).
constexpr double kFirstGuess = 0.3;
constexpr double kDerivativeStep = 1e-4;
// Settled: a step that moves the BC by less than this part of it.
constexpr double kSettled = 1e-9;
constexpr int kMostHalvings = 30;

class Problem {
 public:
  Problem(const DragFunction& drag, double muzzle_velocity, const Air& air,
          std::span<const MeasuredSpeed> speeds)
      : drag_(drag), muzzle_velocity_(muzzle_velocity), air_(air), speeds_(speeds) {
    for (const MeasuredSpeed& speed : speeds) ranges_.push_back(speed.range_yd);
    std::sort(ranges_.begin(), ranges_.end());
    ranges_.erase(std::unique(ranges_.begin(), ranges_.end()), ranges_.end());
    for (const MeasuredSpeed& speed : speeds) {
      slot_.push_back(static_cast<std::size_t>(
          std::lower_bound(ranges_.begin(), ranges_.end(), speed.range_yd) - ranges_.begin()));
    }
  }

  // The model's speed minus the measured one, one per measured speed; none where the
  // trajectory is given up before the farthest range.
  bool residuals(double log_bc, std::vector<double>& out) const {
    const Load load{muzzle_velocity_, BallisticCoefficient(std::exp(log_bc)), DragModel::g1};
    const Trajectory flight = solve(drag_, load, air_, ranges_);
    if (flight.points.size() != ranges_.size()) return false;
    out.resize(speeds_.size());
    for (std::size_t i = 0; i < speeds_.size(); ++i) {
      out[i] = flight.points[slot_[i]].velocity_fps - speeds_[i].velocity_fps;
    }
    return true;
  }

 private:
  const DragFunction& drag_;
  double muzzle_velocity_;
  Air air_;
  std::span<const MeasuredSpeed> speeds_;
  std::vector<double> ranges_;
  std::vector<std::size_t> slot_;
};

double sum_of_squares(const std::vector<double>& r) {
  double sum = 0;
  for (double x : r) sum += x * x;
  return sum;
}

}  // namespace

BcFit fit_bc(const DragFunction& drag, double muzzle_velocity_fps, const Air& air,
             std::span<const MeasuredSpeed> speeds) {
  if (speeds.empty()) throw std::invalid_argument("a BC fit needs a measured speed");
  if (!(muzzle_velocity_fps > 0) || !std::isfinite(muzzle_velocity_fps)) {
    throw std::invalid_argument("a BC fit needs a muzzle velocity above 0");
  }
  for (const MeasuredSpeed& speed : speeds) {
    if (!(speed.range_yd > 0) || speed.range_yd > kLongestRange || !(speed.velocity_fps > 0) ||
        !std::isfinite(speed.velocity_fps)) {
      throw std::invalid_argument("a measured speed needs a range and a speed above 0");
    }
  }
  const Problem problem(drag, muzzle_velocity_fps, air, speeds);
  const double lowest = std::log(kLowestFitBc);
  const double highest = std::log(kHighestFitBc);

  BcFit fit;
  double u = std::log(kFirstGuess);
  std::vector<double> r, ahead, behind, trial;
  if (!problem.residuals(u, r)) return fit;
  double sum = sum_of_squares(r);
  for (fit.iterations = 1; fit.iterations <= kFitIterations; ++fit.iterations) {
    // The derivative of each residual by the logarithm of the BC, centred.
    if (!problem.residuals(u + kDerivativeStep, ahead) ||
        !problem.residuals(u - kDerivativeStep, behind)) {
      break;
    }
    double jj = 0, jr = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
      const double j = (ahead[i] - behind[i]) / (2 * kDerivativeStep);
      jj += j * j;
      jr += j * r[i];
    }
    if (!(jj > 0)) break;
    double step = std::clamp(-jr / jj, -1.0, 1.0);
    bool lowered = false;
    for (int halving = 0; halving < kMostHalvings; ++halving, step /= 2) {
      const double next = std::clamp(u + step, lowest, highest);
      if (next == u) break;
      if (problem.residuals(next, trial) && sum_of_squares(trial) <= sum) {
        step = next - u;
        u = next;
        r.swap(trial);
        sum = sum_of_squares(r);
        lowered = true;
        break;
      }
    }
    const bool at_edge = u <= lowest || u >= highest;
    if (at_edge) {
      fit.end = FitEnd::outside;
      break;
    }
    if (!lowered || std::fabs(step) < kSettled) {
      // No step lowers the sum any more: the least squares are reached.
      fit.end = FitEnd::fitted;
      break;
    }
  }
  fit.bc = std::exp(u);
  fit.rms_fps = std::sqrt(sum / static_cast<double>(r.size()));
  return fit;
}

}  // namespace ballistics
