#!/usr/bin/env python3
"""Checks that the tests need nothing outside the repository and spare the machine's devices.

    tests/test_sources.py [--root DIR]   checks the tree (default: the repository)
    tests/test_sources.py --self-test    checks a small tree with known faults

A test source is a test or fixture of a part (*_test.cc, *_fixture.h, *_fixtures.h,
testing/ folders) or any file under tests/. None may name the data folder beside the
repository (the folder "shared" one level up): a user's clone has no such folder, so the
data a test compares with is copied into the project (tests/data/). None of the C++ ones
may name one of the machine's device nodes (/dev/null, /dev/full, /dev/zero, /dev/stdout
...): a test that needs a device makes one with mknod in its scratch folder
(common/testing/scratch_nodes.h), so that a fault in the code under test cannot touch the
machine's own. None may read procfs (/proc/...): what it shows depends on the machine, the
kernel and the mount, and a test learns a process id from the fork that made the process.
"""

import os
import re
import sys

import tree_check

TEST_SOURCE = re.compile(r"(^tests/.*|(^|/)(testing/.*|[^/]*_test\.(cc|sh|py)|[^/]*_fixtures?\.h))$")
CPP = re.compile(r".*\.(cc|h)$")
SKIPPED_FOLDERS = re.compile(r"^(\.|build)")  # .git, build/, build-sanitize/ ...
# The folder beside the repository, written in two pieces so that this file does not name it.
NEIGHBOUR = "../" + "shared"
OUTSIDE = re.compile(re.escape(NEIGHBOUR) + r"\b")
DEVICE = re.compile(r'"/dev/(null|full|zero|random|urandom|stdin|stdout|stderr|tty\w*|fd/)')
PROCFS = re.compile(r"(?<![\w.])/proc/")
THIS_FILE = "tests/test_sources.py"


def files(root):
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if not SKIPPED_FOLDERS.match(d))
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if TEST_SOURCE.search(path) and path != THIS_FILE and not path.startswith("tests/data/"):
                yield path


def faults(root):
    """One message per line that names the folder beside the repository, a device node or
    procfs."""
    found = []
    for path in files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if OUTSIDE.search(line):
                    found.append(f"{path}:{number}: names {NEIGHBOUR}, which a clone of the "
                                 f"repository does not have; copy the file into tests/data/")
                if CPP.match(path) and DEVICE.search(line):
                    found.append(f"{path}:{number}: names a device node of the machine; make "
                                 f"one in the scratch folder (common/testing/scratch_nodes.h)")
                if PROCFS.search(line):
                    found.append(f"{path}:{number}: reads procfs, which differs from machine to "
                                 f"machine; learn a process id from its fork, name a file the "
                                 f"test made")
    return found


# A small tree: each file holds one line; those that must be reported are marked. Its procfs
# lines are put together, so that the tree of this file itself names no procfs path.
PROCFS_ROOT = "/" + "proc"
SELF_TEST_TREE = {
    "ballistics/drag_test.cc": (f'source_path("{NEIGHBOUR}/data/g1-drag.tsv")', True),
    "ballistics/drag_other_test.cc": ('source_path("tests/data/g1-drag.tsv")', False),
    "report/report_fixtures.h": ('open("/dev/null", O_RDONLY)', True),
    "common/testing/run.cc": ('std::ofstream out("/dev/full");', True),
    "tests/reliability/soak.py": (f'data = "{NEIGHBOUR}/data"', True),
    "tests/install_test.sh": ("command -v groff >/dev/null", False),  # the harness's own
    "spload/check.cc": (f'"{NEIGHBOUR}" is no test', False),
    "common/replacement_file.h": ('/// A device (/dev/null) is written in place', False),
    "tests/reliability/output_files_test.cc": (f'std::ifstream last("{PROCFS_ROOT}/sys/kernel/ns_last_pid");',
                                               True),
    "console/testing/tmux_session.cc": (f'std::ifstream children("{PROCFS_ROOT}/" + shell);', True),
    "tests/check_speed.py": (f'load = open("{PROCFS_ROOT}/loadavg").read()', True),
    "common/program_info.cc": (f'readlink("{PROCFS_ROOT}/self/exe", path, size);', False),  # no test
    "spload/proc_test.cc": ('run({"check", "my/proc/RIFLE.DAT"});', False),  # a folder of its own
}


def self_test():
    tree = {path: (line + "\n", fault) for path, (line, fault) in SELF_TEST_TREE.items()}
    return tree_check.self_test_of_tree(tree, faults)


def main():
    return tree_check.main(
        __doc__, faults, self_test,
        lambda n: f"{n} line(s) of the tests reach outside the repository or the scratch folder",
        "the tests need nothing outside the repository, name no device of the machine and "
        "read no procfs")


if __name__ == "__main__":
    sys.exit(main())
