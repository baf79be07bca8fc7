#!/usr/bin/env bash
# Runs the fuzz targets of a build.
#   fuzz/run.sh replay BUILD_DIR        each target once over its checked-in corpus
#   fuzz/run.sh fuzz BUILD_DIR SECONDS  each target for SECONDS, FUZZ_JOBS at a time
# New inputs go to BUILD_DIR/fuzz-corpus/<target>, inputs that fail to
# BUILD_DIR/fuzz-findings/<target>/; copy a failing input into fuzz/corpus/<target>/
# once its fault is fixed, so that the replay keeps it fixed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mode="$1"
build="$(cd "$2" && pwd)"
seconds="${3:-60}"
jobs="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

targets=()
for binary in "$build"/fuzz/*_fuzz; do
  [ -x "$binary" ] && targets+=("$(basename "$binary" _fuzz)")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 2
fi

replay_one() {
  local name="$1" log
  log="$(mktemp)"
  if "$build/fuzz/${name}_fuzz" -runs=0 "$here/corpus/$name" >"$log" 2>&1; then
    echo "replay $name: $(grep -c . <(ls "$here/corpus/$name")) inputs, ok"
    rm -f "$log"
  else
    echo "replay $name: FAILED" >&2
    tail -40 "$log" >&2
    rm -f "$log"
    return 1
  fi
}

fuzz_one() {
  local name="$1"
  local work="$build/fuzz-corpus/$name" findings="$build/fuzz-findings/$name"
  local log="$build/fuzz-logs/$name.log"
  mkdir -p "$work" "$findings" "$build/fuzz-logs"
  if "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -max_len=16384 -print_final_stats=1 -artifact_prefix="$findings/" \
      "$work" "$here/corpus/$name" >"$log" 2>&1; then
    echo "fuzz $name: $seconds s, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" |
      grep -o '[0-9]*$') runs, no finding"
  else
    echo "fuzz $name: FINDING, see $log and $findings/" >&2
    return 1
  fi
}

export -f replay_one fuzz_one
export build here seconds
case "$mode" in
  replay) printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'replay_one {}' ;;
  fuzz) printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}' ;;
  *)
    echo "usage: $0 replay|fuzz BUILD_DIR [SECONDS]" >&2
    exit 2
    ;;
esac
