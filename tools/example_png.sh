#!/usr/bin/env bash
# Draws report/example.png, the README's picture of ggreport's page: the page of the
# shipped RIFLE.DAT for class 2 (deer), with the shipped DEFAULT.LVL and DEFAULT.DFT, as
# headless Chromium shows it in a window 715 pixels wide.
#
#   tools/example_png.sh   (make example-png)
#
# ggreport is build/bin/ggreport (built here); GGREPORT names another, BUILD_DIR another
# build folder, CHROMIUM another browser than the chromium or chromium-browser of PATH.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$repo/build}"
picture="$repo/report/example.png"
width=715
height=1145

browser="${CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
if [[ -z "$browser" || ! -x "$browser" ]]; then
  echo "example-png: Chromium is needed to draw the page and none was found" \
       "(apt-get install chromium, or CHROMIUM=/path/to/chromium); $picture is left as it was" >&2
  exit 2
fi

if [[ -z "${GGREPORT:-}" ]]; then
  if [[ ! -f "$build_dir/CMakeCache.txt" ]]; then
    cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" --target ggreport >/dev/null
fi
ggreport="${GGREPORT:-$build_dir/bin/ggreport}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$repo/data/RIFLE.DAT" "$repo/data/DEFAULT.LVL" "$repo/data/DEFAULT.DFT" "$work/"
(cd "$work" && "$ggreport" --class 2 --html rifle.html RIFLE.DAT)

# A profile of its own and no network: the page names nothing outside itself.
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --hide-scrollbars
       "--user-data-dir=$work/profile" "--host-resolver-rules=MAP * ~NOTFOUND"
       "--window-size=$width,$height" "--screenshot=$work/example.png")
if [[ "$(id -u)" == 0 ]]; then flags+=(--no-sandbox); fi
if ! "$browser" "${flags[@]}" "file://$work/rifle.html" >"$work/browser.log" 2>&1 ||
   [[ ! -s "$work/example.png" ]]; then
  cat "$work/browser.log" >&2
  echo "example-png: $browser drew no picture; $picture is left as it was" >&2
  exit 1
fi
# Put in place by a rename, so that a picture is never half written.
cp "$work/example.png" "$picture.new"
mv "$picture.new" "$picture"
echo "$picture: the page of RIFLE.DAT, class 2, ${width}x$height"
