// Runs a program several times with standard input from a file and standard output to a
// file (/dev/null by default) and prints, on one line, the median, fastest and slowest
// wall-clock time in seconds, the median CPU time and the largest resident set of the
// runs. No shell stands between the timer and the program, so even a run of a
// millisecond is measured as it is.
//
//   run_timed [--runs N] [--warmup N] [--in FILE] [--out FILE] PROGRAM [ARGUMENT...]
//
// Prints "median S min S max S cpu S rss_kib K"; ends with status 1 if a run does not end
// with status 0.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double seconds = 0;
  double cpu_seconds = 0;
  long rss_kib = 0;
  int status = 0;
};

double seconds_of(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; }

Run run_once(char** argv, const std::string& in, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) {
    std::perror(argv[0]);
    std::exit(2);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  run.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
  run.rss_kib = usage.ru_maxrss;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void usage() {
  std::fprintf(stderr,
               "usage: run_timed [--runs N] [--warmup N] [--in FILE] [--out FILE] PROGRAM "
               "[ARGUMENT...]\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  int warmup = 1;
  std::string in = "/dev/null";
  std::string out = "/dev/null";
  int i = 1;
  for (; i + 1 < argc && std::string_view(argv[i]).substr(0, 2) == "--"; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--runs") {
      runs = std::atoi(argv[i + 1]);
    } else if (option == "--warmup") {
      warmup = std::atoi(argv[i + 1]);
    } else if (option == "--in") {
      in = argv[i + 1];
    } else if (option == "--out") {
      out = argv[i + 1];
    } else {
      usage();
    }
  }
  if (i >= argc || runs < 1) usage();

  std::vector<double> seconds, cpu_seconds;
  long rss_kib = 0;
  for (int n = 0; n < warmup + runs; ++n) {
    const Run run = run_once(argv + i, in, out);
    if (run.status != 0) {
      std::fprintf(stderr, "%s ended with status %d\n", argv[i], run.status);
      return 1;
    }
    if (n < warmup) continue;
    seconds.push_back(run.seconds);
    cpu_seconds.push_back(run.cpu_seconds);
    rss_kib = std::max(rss_kib, run.rss_kib);
  }
  std::printf("median %.6f min %.6f max %.6f cpu %.6f rss_kib %ld\n", median(seconds),
              *std::min_element(seconds.begin(), seconds.end()),
              *std::max_element(seconds.begin(), seconds.end()), median(cpu_seconds), rss_kib);
  return 0;
}
