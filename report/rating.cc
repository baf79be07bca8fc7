#include "report/rating.h"

#include <sched.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <future>

namespace ggreport {

namespace {

// Loads rated as one task: enough that a task costs far more than handing it over.
constexpr std::size_t kGroup = 64;

// A group rated, up to the record that cannot be, if one cannot.
struct RatedGroup {
  RatedLoads rated;
  std::exception_ptr error;
};

// Rates a group and writes its rows, on any thread: the rater is the task's own.
RatedGroup rate_group(const Report& frame, const CsvTable* table, std::vector<Load> loads) {
  LoadRater rater(frame);
  RatedGroup group;
  std::size_t done = 0;
  try {
    for (; done < loads.size(); ++done) {
      rater.rate(loads[done]);
      if (table != nullptr) table->rows(loads[done], group.rated.csv);
    }
  } catch (const DataError&) {
    group.error = std::current_exception();
  }
  loads.resize(done);
  group.rated.loads = std::move(loads);
  return group;
}

}  // namespace

unsigned rating_threads() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int available = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  return static_cast<unsigned>(std::clamp(available - 1, 0, 7));
}

long rate_catalog(CatalogReader& reader, const Filters& filters, const CsvTable* table,
                  unsigned threads, const std::function<void(RatedLoads&)>& each) {
  const Report& frame = reader.frame();
  long catalog_loads = 0;
  if (threads == 0) {
    LoadRater rater(frame);
    RatedLoads rated;
    rated.loads.resize(1);
    while (reader.read(rated.loads[0])) {
      ++catalog_loads;
      if (!filters.match(rated.loads[0].cartridge)) continue;
      rater.rate(rated.loads[0]);
      rated.csv.clear();
      if (table != nullptr) table->rows(rated.loads[0], rated.csv);
      each(rated);
    }
    return catalog_loads;
  }
  // Groups in flight, oldest first; each is taken in turn, so the order stays the
  // catalog's whatever thread finishes first.
  std::deque<std::future<RatedGroup>> in_flight;
  const std::size_t most_in_flight = 2 * static_cast<std::size_t>(threads);
  auto take_oldest = [&] {
    RatedGroup group = in_flight.front().get();
    in_flight.pop_front();
    each(group.rated);
    if (group.error) std::rethrow_exception(group.error);
  };
  // On a thread of its own; where no thread can be made, when its turn comes.
  auto start = [&](std::vector<Load>&& group) {
    in_flight.push_back(std::async(std::launch::async | std::launch::deferred, rate_group,
                                   std::cref(frame), table, std::move(group)));
  };
  std::vector<Load> group;
  std::exception_ptr read_error;  // a record that cannot be read ends the reading
  for (Load load;;) {
    try {
      if (!reader.read(load)) break;
    } catch (const DataError&) {
      read_error = std::current_exception();
      break;
    }
    ++catalog_loads;
    if (!filters.match(load.cartridge)) continue;
    group.push_back(std::move(load));
    load = Load();
    if (group.size() < kGroup) continue;
    start(std::move(group));
    group.clear();
    if (in_flight.size() >= most_in_flight) take_oldest();
  }
  if (!group.empty()) start(std::move(group));
  // The records before a bad one come first, and may hold an error of their own.
  while (!in_flight.empty()) take_oldest();
  if (read_error) std::rethrow_exception(read_error);
  return catalog_loads;
}

}  // namespace ggreport
