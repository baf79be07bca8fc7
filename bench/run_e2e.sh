#!/usr/bin/env bash
# End-to-end figures of the calculator in stream mode, side by side in one run:
#   (a) browsing a catalog of 100,000 records to its end with Enter, then with the
#       additional screen (E) and with the game-guide screen (G) shown for every record,
#   (b) cat of the same transcript bytes, the floor for writing them,
#   (c) start-up to the main menu and choice (8), against /bin/true,
#   (d) the reverse step R near the start and near the end of the catalog,
#   (e) the largest resident set of those runs.
# Prints a Markdown report with medians and ratios, and writes it to $RESULTS as well.
#
#   bench/run_e2e.sh [BUILD_DIR]      (default build; RUNS=5 and STARTUP_RUNS=20 by default)
#
# CPU=N runs every timed program on CPU N (taskset): the cores of a virtual machine can
# differ in speed by a tenth or more, which otherwise shows as noise between runs.
#
# Times come from bench/run_timed, which starts each program itself (no shell in between)
# and takes the resident set from wait4.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build}
RUNS=${RUNS:-5}
STARTUP_RUNS=${STARTUP_RUNS:-20}
RECORDS=100000
REVERSE_PAIRS=${REVERSE_PAIRS:-50000}
RESULTS=${RESULTS:-$BUILD/bench/e2e.md}
CPU=${CPU:-}
pin=()
[ -z "$CPU" ] || pin=(taskset -c "$CPU")

# What a fresh Debian machine may lack.
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
command -v awk >/dev/null || need+=(gawk)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing: ${need[*]} (apt-get install them, or run this as root)" >&2
    exit 2
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}"
fi
# Configured again, so that a build made before Google Benchmark was installed gets the
# bench targets; a build type chosen before is kept.
if [ -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" >/dev/null
else
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" --target spcalc run_timed large_catalog -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
BIN=$(cd "$BUILD/bin" && pwd)
RESULTS=$(mkdir -p "$(dirname "$RESULTS")" && cd "$(dirname "$RESULTS")" && pwd)/$(basename "$RESULTS")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The shipped settings and game guide, and a catalog of 100,000 records as RIFLE.DAT.
cp "$ROOT/data/DEFAULT.DFT" "$ROOT/data/DEFAULT.LVL" .
"$BIN/large_catalog" "$RECORDS" RIFLE.DAT

# Answers: (1) catalogs, (1) RIFLE, Enter at the minimum diameter, then per record the
# keys given, and (8) once the end record has led back to the menu.
answers() {  # FILE RECORDS KEYS... ; each key is one answer line per record
  local file=$1 count=$2
  shift 2
  awk -v n="$count" -v keys="$*" 'BEGIN {
    printf "1\n1\n\n"
    k = split(keys, key, " ")
    for (i = 0; i < n; i++) for (j = 1; j <= k; j++) printf "%s\n", (key[j] == "Enter" ? "" : key[j])
  }' > "$file"
}
answers main.in "$RECORDS" Enter
printf '8\n' >> main.in
answers extra.in "$RECORDS" E Enter
printf '8\n' >> extra.in
answers guide.in "$RECORDS" G Enter
printf '8\n' >> guide.in
printf '8\n' > start.in

timed() {  # RUNS IN OUT PROGRAM... -> "median min max cpu rss"
  local runs=$1 in=$2 out=$3
  shift 3
  "${pin[@]}" "$BIN/run_timed" --runs "$runs" --warmup 1 --in "$in" --out "$out" "$@" |
    awk '{ print $2, $4, $6, $8, $10 }'
}
field() { echo "$1" | awk -v i="$2" '{ print $i }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
per_second() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s }'; }
ms() { awk -v s="$1" 'BEGIN { printf "%.3f", s * 1000 }'; }
us() { awk -v s="$1" 'BEGIN { printf "%.2f", s * 1000000 }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
largest=0
note_rss() { [ "$1" -gt "$largest" ] && largest=$1 || true; }

# (c) start-up to the menu and (8), against /bin/true with the same input; measured first,
# before the long runs fill the page cache.
start=$(timed "$STARTUP_RUNS" start.in /dev/null "$BIN/spcalc")
true_run=$(timed "$STARTUP_RUNS" start.in /dev/null /bin/true)

# (a) and (b): each browse once into a file for its transcript, then timed to /dev/null,
# and cat of the transcript timed to /dev/null; the transcript is removed after that.
declare -A browse cat_of bytes
for kind in main extra guide; do
  "$BIN/spcalc" < $kind.in > $kind.out
  bytes[$kind]=$(wc -c < $kind.out)
  screens=$(grep -c ' GRAIN,' $kind.out || true)
  want=$RECORDS
  [ $kind = main ] || want=$((2 * RECORDS))
  if [ "$screens" -ne "$want" ]; then
    echo "$kind browse showed $screens cartridge screens, not $want" >&2
    exit 1
  fi
  browse[$kind]=$(timed "$RUNS" $kind.in /dev/null "$BIN/spcalc")
  cat_of[$kind]=$(timed "$RUNS" /dev/null /dev/null /bin/cat $kind.out)
  note_rss "$(field "${browse[$kind]}" 5)"
  rm $kind.out
done

# (d) R with record N on screen: browse to N, then R and Enter REVERSE_PAIRS times (back to
# N - 1, forward to N again), then Q and (8); the same browse without the pairs is
# subtracted, fastest run from fastest run (runs of one build differ by where the program
# is loaded, by up to a sixth, which a difference of medians would carry over). Each pair
# is one reverse step, one record read and two screens, whose cost depends on the
# cartridges shown: records 99,989 and 99,990 are other cartridges than records 9 and 10
# (unless the period divides 99,980), and the catalog repeats the RIFLE.DAT records, so the
# last record that is record 10 again (99,934 with 66 records, 99,985 with 215) is measured
# as well.
period=$(awk -F, 'NR > 1 && NF > 1 && $1 + 0 != 100' "$ROOT/data/RIFLE.DAT" | wc -l)
same_as_10=$((10 + (99990 - 10) / period * period))
positions="10 99990 $same_as_10"
declare -A reverse reverse_base
for n in $positions; do
  awk -v n="$n" 'BEGIN { printf "1\n1\n\n"; for (i = 1; i < n; i++) print ""; print "q"; print "8" }' > to$n.in
  awk -v n="$n" -v p="$REVERSE_PAIRS" 'BEGIN {
    printf "1\n1\n\n"; for (i = 1; i < n; i++) print ""
    for (i = 0; i < p; i++) { print "R"; print "" }
    print "q"; print "8" }' > back$n.in
  plain=$(timed "$RUNS" to$n.in /dev/null "$BIN/spcalc")
  with=$(timed "$RUNS" back$n.in /dev/null "$BIN/spcalc")
  note_rss "$(field "$with" 5)"
  reverse[$n]=$(awk -v a="$(field "$with" 2)" -v b="$(field "$plain" 2)" -v p="$REVERSE_PAIRS" \
    'BEGIN { printf "%.9f", (a - b) / p }')
  reverse_base[$n]=$(field "$plain" 2)
done

main_s=$(field "${browse[main]}" 1)
{
  echo "## End to end (bench/run_e2e.sh)"
  echo
  echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(uname -m)${CPU:+, on CPU $CPU}; medians of $RUNS runs" \
    "(start-up: $STARTUP_RUNS runs); catalog of $RECORDS records (data/RIFLE.DAT repeated)."
  echo
  echo "| browse to the end, stream mode | screens | transcript MiB | median s | fastest s | records/s | cat of the bytes, s | ratio to cat | ratio to main browse | max RSS MiB |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  for kind in main extra guide; do
    case $kind in
      main) label="Enter (main screen)"; screens=$RECORDS ;;
      extra) label="E, Enter (additional + main screen)"; screens=$((2 * RECORDS)) ;;
      guide) label="G, Enter (G + main screen)"; screens=$((2 * RECORDS)) ;;
    esac
    s=$(field "${browse[$kind]}" 1)
    c=$(field "${cat_of[$kind]}" 1)
    echo "| $label | $screens | $(mib $((bytes[$kind] / 1024))) | $(awk -v s="$s" 'BEGIN { printf "%.3f", s }') |" \
      "$(awk -v s="$(field "${browse[$kind]}" 2)" 'BEGIN { printf "%.3f", s }') |" \
      "$(per_second $RECORDS "$s") | $(awk -v s="$c" 'BEGIN { printf "%.4f", s }') | $(ratio "$s" "$c") |" \
      "$(ratio "$s" "$main_s") | $(mib "$(field "${browse[$kind]}" 5)") |"
  done
  echo
  extra_only=$(awk -v a="$(field "${browse[extra]}" 1)" -v b="$main_s" 'BEGIN { print a - b }')
  guide_only=$(awk -v a="$(field "${browse[guide]}" 1)" -v b="$main_s" 'BEGIN { print a - b }')
  echo "Per record: main screen $(us "$(awk -v s="$main_s" -v n=$RECORDS 'BEGIN { print s / n }')") µs;" \
    "an additional screen adds $(us "$(awk -v s="$extra_only" -v n=$RECORDS 'BEGIN { print s / n }')") µs," \
    "a G screen $(us "$(awk -v s="$guide_only" -v n=$RECORDS 'BEGIN { print s / n }')") µs" \
    "(browse with the key minus the Enter browse)."
  echo
  echo "| start-up to the menu and (8) | median ms | fastest ms | ratio to /bin/true |"
  echo "|---|---|---|---|"
  echo "| spcalc | $(ms "$(field "$start" 1)") | $(ms "$(field "$start" 2)") | $(ratio "$(field "$start" 1)" "$(field "$true_run" 1)") |"
  echo "| /bin/true | $(ms "$(field "$true_run" 1)") | $(ms "$(field "$true_run" 2)") | 1.00 |"
  echo
  echo "| reverse step (R, then Enter) | browse to the record, fastest s | per R + Enter pair µs | ratio to R at record 10 |"
  echo "|---|---|---|---|"
  for n in $positions; do
    echo "| record $n | $(awk -v s="${reverse_base[$n]}" 'BEGIN { printf "%.3f", s }') | $(us "${reverse[$n]}") | $(ratio "${reverse[$n]}" "${reverse[10]}") |"
  done
  echo
  echo "Largest resident set of all browse and reverse-step runs: $(mib "$largest") MiB."
} | tee "$RESULTS"
