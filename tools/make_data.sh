#!/usr/bin/env bash
# Rebuilds the shipped data files: the catalogs, the diameter list and their account from
# the source tables in tools/sources/, then the game guide by running the programs.
#
#   tools/make_data.sh [OUTPUT_FOLDER]   writes the files into OUTPUT_FOLDER (default data/)
#   tools/make_data.sh --check           builds into a temporary folder and fails when a
#                                        shipped file in data/ differs from it by one byte
#
# The programs are build/bin/catalog_builder, ogw_to_chk, ogwtab and spcalc (built here if
# needed); CATALOG_BUILDER, OGW_TO_CHK, OGWTAB and SPCALC name others, BUILD_DIR another
# build folder.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$repo/build}"

# Every file this script makes; --check compares each of them with data/.
generated_files=(RIFLE.DAT PISTOL.DAT MUZZLE.DAT BRITISH.DAT PROBUL.DTA SOURCES.md
                 DEFAULT.CHK DEFAULT.LVL)

if [[ -z "${CATALOG_BUILDER:-}${OGW_TO_CHK:-}${OGWTAB:-}${SPCALC:-}" ]]; then
  if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
    cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" \
    --target catalog_builder ogw_to_chk ogwtab spcalc >/dev/null
fi
builder="${CATALOG_BUILDER:-$build_dir/bin/catalog_builder}"
ogw_to_chk="${OGW_TO_CHK:-$build_dir/bin/ogw_to_chk}"
ogwtab="${OGWTAB:-$build_dir/bin/ogwtab}"
spcalc="${SPCALC:-$build_dir/bin/spcalc}"

make_files() {
  local out="$1"
  mkdir -p "$out"

  # 1. Catalogs, diameter list and their account, from the source tables.
  "$builder" "$repo/tools/sources" "$out"

  # 2. Game guide, each program run in stream mode in an empty folder of its own.
  local run
  run="$(mktemp -d)"
  # DEFAULT.CHK: ogwtab with its four defaults (Enter at every question: proportion 1.35,
  # rifle, 2300 ft/s, minimum diameter .224 inch), its OGW.TXT rows as reference cartridges.
  (cd "$run" && printf '\n\n\n\n' | "$ogwtab" >/dev/null)
  "$ogw_to_chk" "$run/OGW.TXT" "$out/DEFAULT.CHK"
  # DEFAULT.LVL: spcalc menu (6) on that DEFAULT.CHK with the start settings and the shipped
  # DEFAULT.DFT: write a new file (y), confirm (y), end (8).
  rm -f "$run"/*
  cp "$repo/data/DEFAULT.DFT" "$out/DEFAULT.CHK" "$run/"
  (cd "$run" && printf '6\ny\ny\n8\n' | "$spcalc" >/dev/null)
  cp "$run/DEFAULT.LVL" "$out/DEFAULT.LVL"
  rm -rf "$run"
}

if [[ "${1:-}" == "--check" ]]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  make_files "$work" >/dev/null
  status=0
  for f in "${generated_files[@]}"; do
    if ! cmp -s "$work/$f" "$repo/data/$f"; then
      echo "data/$f differs from what tools/make_data.sh builds" >&2
      status=1
    fi
  done
  if [[ $status -eq 0 ]]; then echo "data/ is current (${generated_files[*]})"; fi
  exit $status
fi

make_files "${1:-$repo/data}"
