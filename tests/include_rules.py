#!/usr/bin/env python3
"""Checks that every source file includes only the parts its own part may include.

    tests/include_rules.py [--root DIR]   checks the tree (default: the repository)
    tests/include_rules.py --self-test    checks a small tree with known faults

A part is a folder of the repository; a file belongs to the longest part that holds it.
Quoted includes name a path from the repository root ("files/text_file.h"); an include
without a folder is a file of the same folder. Angle includes (the standard library,
GoogleTest) are not looked at. Tests and test fixtures (*_test.cc, *_fixture.h,
*_fixtures.h, testing/ folders) and everything under tests/, bench/ and fuzz/ may include
any part: they drive the programs themselves. A file of a folder missing from the table
fails, so that a new part gets its line.
"""

import argparse
import os
import re
import sys
import tempfile

ANY = "*"

# Part: the other parts its files may include. Lower parts first; a program (spcalc/,
# probul/, generators/, report/, spload/) is included by nothing but its own files and
# tests.
RULES = {
    "common": [],
    "files": ["common"],
    "ballistics": ["common"],
    "chrono": ["common", "files"],
    "spcalc/gameguide": ["common", "files"],
    "spcalc/formulas": ["common", "files", "spcalc/gameguide"],
    "spcalc/spine": ["common", "files", "spcalc/gameguide", "spcalc/formulas"],
    "spcalc": ["common", "files", "spcalc/spine"],
    "probul": ["common", "files"],
    "generators": ["common", "files"],
    "report": ["common", "files", "ballistics", "spcalc/formulas", "spcalc/gameguide"],
    "spload": ["common", "files", "ballistics", "spcalc/formulas", "spcalc/gameguide"],
    "tools": ["common", "files", "ballistics", "spcalc/formulas", "spcalc/gameguide",
              "generators"],
    "tests": [ANY],
    "bench": [ANY],
    "fuzz": [ANY],
}

SOURCE = re.compile(r".*\.(cc|h)$")
TEST_FILE = re.compile(r"(^|/)(testing/.*|[^/]*_test\.cc|[^/]*_fixtures?\.h)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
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


def faults(root):
    """One message per forbidden include, and per source file of no part."""
    found = []
    for path in sources(root):
        if "/" not in path:
            continue  # nothing at the top level is compiled
        part = part_of(path)
        if part is None:
            found.append(f"{path}: its folder is no part of the include rules; add a line "
                         f"for it to RULES in tests/include_rules.py")
            continue
        allowed = RULES[part]
        if ANY in allowed or TEST_FILE.search(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if "/" not in target:
                    target = os.path.dirname(path) + "/" + target
                target_part = part_of(target)
                if target_part == part or target_part in allowed:
                    continue
                found.append(f"{path}:{number}: {part}/ may not include "
                             f"{target_part or 'an unknown part'}/ (\"{match.group(1)}\"); "
                             f"it may include {', '.join(allowed) or 'no other part'}")
    return found


# A small tree: each file includes one header; the forbidden ones are marked.
SELF_TEST_TREE = {
    "common/a.cc": ("files/text_file.h", True),            # below including above
    "files/b.cc": ("common/error.h", False),
    "files/c.h": ("spcalc/formulas/working.h", True),
    "ballistics/d.cc": ("files/text_file.h", True),        # ballistics: common/ only
    "spcalc/gameguide/e.cc": ("spcalc/formulas/working.h", True),
    "spcalc/gameguide/e_test.cc": ("spcalc/formulas/screen_fixture.h", False),
    "spcalc/formulas/f.cc": ("spcalc/gameguide/classify.h", False),
    "spcalc/formulas/g.cc": ("spcalc/spine/session.h", True),
    "report/h.cc": ("spcalc/spine/catalog.h", True),
    "report/h_test.cc": ("spcalc/spine/spine_fixtures.h", False),
    "report/i.cc": ("local.h", False),                     # the same folder
    "tools/j.cc": ("report/ggreport.h", True),             # a program
    "tools/shipped_fixture.h": ("spcalc/spine/catalog.h", False),
    "spload/k.cc": ("ballistics/drag.h", False),
    "probul/l.cc": ("spload/load.h", True),
    "bench/m.cc": ("spcalc/spine/session.h", False),
    "newpart/n.cc": ("common/error.h", True),              # a folder of no part
}


def self_test():
    with tempfile.TemporaryDirectory() as root:
        for path, (target, _) in SELF_TEST_TREE.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(f'#include <vector>\n\n#include "{target}"\n')
        reported = {message.split(":")[0] for message in faults(root)}
    expected = {path for path, (_, forbidden) in SELF_TEST_TREE.items() if forbidden}
    ok = True
    for path in sorted(expected - reported):
        print(f"self-test: the forbidden include of {path} was not reported")
        ok = False
    for path in sorted(reported - expected):
        print(f"self-test: the allowed include of {path} was reported")
        ok = False
    if ok:
        print(f"self-test: {len(expected)} forbidden includes reported, "
              f"{len(SELF_TEST_TREE) - len(expected)} allowed ones not")
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return 0 if self_test() else 1
    found = faults(os.path.abspath(args.root))
    for message in found:
        print(message)
    if found:
        print(f"{len(found)} include(s) against the layout; see README, Layout")
        return 1
    print("every include keeps to the layout")
    return 0


if __name__ == "__main__":
    sys.exit(main())
