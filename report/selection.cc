/*
 * Narrows a catalog's loads to those a report wants and keeps the best few. Filters tests one
 * cartridge at a time and can put its conditions into words. Selection then takes loads one by one
 * through offer(), which reduces each to a Key and holds at most the limit in a heap. take() ends
 * the run by sorting that heap and moving the loads out.
 */
#include "report/selection.h"

#include <algorithm>

#include "files/catalog_file.h"
#include "report/text_forms.h"

namespace ggreport {

namespace {

// At least one end of the interval must be set, as text() checks first: the last return reads the
// high end without a test.
std::string interval_text(std::string_view what, const Interval& span, std::string_view unit) {
  std::string text(what);
  if (span.low && span.high)
    return text + " " + plain(*span.low) + " to " + plain(*span.high) + " " + std::string(unit);
  if (span.low) return text + " from " + plain(*span.low) + " " + std::string(unit);
  return text + " up to " + plain(*span.high) + " " + std::string(unit);
}

}  // namespace

bool Filters::any() const {
  return !name.empty() || diameter.low || diameter.high || weight.low || weight.high;
}

bool Filters::match(const gameguide::Cartridge& c) const {
  if (!diameter.holds(c.dia) || !weight.holds(c.wgt)) return false;
  return name.empty() || files::match_name(c.name, c.desc, name) != files::NameMatch::none;
}

std::string Filters::text() const {
  std::vector<std::string> parts;
  if (!name.empty()) parts.push_back("name or bullet contains \"" + name + "\"");
  if (diameter.low || diameter.high) parts.push_back(interval_text("diameter", diameter, "in"));
  if (weight.low || weight.high) parts.push_back(interval_text("weight", weight, "gr"));
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

Selection::Selection(std::size_t limit, const Ranking& ranking, const std::vector<Figure>& figures,
                     const std::vector<float>& ranges)
    : limit_(limit), ranking_(ranking), order_(shortest_first(ranges)) {
  for (std::size_t f = 0; f < figures.size(); ++f) {
    if (figures[f].rated()) rated_.push_back(f);
  }
  if (!ranges.empty()) last_range_ = *std::max_element(ranges.begin(), ranges.end());
}

long rated_count(const std::vector<Figure>& figures) {
  return std::count_if(figures.begin(), figures.end(),
                       [](const Figure& figure) { return figure.rated(); });
}

int figures_reaching(const Load& load, std::size_t slot, int cls) {
  int n = 0;
  for (const Rated& rated : load.ranges[slot].figures) {
    // A negative class never counts, even if the class asked for is negative too.
    if (rated.cls >= 0 && rated.cls >= cls) ++n;
  }
  return n;
}

Selection::Key Selection::key_of(const Load& load) const {
  // The -1 ranks a load whose figure never reaches the class below one that reaches it only at 0
  // yd.
  Key key{-1, 0, 0, 0, load.position};
  if (ranking_.range_slot) {
    key.at_range = figures_reaching(load, *ranking_.range_slot, ranking_.cls);
  }
  for (std::size_t f : rated_) {
    const std::optional<float> range = longest_range(load, order_, f, ranking_.cls);
    if (!range) continue;
    // A range that ranks goes straight on to the sum.
    if (*range == last_range_ && !ranking_.range_slot) ++key.full;
    key.reach += *range;
    if (ranking_.figure && *ranking_.figure == f) key.figure_range = *range;
  }
  return key;
}

// Parts of the key that the ranking doesn't use hold the same value in every load, so the
// comparison falls through them.
bool Selection::better(const Key& a, const Key& b) {
  if (a.figure_range != b.figure_range) return a.figure_range > b.figure_range;
  if (a.at_range != b.at_range) return a.at_range > b.at_range;
  if (a.full != b.full) return a.full > b.full;
  if (a.reach != b.reach) return a.reach > b.reach;
  return a.position < b.position;
}

void Selection::offer(const Load& load) {
  ++offered_;
  // With a limit of 0 the heap stays empty, and front() below would have no element to read.
  if (limit_ == 0) return;
  const Key key = key_of(load);
  // The heap keeps the worst load kept on top, to be the one to go.
  auto worse_on_top = [](const Entry& a, const Entry& b) { return better(a.key, b.key); };
  if (kept_.size() < limit_) {
    kept_.push_back(Entry{key, load});
    std::push_heap(kept_.begin(), kept_.end(), worse_on_top);
    return;
  }
  // With a limit of 2 and figure ranges of 100, none, 300 and 0, the third load replaces the
  // second and the fourth is turned away, since 0 doesn't beat 100.
  if (!better(key, kept_.front().key)) return;
  // pop_heap moves the worst entry to the back, where it is overwritten before push_heap restores
  // the order.
  std::pop_heap(kept_.begin(), kept_.end(), worse_on_top);
  kept_.back().key = key;
  kept_.back().load = load;
  std::push_heap(kept_.begin(), kept_.end(), worse_on_top);
}

std::vector<Load> Selection::take() {
  // Either sort undoes the heap order, which does no harm because the entries are cleared below.
  // The count of loads offered stays.
  if (ranking_.range_slot) {
    std::sort(kept_.begin(), kept_.end(),
              [](const Entry& a, const Entry& b) { return better(a.key, b.key); });
  } else {
    std::sort(kept_.begin(), kept_.end(),
              [](const Entry& a, const Entry& b) { return a.load.position < b.load.position; });
  }
  std::vector<Load> loads;
  loads.reserve(kept_.size());
  for (Entry& entry : kept_) loads.push_back(std::move(entry.load));
  kept_.clear();
  return loads;
}

}  // namespace ggreport
