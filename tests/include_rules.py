#!/usr/bin/env python3
"""Checks that every source file includes only the parts its own part may include.

    tests/include_rules.py [--root DIR]   checks the tree (default: the repository)
    tests/include_rules.py --self-test    checks a small tree with known faults

A part is a folder of the repository; a file belongs to the longest part that holds it.
Quoted includes name a path from the repository root ("files/text_file.h"); an include
without a folder is a file of the same folder. Angle includes (the standard library,
GoogleTest) are not looked at. Tests and test fixtures (*_test.cc, *_fixture.h,
*_fixtures.h, testing/ folders) and everything under tests/, bench/ and fuzz/ may include
any part: they drive the programs themselves (the benchmarks and fuzz targets of the
calculator's screens and session include spcalc/). A file of a folder missing from the
table fails, so that a new part gets its line.

Some parts also forbid headers and names of the parts they may include, in every file of
theirs, tests as well: the game guide prints nothing, so no file under gameguide/ includes
the console, a terminal header (the suite's or the system's: termios.h, curses.h ...) or
the key codes, or names common::Console (not even in a forward declaration).
"""

import os
import re
import sys
import tempfile

import tree_check

ANY = "*"

# Part: the other parts its files may include. Lower parts first; a program (spcalc/,
# probul/, generators/, report/, spload/) is included by nothing but its own files and
# tests.
RULES = {
    "common": [],
    "files": ["common"],
    "ballistics": ["common"],
    "chrono": ["common", "files"],
    "gameguide": ["common", "files"],
    "spcalc/screens": ["common", "files", "gameguide"],
    "spcalc/spine": ["common", "files", "gameguide", "spcalc/screens"],
    "spcalc": ["common", "files", "spcalc/spine"],
    "probul": ["common", "files"],
    "generators": ["common", "files"],
    "report": ["common", "files", "ballistics", "gameguide"],
    "spload": ["common", "files", "ballistics", "chrono", "gameguide"],
    "tools": ["common", "files", "ballistics", "gameguide", "generators"],
    "tests": [ANY],
    "bench": [ANY],
    "fuzz": [ANY],
}

# Part: headers of the parts it may include that its files still may not include; a name
# in angle brackets is a system header.
FORBIDDEN_HEADERS = {
    "gameguide": ["common/console.h", "common/terminal.h", "common/key_codes.h",
                  "common/testing/scripted_terminal.h", "common/testing/tmux_session.h",
                  "<termios.h>", "<sys/ioctl.h>", "<term.h>", "<curses.h>", "<ncurses.h>"],
}

# Part: names its files may not write, with what they stand for.
FORBIDDEN_NAMES = {
    "gameguide": [(re.compile(r"\bcommon\s*::\s*Console\b"), "common::Console"),
                  (re.compile(r"\bnamespace\s+common\s*\{[^}]*\b(class|struct)\s+Console\b"),
                   "common::Console (a forward declaration)")],
}

SOURCE = re.compile(r".*\.(cc|h)$")
TEST_FILE = re.compile(r"(^|/)(testing/.*|[^/]*_test\.cc|[^/]*_fixtures?\.h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+(<[^>]+>)')
SKIPPED_FOLDERS = re.compile(r"^(\.|build)")  # .git, build/, build-sanitize/ ...


def part_of(path):
    """The longest part of the table that holds `path`, or None."""
    folder = os.path.dirname(path)
    while folder:
        if folder in RULES:
            return folder
        folder = os.path.dirname(folder)
    return None


def sources(root):
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not SKIPPED_FOLDERS.match(d))
        for name in sorted(names):
            if SOURCE.match(name):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def include_faults(path, part, text):
    """The includes of one file against the rules of its part."""
    found = []
    allowed = RULES[part]
    forbidden = FORBIDDEN_HEADERS.get(part, [])
    free = ANY in allowed or TEST_FILE.search(path)
    for number, line in enumerate(text.splitlines(), 1):
        system = SYSTEM_INCLUDE.match(line)
        if system and system.group(1) in forbidden:
            found.append(f"{path}:{number}: {part}/ may not include {system.group(1)} (it prints "
                         f"nothing; its forbidden headers are {', '.join(forbidden)})")
            continue
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(1)
        if "/" not in target:
            target = os.path.dirname(path) + "/" + target
        if target in forbidden:
            found.append(f"{path}:{number}: {part}/ may not include \"{target}\" (it prints "
                         f"nothing; its forbidden headers are {', '.join(forbidden)})")
            continue
        if free:
            continue
        target_part = part_of(target)
        if target_part == part or target_part in allowed:
            continue
        found.append(f"{path}:{number}: {part}/ may not include "
                     f"{target_part or 'an unknown part'}/ (\"{match.group(1)}\"); "
                     f"it may include {', '.join(allowed) or 'no other part'}")
    return found


def name_faults(path, part, text):
    """The forbidden names one file writes."""
    found = []
    for pattern, name in FORBIDDEN_NAMES.get(part, []):
        for match in pattern.finditer(text):
            number = text.count("\n", 0, match.start()) + 1
            found.append(f"{path}:{number}: {part}/ may not name {name}")
    return found


def faults(root):
    """One message per forbidden include or name, and per source file of no part."""
    found = []
    for path in sources(root):
        if "/" not in path:
            continue  # nothing at the top level is compiled
        part = part_of(path)
        if part is None:
            found.append(f"{path}: its folder is no part of the include rules; add a line "
                         f"for it to RULES in tests/include_rules.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        found += include_faults(path, part, text)
        found += name_faults(path, part, text)
    return found


# A small tree: each file includes one header, and some hold a line of code as well; the
# forbidden ones are marked.
SELF_TEST_TREE = {
    "common/a.cc": ("files/text_file.h", True),            # below including above
    "files/b.cc": ("common/error.h", False),
    "files/c.h": ("gameguide/working.h", True),
    "ballistics/d.cc": ("files/text_file.h", True),        # ballistics: common/ only
    "gameguide/e.cc": ("spcalc/screens/screens.h", True),  # a program's part
    "gameguide/e2.cc": ("report/figures.h", True),
    "gameguide/f.cc": ("files/text_file.h", False),
    "gameguide/g.cc": ("common/console.h", True),          # a forbidden header
    "gameguide/g2.h": ("common/terminal.h", True),
    "gameguide/g3.cc": ("common/key_codes.h", True),
    "gameguide/g4_test.cc": ("common/console.h", True),    # tests too
    "gameguide/g6_test.cc": ("common/testing/scripted_terminal.h", True),
    "gameguide/g7.cc": ("<termios.h>", True),              # the system's terminal
    "gameguide/g8.h": ("<curses.h>", True),
    "gameguide/g9.cc": ("<cmath>", False),
    "gameguide/g5_test.cc": ("spcalc/screens/screen_fixture.h", False),
    "gameguide/h.h": ("common/mask.h", True, "void show(common::Console& console);\n"),
    "gameguide/h2.h": ("common/mask.h", True, "namespace common {\nclass Console;\n}\n"),
    "gameguide/h3.h": ("common/mask.h", False, "// The console prints what rate() gives.\n"),
    "gameguide/h4.h": ("common/mask.h", True, "namespace common {\nstruct Console;\n}\n"),
    "spcalc/screens/i.cc": ("gameguide/classify.h", False),
    "spcalc/screens/i2.cc": ("common/console.h", False),   # only the game guide forbids it
    "common/i3.cc": ("<termios.h>", False),
    "spcalc/screens/j.cc": ("spcalc/spine/session.h", True),
    "report/k.cc": ("spcalc/spine/catalog.h", True),
    "report/k2.cc": ("spcalc/screens/screens.h", True),    # no part outside spcalc/
    "report/k3.cc": ("gameguide/rate.h", False),
    "report/k_test.cc": ("spcalc/spine/spine_fixtures.h", False),
    "report/l.cc": ("local.h", False),                     # the same folder
    "tools/m.cc": ("report/ggreport.h", True),             # a program
    "tools/shipped_fixture.h": ("spcalc/spine/catalog.h", False),
    "spload/n.cc": ("ballistics/drag.h", False),
    "spload/n2.cc": ("spcalc/screens/screen_rows.h", True),
    "probul/o.cc": ("spload/load.h", True),
    "bench/p.cc": ("spcalc/spine/session.h", False),
    "fuzz/p2.cc": ("spcalc/screens/screens.h", False),
    "newpart/q.cc": ("common/error.h", True),              # a folder of no part
}


def self_test():
    with tempfile.TemporaryDirectory() as root:
        for path, (target, _, *code) in SELF_TEST_TREE.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                header = target if target.startswith("<") else f'"{target}"'
                f.write(f'#include <vector>\n\n#include {header}\n\n{"".join(code)}')
        reported = {message.split(":")[0] for message in faults(root)}
    expected = {path for path, (_, forbidden, *_) in SELF_TEST_TREE.items() if forbidden}
    return tree_check.self_test_verdict(expected, reported, len(SELF_TEST_TREE), "allowed")


def main():
    return tree_check.main(
        __doc__, faults, self_test,
        lambda n: f"{n} include(s) or name(s) against the layout; see README, Layout",
        "every include keeps to the layout")


if __name__ == "__main__":
    sys.exit(main())
