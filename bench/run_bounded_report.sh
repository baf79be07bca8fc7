#!/usr/bin/env bash
# ggreport on a catalog of 200,000 loads under a bound of the address space
# (prlimit --as=150000000) with 1, 4 and every processor allowed (taskset): each run must
# end with status 0, leave no temporary, write the same files as on one processor, and
# take at most 3 times the one-processor time. Prints a Markdown table (medians of RUNS).
#
#   bench/run_bounded_report.sh [BUILD_DIR]      (default build; RUNS=3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build}
RUNS=${RUNS:-3}
RECORDS=${RECORDS:-200000}
BOUND=${BOUND:-150000000}
for tool in prlimit taskset; do
  command -v "$tool" >/dev/null || { echo "needs $tool (util-linux)" >&2; exit 2; }
done
cmake --build "$BUILD" --target ggreport large_catalog -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
BIN=$(cd "$BUILD/bin" && pwd)
FIRST=$(awk '/^Cpus_allowed_list/ { split($2, a, "[-,]"); print a[1] }' /proc/self/status)
ALL=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$ROOT/data/DEFAULT.DFT" "$ROOT/data/DEFAULT.LVL" .
"$BIN/large_catalog" "$RECORDS" HUGE.DAT

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
failed=0
echo "| processors | status | median s | ratio to 1 |"
echo "|---|---|---|---|"
one=
for n in 1 4 "$ALL"; do
  cpus="$FIRST-$((FIRST + n - 1))"
  [ "$n" = 1 ] && cpus=$FIRST
  : > times
  status=0
  for ((i = 0; i < RUNS; i++)); do
    start=$(date +%s.%N)
    taskset -c "$cpus" prlimit --as="$BOUND" "$BIN/ggreport" --csv h.csv --html h.html HUGE.DAT || status=$?
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }' >> times
    if ls ./*.tmp >/dev/null 2>&1; then echo "temporaries left with $n processors" >&2; failed=1; fi
    if [ "$n" = 1 ] && [ "$i" = 0 ]; then cp h.csv one.csv; cp h.html one.html; fi
    cmp -s h.csv one.csv && cmp -s h.html one.html || { echo "other files with $n processors" >&2; failed=1; }
  done
  t=$(median < times)
  [ -z "$one" ] && one=$t
  ratio=$(awk -v t="$t" -v o="$one" 'BEGIN { printf "%.2f", t / o }')
  echo "| $n | $status | $t | $ratio |"
  [ "$status" = 0 ] || failed=1
  awk -v r="$ratio" 'BEGIN { exit !(r <= 3) }' || failed=1
done
exit $failed
