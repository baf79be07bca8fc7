#!/usr/bin/env python3
"""Random sessions of the four programs on a copy of the shipped data.

Each session runs one program in stream mode (answers on a pipe) in a fresh copy of the
data folder, with a long stream of random answers drawn from everything a user types:
menu choices, browser keys, numbers (zero, negatives, 1e38, 1e39), texts, empty lines,
lines of 300 and of 100,000 characters, names of files that exist and of files that do
not. After each run it checks:

  - the program was not ended by a signal and did not hang;
  - its exit status is one the README lists (0, 1, 3), and status 1 comes with the error
    report ("UNEXPECTED ERROR, ENDING PROGRAM" + "ERROR #", or "Error N");
  - nothing was written to standard error but the line that names a data file that
    cannot be opened (a file name typed at random is one of the answers);
  - no file changed, appeared or disappeared except those the program writes: spcalc
    only the *.LVL file of a confirmed menu (6) run, ogwtab OGW.TXT, dwtab DW.TXT,
    probul nothing;
  - every *.LVL file spcalc wrote loads again (through lvl_check, which reads it as
    LVL_LOAD does).

The whole run is fixed by its start value (printed); a session is fixed by the start
value and its number, so `soak.py --start S --session N` repeats session N alone.
Failing sessions are kept in the failures folder with their answers and transcript.
Notes list what the programs do as they should but a user may not expect (a value too
wide for its *.LVL mask loads back as 0; menu (6) writes over any file chosen as the
*.LVL file).
"""

import argparse
import concurrent.futures
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAMS = ["spcalc", "probul", "ogwtab", "dwtab"]
# Nearly all answers go to spcalc; the batch programs read a few answers each (and probul
# pauses 0.3 s after every block of its table).
PROGRAM_WEIGHTS = [88, 4, 4, 4]
ALLOWED_STATUS = {0, 1, 3}
SESSION_TIMEOUT = 300  # seconds; probul alone pauses 0.3 s after each of its blocks

EXISTING_NAMES = ["RIFLE.DAT", "PISTOL.DAT", "MUZZLE.DAT", "BRITISH.DAT", "DEFAULT.LVL",
                  "SOAK.LVL", "DEFAULT.CHK", "DEFAULT.DFT", "PROBUL.DTA", "FOLDER.DAT"]
MISSING_NAMES = ["MISSING.DAT", "NONE.LVL", "NONE.CHK", "rifle.dat", "RIFLE", "*.DAT",
                 "A B.DAT", "\"RIFLE.DAT\"", " RIFLE.DAT", "RIFLE.DAT,X"]


def weighted(rng, table):
    """Picks from [(weight, choices-or-function)]."""
    total = sum(w for w, _ in table)
    x = rng.random() * total
    for w, choice in table:
        x -= w
        if x < 0:
            break
    if callable(choice):
        return choice(rng)
    return rng.choice(choice)


def garbage(rng, n):
    """Random bytes of a line (no line feed), as latin-1 text; never the marker "? "."""
    alphabet = [chr(c) for c in range(1, 256) if c != 10]
    text = "".join(rng.choice(alphabet) for _ in range(n))
    return text.replace("? ", "?_")


def long_line(rng, n):
    unit = rng.choice(["9", "A", " ", "1,", "\"", "Q", "-", "."])
    return (unit * (n // len(unit) + 1))[:n]


# Plain values a user types at a number question, and the edge values: zero, negatives,
# the largest floats and the smallest.
NUMBERS = [".308", "0.375", ".1", ".3", ".224", ".458", "1", "2", "50", "100", "150", "300",
           "1000", "1350", "2800", "3000", ".0075", ".01", "1E3", "2.5D-1", "+7", "12abc",
           "1,5", "\"4\"", "  9"]
EDGE_NUMBERS = ["0", "-1", "-.5", "-0", "1e38", "-1e38", "3.4e38", "1e-45", "65536", "-32769"]
OVERFLOW = ["1e39", "-1e39", "1e999", "3.5e38"]
YES = ["y", "Y"]
TEXTS = ["abc", "y", "Y", "n", "N", "yes", "no", "Y ", "\"a,b\"", "\"", ",", "R", "r", "P",
         "p", "x", "-", "%", "&H10"]
MENU = ["1"] * 6 + ["2"] + ["3", "4", "5"] * 2 + ["6"] * 4 + ["7"] * 2
MENU_OTHER = ["0", "9", "1.5", "-1", "10", "5.5"]
KEYS = [""] * 8 + ["Q", "q", "A", "a", "G", "g", "C", "c", "E", "e", "S", "s", "R", "r",
                   "D", "d", "H", "h"]


def spcalc_answer(rng):
    # Most answers end nothing; zero, a negative or a letter at a number question, an
    # overflowing number or (8) may end the session, so they come rarely.
    return weighted(rng, [
        (26, MENU), (0.03, ["8"]), (2, MENU_OTHER), (36, KEYS), (14, NUMBERS),
        (0.8, EDGE_NUMBERS), (0.01, OVERFLOW), (3, TEXTS), (5, YES), (2.5, EXISTING_NAMES),
        (1.5, MISSING_NAMES), (0.4, lambda r: long_line(r, 300)),
        (0.01, lambda r: long_line(r, 100000)), (0.5, lambda r: garbage(r, r.randint(1, 40))),
    ])


def probul_answer(rng):
    return weighted(rng, [
        (30, ["", "y", "Y", "yes", "no", " n", "N ", "Q", "q"]), (8, ["n", "N"]),
        (2, NUMBERS + EDGE_NUMBERS + TEXTS), (0.5, lambda r: long_line(r, 300)),
        (0.2, lambda r: long_line(r, 100000)), (1, lambda r: garbage(r, r.randint(1, 40))),
    ])


def generator_answer(rng):
    return weighted(rng, [
        (20, [""]), (30, NUMBERS), (8, EDGE_NUMBERS), (1, OVERFLOW), (15, TEXTS),
        (1, lambda r: long_line(r, 300)), (0.3, lambda r: long_line(r, 100000)),
        (2, lambda r: garbage(r, r.randint(1, 40))),
    ])


def answers_for(program, rng):
    if program == "spcalc":
        # Most sessions end on their own after some hundred answers (an error, or (8));
        # a few get streams long enough to run for thousands.
        longest = weighted(rng, [(70, [800]), (25, [4000]), (5, [12000])])
        count, pick = rng.randint(100, longest), spcalc_answer
    elif program == "probul":
        count, pick = rng.randint(1, 4), probul_answer
    else:
        count, pick = rng.randint(4, 40), generator_answer
    answers = []
    while len(answers) < count:
        answer = pick(rng)
        answers.append(answer)
        # A user who answers yes often confirms at once (menu (6) asks twice).
        if answer in YES and rng.random() < 0.5:
            answers.append(rng.choice(YES))
    return answers


def snapshot(folder):
    """Name -> digest (or "<dir>") of every entry of a folder."""
    entries = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            entries[name] = "<dir>"
        else:
            with open(path, "rb") as f:
                entries[name] = hashlib.sha1(f.read()).hexdigest()
    return entries


ERROR_REPORT = re.compile(r"(?:^|[\n\f])Error (\d+)\n|ERROR # (\d+) \n")
WRITE_PROMPT = re.compile(
    r"WRITE A NEW \[ (.*?) \] FILE, \(y/N\)\? [yY]\n"
    r" WARNING, THE OLD DISK FILE WILL BE OVER WRITTEN, CONTINUE \(y/N\)\? [yY]\n")


def check_session(number, program, status, output, errors, before, after, folder, lvl_check):
    """Returns (problems, notes, files_written); a note is (kind, detail), for things the
    programs do as they should that a user may not expect."""
    problems, notes = [], []
    if status < 0:
        problems.append("ended by signal %d" % -status)
    elif status not in ALLOWED_STATUS:
        problems.append("exit status %d" % status)
    # The one line a program writes when its answers run out.
    if status == 3 and errors == program + ": standard input ended\n":
        errors = ""
    # The line naming a data file that cannot be opened, and where the shipped ones are:
    # the programs' answer to a file name typed at random.
    errors = "".join(line for line in errors.splitlines(keepends=True)
                     if not (line.startswith(program + ": ") and
                             ": cannot be opened in " in line and
                             "; the shipped data files are in " in line))
    if status == 3 and errors == program + ": standard input ended\n":
        errors = ""
    if errors:
        problems.append("standard error: " + errors[:300])
    tail = output[-600:]
    if status == 1:
        reported = ("UNEXPECTED ERROR, ENDING PROGRAM\nERROR #" in tail or
                    ERROR_REPORT.search(tail))
        if not reported:
            problems.append("status 1 without an error report")
    if program == "spcalc":
        may_change = {name for name in WRITE_PROMPT.findall(output)}
    else:
        may_change = {"ogwtab": {"OGW.TXT"}, "dwtab": {"DW.TXT"}}.get(program, set())
    changed = sorted(n for n in set(before) | set(after) if before.get(n) != after.get(n))
    written = []
    for name in changed:
        if name not in may_change:
            problems.append("file changed that the program does not write: " + name)
        elif program == "spcalc":
            written.append(name)
            if not name.upper().endswith(".LVL"):
                notes.append(("menu (6) wrote over a file chosen as the *.LVL file", name))
    for name in written:
        result = subprocess.run([lvl_check, name], cwd=folder, capture_output=True, text=True,
                                errors="replace")
        report = result.stdout.strip()
        if result.returncode != 0:
            with open(os.path.join(folder, name), "rb") as f:
                rows = f.read().count(b"\n") - 1
            problems.append("written %s (%d rows) does not load: %s" % (name, rows, report))
        elif report:
            notes.append(("a value too wide for its *.LVL mask, written behind \"%\", loads as 0",
                          "session %d: %s" % (number, report)))
    return problems, notes, written


def consumed_answers(output, status):
    """Answers the program read: every line input prints the marker "? " once."""
    markers = output.count("? ")
    return max(0, markers - (1 if status == 3 else 0))


def run_session(args, base, start, number):
    rng = random.Random("%s/%d" % (start, number))
    program = rng.choices(PROGRAMS, PROGRAM_WEIGHTS)[0]
    if args.program:
        program = args.program
    answers = answers_for(program, rng)
    text = "".join(a + "\n" for a in answers).encode("latin-1")
    folder = tempfile.mkdtemp(prefix="soak-")
    shutil.rmtree(folder)
    shutil.copytree(base, folder)
    before = snapshot(folder)
    began = time.monotonic()
    try:
        result = subprocess.run([os.path.join(args.bin, program)], input=text, cwd=folder,
                                capture_output=True, timeout=SESSION_TIMEOUT)
        status, out, err = result.returncode, result.stdout, result.stderr
    except subprocess.TimeoutExpired as expired:
        status, out, err = -9, expired.stdout or b"", b"hang: killed after %d s" % SESSION_TIMEOUT
    seconds = time.monotonic() - began
    output = out.decode("latin-1")
    errors = err.decode("latin-1")
    after = snapshot(folder)
    problems, notes, written = check_session(number, program, status, output, errors, before, after,
                                             folder, args.lvl_check)
    consumed = consumed_answers(output, status)
    kept = None
    if problems:
        kept = os.path.join(args.failures, "session-%d" % number)
        shutil.rmtree(kept, ignore_errors=True)
        shutil.copytree(folder, os.path.join(kept, "files"))
        with open(os.path.join(kept, "answers.txt"), "wb") as f:
            f.write(text)
        with open(os.path.join(kept, "transcript.txt"), "wb") as f:
            f.write(out)
        with open(os.path.join(kept, "problems.txt"), "w") as f:
            f.write("\n".join(problems) + "\n" + errors)
    shutil.rmtree(folder, ignore_errors=True)
    ended_by = ""
    if status == 1:
        found = ERROR_REPORT.findall(output[-600:])
        if found:
            ended_by = " error " + (found[-1][0] or found[-1][1])
    return dict(number=number, program=program, status=status, ended_by=ended_by,
                sent=len(answers),
                consumed=consumed, seconds=seconds, problems=problems, notes=notes,
                written=written, kept=kept, tail=output[-200:])


def make_base(args):
    """The data folder of a session: the shipped data, a reference-cartridge file and a
    limit file (made with ogwtab and spcalc when the data has none), a second limit file
    and a folder whose name looks like a catalog."""
    base = tempfile.mkdtemp(prefix="soak-base-")
    for name in os.listdir(args.data):
        path = os.path.join(args.data, name)
        if os.path.isfile(path) and not name.endswith(".md"):
            shutil.copy(path, base)
    if not os.path.exists(os.path.join(base, "DEFAULT.CHK")):
        work = tempfile.mkdtemp(prefix="soak-ogw-")
        subprocess.run([os.path.join(args.bin, "ogwtab")], input=b"\n\n\n\n", cwd=work,
                       capture_output=True, check=True)
        with open(os.path.join(work, "OGW.TXT"), encoding="latin-1") as f:
            rows = f.read().splitlines()[2:]
        shutil.rmtree(work)
        with open(os.path.join(base, "DEFAULT.CHK"), "w", newline="") as f:
            for row in rows:
                dia, weight, velocity, game, code = row.split()
                f.write("%s, OGW %s, %s, 1.5, OPTIMUM GAME WEIGHT, %s, %s, %s\r\n"
                        % (dia, code, code, weight, velocity, game))
            f.write("100, END, , , , 0, 0, 0\r\n")
    lvl = os.path.join(base, "DEFAULT.LVL")
    if not os.path.exists(lvl):
        subprocess.run([os.path.join(args.bin, "spcalc")], input=b"6\ny\ny\n8\n", cwd=base,
                       capture_output=True, check=True)
    check = subprocess.run([args.lvl_check, lvl], capture_output=True, text=True)
    if check.returncode != 0:
        sys.exit("soak: the starting DEFAULT.LVL does not load: " + check.stdout)
    shutil.copy(lvl, os.path.join(base, "SOAK.LVL"))
    os.mkdir(os.path.join(base, "FOLDER.DAT"))
    return base


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default="build/bin", help="folder of the built programs")
    parser.add_argument("--data", default="data", help="the shipped data folder")
    parser.add_argument("--start", help="start value of the random answers (default: random)")
    parser.add_argument("--sessions", type=int, default=200, help="at least this many sessions")
    parser.add_argument("--answers", type=int, default=1000000,
                        help="and at least this many answers read by the programs")
    parser.add_argument("--session", type=int, help="run this session number alone")
    parser.add_argument("--program", choices=PROGRAMS, help="run only this program")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--failures", default="build/soak-failures")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    args.data = os.path.abspath(args.data)
    args.failures = os.path.abspath(args.failures)
    args.lvl_check = os.path.join(args.bin, "lvl_check")
    start = args.start if args.start is not None else str(random.SystemRandom().randrange(10**9))
    print("soak: start value %s" % start, flush=True)

    base = make_base(args)
    began = time.monotonic()
    results = []
    totals = dict(sessions=0, consumed=0, sent=0)
    counts = {p: [0, 0] for p in PROGRAMS}  # sessions, answers read
    statuses = {}
    failed = 0
    notes = {}
    numbers = iter([args.session]) if args.session is not None else iter(range(10**9))

    def enough():
        if args.session is not None:
            return totals["sessions"] >= 1
        return totals["sessions"] >= args.sessions and totals["consumed"] >= args.answers

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        running = set()
        while True:
            while not enough() and len(running) < args.jobs:
                number = next(numbers, None)
                if number is None:
                    break
                running.add(pool.submit(run_session, args, base, start, number))
            if not running:
                break
            done, running = concurrent.futures.wait(
                running, return_when=concurrent.futures.FIRST_COMPLETED)
            for future in done:
                r = future.result()
                results.append(r)
                totals["sessions"] += 1
                totals["consumed"] += r["consumed"]
                totals["sent"] += r["sent"]
                counts[r["program"]][0] += 1
                counts[r["program"]][1] += r["consumed"]
                key = (r["program"], r["status"], r["ended_by"])
                statuses[key] = statuses.get(key, 0) + 1
                for kind, detail in r["notes"]:
                    notes.setdefault(kind, []).append(detail)
                if r["problems"]:
                    failed += 1
                    print("soak: FINDING in session %d (%s, status %d): %s\n"
                          "      kept in %s; repeat: %s --start %s --session %d"
                          % (r["number"], r["program"], r["status"], "; ".join(r["problems"]),
                             r["kept"], sys.argv[0], start, r["number"]), flush=True)
    shutil.rmtree(base, ignore_errors=True)

    seconds = time.monotonic() - began
    print("soak: %d sessions, %d answers read (%d sent), %.0f s, start value %s"
          % (totals["sessions"], totals["consumed"], totals["sent"], seconds, start))
    for p in PROGRAMS:
        print("soak:   %-7s %4d sessions, %8d answers read" % (p, counts[p][0], counts[p][1]))
    for (p, s, e), n in sorted(statuses.items()):
        print("soak:   %-7s status %d%s: %d sessions" % (p, s, e, n))
    written = sum(len(r["written"]) for r in results)
    print("soak:   *.LVL files written by menu (6) and loaded again: %d" % written)
    for kind, details in sorted(notes.items()):
        shown = sorted(set(details))
        print("soak:   note, %d times: %s (%s%s)" % (len(details), kind, ", ".join(shown[:3]),
                                                    ", ..." if len(shown) > 3 else ""))
    if failed:
        print("soak: %d sessions with findings" % failed)
        return 1
    print("soak: no findings")
    return 0


if __name__ == "__main__":
    sys.exit(main())
