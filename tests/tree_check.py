"""What the tree checks of tests/ share: the self-test and its verdict, and the command line.

A check is a function from a folder to one message per fault, each message beginning with
the path of its file; its self-test writes a small tree of files that must be reported and
files that must not, and compares.
"""

import argparse
import os
import tempfile


def self_test_verdict(expected, reported, total, kind, thing="file"):
    """Prints what the self-test found wrong, or how many faults it saw; True when sound.

    `expected` and `reported` are sets of paths (or of what else a check reports, `thing`
    naming it: "file", "edge"), `total` the number of them the self-test made, `kind` the
    word for one that must not be reported ("allowed", "sound", "used")."""
    ok = True
    for path in sorted(expected - reported):
        print(f"self-test: the fault of {path} was not reported")
        ok = False
    for path in sorted(reported - expected):
        print(f"self-test: the {kind} {thing} {path} was reported")
        ok = False
    if ok:
        others = total - len(expected)
        print(f"self-test: {len(expected)} faults reported, "
              f"{others} {kind} {thing}{'' if others == 1 else 's'} not")
    return ok


def self_test_of_tree(tree, faults, kind="sound"):
    """Writes `tree`, {path: (text, whether its fault must be reported)}, in a temporary
    folder, runs `faults` over it and prints the verdict; True when sound."""
    with tempfile.TemporaryDirectory() as root:
        for path, (text, _) in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        reported = {message.split(":")[0] for message in faults(root)}
    expected = {path for path, (_, fault) in tree.items() if fault}
    return self_test_verdict(expected, reported, len(tree), kind)


def main(doc, faults, self_test, found_line, clean_line):
    """The command line of a check: [--root DIR] or --self-test; the exit status.

    `found_line(n)` is the last line printed after n faults, `clean_line` the one line of
    a tree without any."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return 0 if self_test() else 1
    found = faults(os.path.abspath(args.root))
    for message in found:
        print(message)
    if found:
        print(found_line(len(found)))
        return 1
    print(clean_line)
    return 0
