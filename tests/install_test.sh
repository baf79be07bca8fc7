#!/usr/bin/env bash
# Installs the built suite into a temporary DESTDIR, checks what landed where, runs the
# installed programs there, uninstalls and checks that nothing of the suite is left.
# The build passes its settings in the environment (see install.cmake).
set -u
for name in CMAKE BUILD_DIR SOURCE_DIR PREFIX BINDIR DATADIR DOCDIR MANDIR SUITE VERSION \
  PROGRAMS ALL_PROGRAMS; do
  if [ -z "${!name+set}" ]; then
    echo "install_test: $name is not set; run it through ctest" >&2
    exit 2
  fi
done

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# passed MESSAGE: reports a group of checks as passed when none of them failed since
# the last call.
reported=0
passed() {
  [ "$failures" -eq "$reported" ] && echo "ok $*"
  reported=$failures
}

work=$(mktemp -d "${TMPDIR:-/tmp}/stopcalc-install.XXXXXX") || exit 1
[ -d "$work" ] || exit 1
manifest=$BUILD_DIR/install_manifest.txt
saved=""
# cmake --install rewrites the build's install_manifest.txt; a real install's manifest must
# survive this test, or `make uninstall` would lose track of it.
if [ -e "$manifest" ]; then
  saved=$work/saved_manifest
  cp -p "$manifest" "$saved"
fi
restore_manifest() {
  if [ -n "$saved" ]; then
    cp -p "$saved" "$manifest"
  else
    rm -f "$manifest"
  fi
}
cleanup() {
  exec 9>&- 2>/dev/null
  restore_manifest
  rm -rf "$work"
}
trap cleanup EXIT

stage=$work/stage
root=$stage$PREFIX
if ! DESTDIR=$stage "$CMAKE" --install "$BUILD_DIR" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install into DESTDIR=$stage" >&2
  exit 1
fi
cp "$manifest" "$work/manifest"
restore_manifest

is_built() {
  case " $PROGRAMS " in *" $1 "*) return 0 ;; esac
  return 1
}

# --- the file list ------------------------------------------------------------------------
{
  for p in $PROGRAMS; do
    echo "$PREFIX/$BINDIR/$p"
    echo "$PREFIX/$MANDIR/man1/$p.1"
  done
  (cd "$SOURCE_DIR/data" && find . \( -type f -o -type l \) | sed "s|^\./|$PREFIX/$DATADIR/|")
  echo "$PREFIX/$DOCDIR/README.md"
  if [ -f "$SOURCE_DIR/data/SOURCES.md" ]; then echo "$PREFIX/$DOCDIR/SOURCES.md"; fi
} | sort >"$work/expected"
(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort) >"$work/actual"
if ! diff -u "$work/expected" "$work/actual" >"$work/list.diff"; then
  cat "$work/list.diff" >&2
  fail "installed files differ from the expected list (- expected, + installed)"
fi
# The manifest lists the paths under the prefix, without DESTDIR.
sort "$work/manifest" >"$work/manifest.sorted"
if ! diff -u "$work/actual" "$work/manifest.sorted" >"$work/manifest.diff"; then
  cat "$work/manifest.diff" >&2
  fail "install_manifest.txt does not list exactly the installed files"
fi
if ! grep -q . "$work/expected"; then fail "nothing expected to be installed"; fi

for f in $(cd "$SOURCE_DIR/data" && find . -type f | sed 's|^\./||'); do
  cmp -s "$SOURCE_DIR/data/$f" "$root/$DATADIR/$f" || fail "data file $f differs from data/$f"
done
cmp -s "$SOURCE_DIR/README.md" "$root/$DOCDIR/README.md" || fail "README.md differs"
for p in $PROGRAMS; do
  page=$root/$MANDIR/man1/$p.1
  [ -f "$page" ] || continue
  if grep -q "/usr/local/share/$SUITE/data" "$SOURCE_DIR/man/$p.1" &&
    ! grep -qF "$PREFIX/$DATADIR" "$page"; then
    fail "installed $p.1 does not name the installed data folder $PREFIX/$DATADIR"
  fi
done
passed "the installed files, their contents and the manifest"

# --- each installed program on its own ----------------------------------------------------
# Standard input is a pipe that never delivers a line: a program that reads it hangs and
# the timeout reports it.
mkfifo "$work/keyboard"
exec 9<>"$work/keyboard"
empty=$work/empty
mkdir "$empty"

# run NAME LABEL ARGS...: runs an installed program in the empty folder.
run() {
  local program=$1 label=$2
  shift 2
  (cd "$empty" && timeout 10 "$root/$BINDIR/$program" "$@" <"$work/keyboard" \
    >"$work/$label.out" 2>"$work/$label.err")
}

for p in $ALL_PROGRAMS; do
  if ! is_built "$p"; then
    echo "SKIP $p: not built in this tree yet, so not installed or run"
    continue
  fi
  exe=$root/$BINDIR/$p
  if [ ! -x "$exe" ]; then
    fail "$exe is not an executable file"
    continue
  fi

  run "$p" version --version
  status=$?
  [ "$status" -eq 0 ] || fail "$p --version: status $status, expected 0"
  [ "$(cat "$work/version.out")" = "$p ($SUITE) $VERSION" ] ||
    fail "$p --version printed '$(head -c 200 "$work/version.out")', expected '$p ($SUITE) $VERSION'"
  [ -s "$work/version.err" ] && fail "$p --version wrote to standard error: $(head -c 200 "$work/version.err")"

  run "$p" help --help
  status=$?
  [ "$status" -eq 0 ] || fail "$p --help: status $status, expected 0"
  head -n 1 "$work/help.out" | grep -q "^Usage: $p" ||
    fail "$p --help does not start with 'Usage: $p': $(head -c 200 "$work/help.out")"
  [ -s "$work/help.err" ] && fail "$p --help wrote to standard error: $(head -c 200 "$work/help.err")"
  # The command-line tools with options of their own do not use the data folder.
  if [ "$p" != ggreport ] && [ "$p" != spload ]; then
    grep -qF "$PREFIX/$DATADIR" "$work/help.out" ||
      fail "$p --help does not name the installed data folder $PREFIX/$DATADIR"
  fi

  run "$p" bad --no-such-option
  status=$?
  [ "$status" -eq 2 ] || fail "$p --no-such-option: status $status, expected 2"
  [ -s "$work/bad.out" ] && fail "$p --no-such-option wrote to standard output"
  [ "$(wc -l <"$work/bad.err")" -eq 1 ] ||
    fail "$p --no-such-option: expected one line on standard error, got: $(head -c 300 "$work/bad.err")"

  [ -z "$(ls -A "$empty")" ] || fail "$p with arguments left files in its folder: $(ls -A "$empty")"
  passed "$p: --version, --help and a bad argument"
done

# --- the installed programs in a working folder -------------------------------------------
# snapshot FOLDER: names and contents of the folder's files.
snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }

if is_built spcalc; then
  hunting=$work/hunting
  mkdir "$hunting"
  cp "$root/$DATADIR"/* "$hunting"/
  snapshot "$hunting" >"$work/before"
  (cd "$hunting" && printf '8\n' | timeout 60 "$root/$BINDIR/spcalc" >"$work/spcalc.out" 2>"$work/spcalc.err")
  status=$?
  [ "$status" -eq 0 ] || fail "spcalc ended with (8) in a folder of the installed data: status $status"
  grep -q '^ (8) END' "$work/spcalc.out" || fail "spcalc did not show its main menu: $(head -c 300 "$work/spcalc.out")"
  grep -q 'FILE NOT FOUND' "$work/spcalc.out" && fail "spcalc missed a file of the installed data"
  [ -s "$work/spcalc.err" ] && fail "spcalc wrote to standard error: $(head -c 300 "$work/spcalc.err")"
  snapshot "$hunting" >"$work/after"
  cmp -s "$work/before" "$work/after" || fail "spcalc changed or added files on start and (8)"
  passed "spcalc: started in a copy of the installed data and ended with (8)"
else
  echo "SKIP spcalc in a working folder: spcalc is not built yet"
fi

# The generators run with their defaults (Enter at every question) and write their table.
for pair in ogwtab:OGW.TXT:BULLET_PROPORTION dwtab:DW.TXT:BULLET_EXPANSION; do
  IFS=: read -r p file first <<<"$pair"
  first=${first//_/ }
  if ! is_built "$p"; then
    echo "SKIP $p in a working folder: $p is not built yet"
    continue
  fi
  folder=$work/$p-folder
  mkdir "$folder"
  (cd "$folder" && printf '\n\n\n\n' | timeout 60 "$root/$BINDIR/$p" >"$work/$p.out" 2>"$work/$p.err")
  status=$?
  [ "$status" -eq 0 ] || fail "$p with its defaults: status $status"
  head -n 1 "$folder/$file" 2>/dev/null | grep -q "^$first =" || fail "$p did not write $file"
  passed "$p: ran with its defaults and wrote $file"
done

# --- uninstall ----------------------------------------------------------------------------
# DESTDIR must be given again: without it the uninstall would remove a real install.
if ! DESTDIR=$stage "$CMAKE" -DMANIFEST="$work/manifest" -P "$SOURCE_DIR/uninstall.cmake" \
  >"$work/uninstall.log" 2>&1; then
  cat "$work/uninstall.log" >&2
  fail "uninstall.cmake failed"
fi
left=$(cd "$stage" && find . \( -type f -o -type l \))
[ -z "$left" ] || fail "files left after uninstall: $left"
left=$(cd "$stage" && find . -type d -name "$SUITE")
[ -z "$left" ] || fail "folders of the suite left after uninstall: $left"
DESTDIR=$stage "$CMAKE" -DMANIFEST="$work/manifest" -P "$SOURCE_DIR/uninstall.cmake" \
  >"$work/again.log" 2>&1 ||
  fail "a second uninstall of the same manifest failed: $(cat "$work/again.log")"
passed "uninstall left nothing of the suite"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install, run and uninstall: all checks passed"
