#!/usr/bin/env bash
# Formats every manual page with all groff warnings on, for the default device and for the
# terminals man(1) uses; any warning or error fails.
set -u
dir=${1:?usage: man_test.sh MAN_FOLDER}
if ! command -v groff >/dev/null; then
  echo "SKIP: groff is not installed (apt-get install groff-base)"
  exit 77
fi
shopt -s nullglob
pages=("$dir"/*.1)
if [ ${#pages[@]} -eq 0 ]; then
  echo "FAIL: no manual pages in $dir" >&2
  exit 1
fi
failures=0
for page in "${pages[@]}"; do
  name=$(basename "$page" .1)
  messages=""
  status=0
  for device in "" -Tutf8 -Tascii; do
    output=$(LC_ALL=C groff -ww -z -man $device "$page" 2>&1)
    status=$((status | $?))
    [ -n "$output" ] && messages+="${device:-default device}: $output"$'\n'
  done
  if [ "$status" -ne 0 ] || [ -n "$messages" ]; then
    echo "FAIL: $page (status $status)" >&2
    printf '%s' "$messages" >&2
    failures=$((failures + 1))
    continue
  fi
  # The page names its own program, so `man NAME` finds the right one.
  if ! grep -q "^\.TH ${name^^} 1 " "$page"; then
    echo "FAIL: $page: no '.TH ${name^^} 1' line" >&2
    failures=$((failures + 1))
    continue
  fi
  if ! grep -qE "^$name \\\\- " "$page"; then
    echo "FAIL: $page: its NAME section does not read '$name \\- ...'" >&2
    failures=$((failures + 1))
    continue
  fi
  echo "ok $page"
done
[ "$failures" -eq 0 ] || exit 1
echo "${#pages[@]} manual pages format without warnings"
