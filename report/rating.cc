#include "report/rating.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <new>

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

// Each worker's stack: the rating needs little, and under a bound of the address space
// the default of 8 MB a thread would take much of it.
constexpr std::size_t kWorkerStack = 1 << 20;
// What a worker costs of a bounded address space, its stack and its share of the heap,
// taken generously: the pool keeps to half the bound.
constexpr std::uint64_t kWorkerShare = 8ull << 20;

// The workers a bound on the address space (prlimit --as, ulimit -v) leaves room for; as
// many as asked when there is none. Under a bound every thread allocates from the one
// main heap, for a new heap of a thread's own reserves 64 MB of addresses.
unsigned workers_within_bound(unsigned wanted) {
  struct rlimit bound;
  if (getrlimit(RLIMIT_AS, &bound) != 0 || bound.rlim_cur == RLIM_INFINITY) return wanted;
  mallopt(M_ARENA_MAX, 1);
  const std::uint64_t room = static_cast<std::uint64_t>(bound.rlim_cur) / 2 / kWorkerShare;
  return static_cast<unsigned>(std::min<std::uint64_t>(wanted, room));
}

// A fixed pool of long-lived workers that rate the groups the reading thread hands them,
// oldest first, and give the rated groups back by number. Where no worker can be started
// the pool is empty and the caller rates on its own thread.
class RatingPool {
 public:
  RatingPool(unsigned wanted, const Report& frame, const CsvTable* table)
      : frame_(frame), table_(table) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setstacksize(&attributes, kWorkerStack);
    for (unsigned i = 0; i < wanted; ++i) {
      pthread_t worker;
      if (pthread_create(&worker, &attributes, &RatingPool::work, this) != 0) break;
      workers_.push_back(worker);
    }
    pthread_attr_destroy(&attributes);
  }
  RatingPool(const RatingPool&) = delete;
  RatingPool& operator=(const RatingPool&) = delete;
  ~RatingPool() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stopping_ = true;
    }
    work_waiting_.notify_all();
    for (pthread_t worker : workers_) pthread_join(worker, nullptr);
  }

  std::size_t size() const { return workers_.size(); }

  // Hands a group on; returns its number.
  std::size_t hand_on(std::vector<Load>&& loads) {
    std::lock_guard<std::mutex> hold(mutex_);
    waiting_.push_back({next_, std::move(loads)});
    work_waiting_.notify_one();
    return next_++;
  }

  // Waits for the group of that number and takes it.
  RatedGroup take(std::size_t number) {
    std::unique_lock<std::mutex> hold(mutex_);
    done_waiting_.wait(hold, [&] { return done_.count(number) != 0; });
    RatedGroup group = std::move(done_.at(number));
    done_.erase(number);
    return group;
  }

 private:
  struct Task {
    std::size_t number;
    std::vector<Load> loads;
  };

  static void* work(void* self) {
    static_cast<RatingPool*>(self)->run();
    return nullptr;
  }

  void run() {
    for (;;) {
      Task task;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        work_waiting_.wait(hold, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        task = std::move(waiting_.front());
        waiting_.pop_front();
      }
      RatedGroup group;
      try {
        group = rate_group(frame_, table_, std::move(task.loads));
      } catch (...) {  // out of memory: the reading thread reports it
        group = RatedGroup();
        group.error = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> hold(mutex_);
        done_.emplace(task.number, std::move(group));
      }
      done_waiting_.notify_all();
    }
  }

  const Report& frame_;
  const CsvTable* table_;
  std::vector<pthread_t> workers_;
  std::mutex mutex_;
  std::condition_variable work_waiting_, done_waiting_;
  std::deque<Task> waiting_;
  std::map<std::size_t, RatedGroup> done_;
  std::size_t next_ = 0;
  bool stopping_ = false;
};

long rate_on_this_thread(CatalogInput& reader, const Filters& filters, const CsvTable* table,
                         const std::function<void(RatedLoads&)>& each) {
  LoadRater rater(reader.frame());
  RatedLoads rated;
  rated.loads.resize(1);
  long catalog_loads = 0;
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

}  // namespace

unsigned rating_threads() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int available = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  return static_cast<unsigned>(std::clamp(available - 1, 0, 7));
}

long rate_catalog(CatalogInput& reader, const Filters& filters, const CsvTable* table,
                  unsigned threads, const std::function<void(RatedLoads&)>& each) {
  threads = workers_within_bound(threads);
  if (threads == 0) return rate_on_this_thread(reader, filters, table, each);
  RatingPool pool(threads, reader.frame(), table);
  if (pool.size() == 0) return rate_on_this_thread(reader, filters, table, each);
  long catalog_loads = 0;
  // Groups in flight, oldest first; each is taken in turn, so the order stays the
  // catalog's whatever worker finishes first.
  std::deque<std::size_t> in_flight;
  const std::size_t most_in_flight = 2 * pool.size();
  auto take_oldest = [&] {
    RatedGroup group = pool.take(in_flight.front());
    in_flight.pop_front();
    each(group.rated);
    if (group.error) std::rethrow_exception(group.error);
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
    in_flight.push_back(pool.hand_on(std::move(group)));
    group.clear();
    if (in_flight.size() >= most_in_flight) take_oldest();
  }
  if (!group.empty()) in_flight.push_back(pool.hand_on(std::move(group)));
  // The records before a bad one come first, and may hold an error of their own.
  while (!in_flight.empty()) take_oldest();
  if (read_error) std::rethrow_exception(read_error);
  return catalog_loads;
}

}  // namespace ggreport
