#ifndef REPORT_SELECTION_H_
#define REPORT_SELECTION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "gameguide/classes.h"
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
/// figures by which a load reaches the class out to the longest range, by the range out
/// to which one figure reaches it (`figure`), or by the number of figures that reach it at
/// one range (`range_slot`). Ties go to the larger sum of the ranges reached by all
/// figures, then to the earlier load of the catalog.
struct Ranking {
  int cls = gameguide::kDeerClass;
  std::optional<std::size_t> figure;      // the figure of --sort
  std::optional<std::size_t> range_slot;  // the place of the range of --range in the header
};

/// How many of the figures are rated (all but JAM).
long rated_count(const std::vector<Figure>& figures);

/// How many rated figures of a load reach class `cls` or a higher one at the range of
/// place `slot` of the catalog's header.
int figures_reaching(const Load& load, std::size_t slot, int cls);

/// The best loads by a ranking, at most `limit` of them, kept as the loads come.
class Selection {
 public:
  Selection(std::size_t limit, const Ranking& ranking, const std::vector<Figure>& figures,
            const std::vector<float>& ranges);

  /// Offers a matching load; it is copied when it is among the best so far.
  void offer(const Load& load);

  /// Loads offered so far.
  long offered() const { return offered_; }

  /// The loads kept, in catalog order (best first when a range ranks them); the selection
  /// is empty after.
  std::vector<Load> take();

 private:
  struct Key {
    float figure_range;  // -1: none
    int at_range;        // figures that reach the class at the range of the ranking, or 0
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
