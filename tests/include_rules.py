#!/usr/bin/env python3
"""Checks that every source file includes only the parts its own part may include.

    tests/include_rules.py [--root DIR]   checks the tree (default: the repository)
    tests/include_rules.py --self-test    checks a small tree with known faults

A part is a folder of the repository; a file belongs to the longest part that holds it.
Quoted includes name a path from the repository root ("files/text_file.h"); an include
without a folder is a file of the same folder. Angle includes (the standard library,
GoogleTest) are not looked at, but for the system's terminal headers (below). Tests and test fixtures (*_test.cc, *_fixture.h,
*_fixtures.h, testing/ folders) and everything under tests/, bench/ and fuzz/ may include
any part: they drive the programs themselves (the benchmarks and fuzz targets of the
calculator's screens and session include spcalc/). A file of a folder missing from the
table fails, so that a new part gets its line.

RULES holds only edges that some file uses: an edge that no file of its part (tests aside)
includes is reported too, so that the table says what the parts use and not what they
once did. The console and the terminal are a part of their own (console/) that only the
programs with screens may include; the system's terminal headers (termios.h, curses.h ...)
belong to console/ alone, tests included.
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
    "console": ["common"],
    "files": ["common"],
    "ballistics": [],
    "chrono": ["common", "ballistics"],
    "outputs": ["common", "files", "ballistics", "chrono"],
    "gameguide": ["common", "files"],
    "spcalc/screens": ["common", "console", "gameguide"],
    "spcalc/spine": ["common", "console", "files", "gameguide", "spcalc/screens"],
    "spcalc": ["common", "console", "spcalc/spine"],
    "probul": ["common", "console", "files", "ballistics"],
    "generators": ["common", "console", "files"],
    "report": ["common", "files", "ballistics", "gameguide", "outputs"],
    "spload": ["common", "files", "ballistics", "chrono", "gameguide", "outputs"],
    "tools": ["common", "files", "ballistics", "generators"],
    "tests": [ANY],
    "bench": [ANY],
    "fuzz": [ANY],
}

# The system's terminal headers, which only the terminal seam of console/ includes.
TERMINAL_HEADERS = ["<termios.h>", "<sys/ioctl.h>", "<term.h>", "<curses.h>", "<ncurses.h>"]
TERMINAL_PART = "console"

SOURCE = re.compile(r".*\.(cc|h)$")
TEST_FILE = re.compile(r"(^|/)(testing/.*|[^/]*_test\.cc|[^/]*_fixtures?\.h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+(<[^>]+>)')
SKIPPED_FOLDERS = re.compile(r"^(\.|build)")  # .git, build/, build-sanitize/ ...


def part_of(path, rules):
    """The longest part of `rules` that holds `path`, or None."""
    folder = os.path.dirname(path)
    while folder:
        if folder in rules:
            return folder
        folder = os.path.dirname(folder)
    return None


def sources(root):
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not SKIPPED_FOLDERS.match(d))
        for name in sorted(names):
            if SOURCE.match(name):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def includes(path, text):
    """(line number, system header or None, quoted target or None) of each include."""
    for number, line in enumerate(text.splitlines(), 1):
        system = SYSTEM_INCLUDE.match(line)
        if system:
            yield number, system.group(1), None
            continue
        match = INCLUDE.match(line)
        if match:
            target = match.group(1)
            yield number, None, target if "/" in target else os.path.dirname(path) + "/" + target


def include_faults(path, part, text, rules):
    """The includes of one file against the rules of its part."""
    found = []
    allowed = rules[part]
    free = ANY in allowed or TEST_FILE.search(path)
    for number, system, target in includes(path, text):
        if system is not None:
            if system in TERMINAL_HEADERS and part != TERMINAL_PART:
                found.append(f"{path}:{number}: {part}/ may not include {system}; the system's "
                             f"terminal headers belong to {TERMINAL_PART}/")
            continue
        if free:
            continue
        target_part = part_of(target, rules)
        if target_part == part or target_part in allowed:
            continue
        found.append(f"{path}:{number}: {part}/ may not include "
                     f"{target_part or 'an unknown part'}/ (\"{target}\"); "
                     f"it may include {', '.join(allowed) or 'no other part'}")
    return found


def unused_edges(used, rules):
    """The edges of `rules` that no file uses, as "part -> other"; `used` holds those used."""
    return [f"{part} -> {other}" for part, allowed in rules.items() for other in allowed
            if other != ANY and (part, other) not in used]


def faults(root, rules=None):
    """One message per forbidden include, per source file of no part and per edge of the
    rules that no file uses."""
    rules = RULES if rules is None else rules
    found = []
    used = set()
    for path in sources(root):
        if "/" not in path:
            continue  # nothing at the top level is compiled
        part = part_of(path, rules)
        if part is None:
            found.append(f"{path}: its folder is no part of the include rules; add a line "
                         f"for it to RULES in tests/include_rules.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        found += include_faults(path, part, text, rules)
        if not TEST_FILE.search(path):
            used |= {(part, part_of(target, rules)) for _, _, target in includes(path, text)
                     if target is not None}
    for edge in unused_edges(used, rules):
        found.append(f"{edge}: no file of the part (tests aside) includes the other; remove "
                     f"the edge from RULES in tests/include_rules.py")
    return found


# A small tree: each file includes one header; the forbidden ones are marked. The tree is
# checked against RULES, whose unused edges it does not look at (EDGE_RULES below does).
SELF_TEST_TREE = {
    "common/a.cc": ("files/text_file.h", True),            # below including above
    "common/a2.cc": ("console/console.h", True),
    "files/b.cc": ("common/error.h", False),
    "files/c.h": ("gameguide/working.h", True),
    "ballistics/d.cc": ("files/text_file.h", True),        # ballistics: nothing
    "ballistics/d2.cc": ("common/error.h", True),
    "gameguide/e.cc": ("spcalc/screens/screens.h", True),  # a program's part
    "gameguide/e2.cc": ("report/figures.h", True),
    "gameguide/f.cc": ("files/text_file.h", False),
    "gameguide/g.cc": ("console/console.h", True),         # the console
    "gameguide/g2.h": ("console/terminal.h", True),
    "gameguide/g3.cc": ("console/key_codes.h", True),
    "gameguide/g7.cc": ("<termios.h>", True),              # the system's terminal
    "gameguide/g8.h": ("<curses.h>", True),
    "gameguide/g9.cc": ("<cmath>", False),
    "gameguide/g5_test.cc": ("spcalc/screens/screen_fixture.h", False),
    "gameguide/g6_test.cc": ("<termios.h>", True),         # tests too
    "files/g10.cc": ("console/console.h", True),
    "chrono/g11.cc": ("console/console.h", True),
    "report/g12.cc": ("console/console.h", True),
    "spload/g13.cc": ("console/terminal.h", True),
    "spload/g14_test.cc": ("console/testing/scripted_terminal.h", False),
    "console/g15.cc": ("<termios.h>", False),
    "console/g16.cc": ("common/error.h", False),
    "console/g17.cc": ("files/text_file.h", True),
    "probul/g18.cc": ("console/console.h", False),
    "generators/g19.cc": ("console/console.h", False),
    "spcalc/g20.cc": ("console/console.h", False),
    "spcalc/screens/i.cc": ("gameguide/classify.h", False),
    "spcalc/screens/i2.cc": ("console/console.h", False),
    "common/i3.cc": ("<termios.h>", True),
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

# Small rules and a tree for the unused edges: "low -> base" is used, "high -> low" only by
# a test, and "high -> base" by nothing.
EDGE_RULES = {"base": [], "low": ["base"], "high": ["base", "low"], "tests": [ANY]}
EDGE_TREE = {"low/a.cc": "base/x.h", "high/b_test.cc": "low/y.h", "tests/c.cc": "high/z.h"}
EDGE_EXPECTED = {"high -> low", "high -> base"}


def write_tree(root, files):
    """Writes each file of `files`, {path: (include, code)}."""
    for path, (target, code) in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            header = target if target.startswith("<") else f'"{target}"'
            f.write(f'#include <vector>\n\n#include {header}\n\n{code}')


def self_test():
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, {path: (target, "") for path, (target, _) in SELF_TEST_TREE.items()})
        reported = {message.split(":")[0] for message in faults(root) if " -> " not in message}
    expected = {path for path, (_, forbidden, *_) in SELF_TEST_TREE.items() if forbidden}
    tree_sound = tree_check.self_test_verdict(expected, reported, len(SELF_TEST_TREE), "allowed")
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, {path: (target, "") for path, target in EDGE_TREE.items()})
        reported = {message.split(":")[0] for message in faults(root, EDGE_RULES)}
    edges = sum(other != ANY for allowed in EDGE_RULES.values() for other in allowed)
    edges_sound = tree_check.self_test_verdict(EDGE_EXPECTED, reported, edges, "used", "edge")
    return tree_sound and edges_sound


def main():
    return tree_check.main(
        __doc__, faults, self_test,
        lambda n: f"{n} include(s) against the layout or unused edge(s); see README, Layout",
        "every include keeps to the layout, and every edge of the rules is used")


if __name__ == "__main__":
    sys.exit(main())
