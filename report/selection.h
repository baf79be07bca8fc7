#ifndef REPORT_SELECTION_H_
#define REPORT_SELECTION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "report/figures.h"

namespace ggreport {

/// A closed interval of numbers; an end left out is open.
struct Interval {
  std::optional<float> low, high;

  bool holds(float value) const { return (!low || value >= *low) && (!high || value <= *high); }
};

/// The loads a report is made of: the CSV and the page alike.
struct Filters {
  std::string name;   // in the cartridge name or the bullet description, any case; "" any
  Interval diameter;  // inch
  Interval weight;    // grain

  bool any() const;
  bool match(const gameguide::Cartridge& c) const;
  /// The filters in words, for the page: "name or bullet contains "win", diameter .3 to .31 in".
  std::string text() const;
};

/// How the loads of the page are chosen when more match than it shows: by the number of
/// figures by which a load reaches the class out to the longest range, or (`figure`) by
/// the range out to which one figure reaches it first. Ties go to the larger sum of the
/// ranges reached by all figures, then to the earlier load of the catalog.
struct Ranking {
  int cls = 9;
  std::optional<std::size_t> figure;  // the figure of --sort
};

/// The best loads by a ranking, at most `limit` of them, kept as the loads come.
class Selection {
 public:
  Selection(std::size_t limit, const Ranking& ranking, const std::vector<Figure>& figures,
            const std::vector<float>& ranges);

  /// Offers a matching load; it is copied when it is among the best so far.
  void offer(const Load& load);

  /// Loads offered so far.
  long offered() const { return offered_; }

  /// The loads kept, in catalog order; the selection is empty after.
  std::vector<Load> take();

 private:
  struct Key {
    float figure_range;  // -1: none
    int full;            // figures that reach the class at the longest range
    double reach;        // the ranges reached, summed over all rated figures
    int position;
  };
  struct Entry {
    Key key;
    Load load;
  };
  Key key_of(const Load& load) const;
  static bool better(const Key& a, const Key& b);

  std::size_t limit_;
  Ranking ranking_;
  std::vector<std::size_t> rated_;  // the rated figures
  std::vector<std::size_t> order_;  // the ranges from the shortest on
  float last_range_ = 0;
  std::vector<Entry> kept_;  // a heap, the worst kept load on top
  long offered_ = 0;
};

}  // namespace ggreport

#endif  // REPORT_SELECTION_H_
