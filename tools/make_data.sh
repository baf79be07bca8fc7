#!/usr/bin/env bash
# Rebuilds the shipped data files from the source tables in tools/sources/.
#
#   tools/make_data.sh [OUTPUT_FOLDER]   writes the files into OUTPUT_FOLDER (default data/)
#   tools/make_data.sh --check           builds into a temporary folder and fails when a
#                                        shipped file in data/ differs from it by one byte
#
# The builder is build/bin/catalog_builder (built here if needed); CATALOG_BUILDER names
# another one and BUILD_DIR another build folder.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$repo/build}"

# Every file this script makes; --check compares each of them with data/.
generated_files=(RIFLE.DAT PISTOL.DAT MUZZLE.DAT BRITISH.DAT PROBUL.DTA SOURCES.md)

builder="${CATALOG_BUILDER:-}"
if [[ -z "$builder" ]]; then
  if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
    cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build_dir" --target catalog_builder >/dev/null
  builder="$build_dir/bin/catalog_builder"
fi

make_files() {
  local out="$1"
  mkdir -p "$out"

  # 1. Catalogs, diameter list and their account, from the source tables.
  "$builder" "$repo/tools/sources" "$out"

  # 2. Game guide: DEFAULT.CHK from ogwtab with its defaults, then DEFAULT.LVL from spcalc
  #    menu (6), both run in stream mode in "$out".
  # ---- GAME GUIDE STEP: not built yet; add it here and add both files to generated_files.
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
