#!/usr/bin/env bash
# The catalog report at catalog scale, side by side with the calculator: a catalog of
# 100,000 loads at six ranges (data/RIFLE.DAT repeated) is
#   (a) browsed to its end in spcalc's stream mode (Enter for every record, main screen),
#   (b) rated by ggreport to a CSV table and a page (--csv and --html), on the threads it
#       takes by itself,
#   (c) the same on one processor (taskset), where every load is rated on the reading
#       thread,
# the three taken in turn, run after run, so that they share the machine's ups and downs.
# Prints a Markdown report with medians, ratios to (a), CPU times, the largest resident
# set and the sizes of the files, and writes it to $RESULTS as well.
#
#   bench/run_report.sh [BUILD_DIR]      (default build; RUNS=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build}
RUNS=${RUNS:-5}
RECORDS=${RECORDS:-100000}
RESULTS=${RESULTS:-$BUILD/bench/report.md}
if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" >/dev/null
else
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" --target spcalc ggreport run_timed large_catalog \
  -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
BIN=$(cd "$BUILD/bin" && pwd)
RESULTS=$(mkdir -p "$(dirname "$RESULTS")" && cd "$(dirname "$RESULTS")" && pwd)/$(basename "$RESULTS")
TASKSET=$(command -v taskset || true)
# The first processor this script may run on, for (c).
ONE_CPU=$(awk '/^Cpus_allowed_list/ { split($2, a, "[-,]"); print a[1] }' /proc/self/status)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$ROOT/data/DEFAULT.DFT" "$ROOT/data/DEFAULT.LVL" .
"$BIN/large_catalog" "$RECORDS" RIFLE.DAT
awk -v n="$RECORDS" 'BEGIN { printf "1\n1\n\n"; for (i = 0; i < n; i++) print ""; print "8" }' > main.in

once() {  # IN PROGRAM... -> "seconds cpu rss"
  local in=$1
  shift
  "$BIN/run_timed" --runs 1 --warmup 0 --in "$in" --out /dev/null "$@" |
    awk '{ print $2, $8, $10 }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
largest() { sort -g | tail -1; }
report=(--csv big.csv --html big.html RIFLE.DAT)

# A first run of each, not counted: the files' pages come into the cache.
once main.in "$BIN/spcalc" >/dev/null
once /dev/null "$BIN/ggreport" "${report[@]}" >/dev/null
: > browse.t
: > threads.t
: > single.t
for ((i = 0; i < RUNS; i++)); do
  once main.in "$BIN/spcalc" >> browse.t
  once /dev/null "$BIN/ggreport" "${report[@]}" >> threads.t
  if [ -n "$TASKSET" ]; then
    once /dev/null "$TASKSET" -c "$ONE_CPU" "$BIN/ggreport" "${report[@]}" >> single.t
  fi
done

col() { awk -v c="$2" '{ print $c }' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
sec() { awk -v s="$1" 'BEGIN { printf "%.3f", s }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
browse_s=$(col browse.t 1 | median)
row() {  # LABEL FILE
  local s
  s=$(col "$2" 1 | median)
  echo "| $1 | $(sec "$s") | $(sec "$(col "$2" 1 | sort -g | head -1)") | $(sec "$(col "$2" 2 | median)") |" \
    "$(ratio "$s" "$browse_s") | $(mib "$(col "$2" 3 | largest)") |"
}
{
  echo "## The catalog report at catalog scale (bench/run_report.sh)"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg);" \
    "medians of $RUNS runs taken in turn; a catalog of $RECORDS loads at six ranges."
  echo
  echo "| run | median s | fastest s | CPU s (median) | ratio to the browse | max RSS MiB |"
  echo "|---|---|---|---|---|---|"
  row "spcalc, stream mode, Enter to the end" browse.t
  row "ggreport --csv --html, its own threads" threads.t
  [ -s single.t ] && row "ggreport --csv --html, one processor" single.t
  echo
  echo "CSV table $(mib $(($(wc -c < big.csv) / 1024))) MiB, page $(awk -v b="$(wc -c < big.html)" 'BEGIN { printf "%.2f", b / 1048576 }') MiB" \
    "($(grep -o '<tr data-load=' big.html | wc -l) loads shown)."
} | tee "$RESULTS"
