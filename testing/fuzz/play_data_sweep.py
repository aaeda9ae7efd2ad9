#!/usr/bin/env python3
"""Sweeps a play-data program of the older games field by field: a fuzz target
(testing/OlderPlayDataFuzz.h) or Larder's larder_play_data_sweep, which takes
its input the same way (testing/OlderPlayData.h).

A run of such a target loads a whole game's demo data, which takes seconds in
the sanitized build: too slow for libFuzzer to find its way, so this walks the
fields instead. Each chosen field takes each chosen extreme in a child process
(the target run on one input, which plays the game's route and the moves
below); each run is reported, and a child that fails (a sanitizer report, an uncaught exception) or runs
past the time-out is reported, its input and log kept in the output folder.

With --repeat the sweep looks for data whose cost grows without bound
instead: each chosen entry (a line of a text item: a sprite of a manifest, a
sound, a row of a table, a string) stands K times in place, the copies under
names of their own, for each K given; one entry of each shape (the item's
kind, its section, the sprite's class or the kinds of the line's fields),
the first of the --prefer items first. Each case's peak memory and processor
time (the child's and its children's, an X server under --under included) go beside
a base run of the data unchanged; a case whose memory grows by more than
--bytes-per-byte times the bytes added, or past 1 GB, or whose time grows by
more than --ms-per-kb per kilobyte added, is marked a finding (past
--noise-mb and --noise seconds, what a loaded machine may add by itself). The report,
worst first, is OUT/repeat-report.txt.

  play_data_sweep.py PROGRAM OUT --items REGEX [--numbers] [--extremes 0,3]
                     [--jobs J] [--timeout S] [--seconds S] [--every N]
                     [--under COMMAND] [--from N]
  play_data_sweep.py PROGRAM OUT --repeat 64,1024 [--items REGEX]
                     [--prefer REGEX] [--most-bytes B] [--jobs J] ...

--under runs each case through COMMAND (testing/own-x-server.sh for a
program that needs an X server of its own).
"""
import argparse
import os
import re
import struct
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sweep_child import program_copy, run_child  # noqa: E402

# The moves after the route, three bytes each (kind, x, y; see
# playDataMoves): presses over the play area, a double click, pointer moves,
# the pause and hint keys, steps, the game's buttons.
MOVES = bytes([
    0, 40, 60, 0, 100, 60, 0, 160, 60, 0, 220, 60,
    0, 40, 140, 0, 100, 140, 0, 160, 140, 0, 220, 140,
    1, 128, 100, 2, 30, 30, 2, 200, 200, 4, 0, 20,
    0, 40, 220, 0, 128, 220, 0, 220, 220, 3, 1, 0,
    4, 0, 10, 3, 1, 0, 5, 0, 0, 5, 1, 0, 5, 3, 0, 4, 0, 23,
    0, 128, 128, 5, 2, 0, 4, 0, 23,
])


# The kind byte that asks for a field's entry repeated (kPlayDataRepeat).
REPEAT = 127


def fields(program, out):
    # The target lists the fields on its first input: number, item, text,
    # then for a field of an entry the entry's shape and text.
    path = os.path.join(out, "list")
    with open(path, "wb") as f:
        f.write(bytes(5))
    env = dict(os.environ, QM_PLAY_DATA_FIELDS="1")
    out = subprocess.run([program, path], env=env, capture_output=True, text=True, errors="replace").stdout
    os.remove(path)
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) in (3, 5):
            yield int(parts[0]), parts[1], parts[2], parts[3:]


def run(program, under, out, name, data, timeout):
    """One case in a child process: (outcome and the target's line, peak
    RSS in kB, processor seconds). The input and log of a case that failed
    are kept in out."""
    path = os.path.join(out, name)
    with open(path, "wb") as f:
        f.write(data)
    # libFuzzer's own leak check runs an input twice when its allocations
    # do not balance, which a game's loading never does; the sanitizer still
    # checks for leaks at the end. The peak memory takes in the children the
    # case waited for (an X server under --under).
    child = run_child(under + [program, "-detect_leaks=0", path], timeout)
    if child.status == "ok":
        os.remove(path)
    else:
        with open(path + ".log", "wb") as f:
            f.write(child.log)
    # The target's own line: whether the route reached the shop day.
    reached = re.search(rb"play data: [^\n]*", child.log)
    outcome = child.status + (": " + reached.group(0).decode(errors="replace") if reached else "")
    return outcome, child.peak_kb, child.cpu_seconds


def side_by_side(count, one, jobs):
    """one's results on the jobs, count at a time, in order; an interrupt
    lets the cases under way end and starts no more."""
    pool = ThreadPoolExecutor(count)
    try:
        yield from pool.map(one, jobs)
    finally:
        pool.shutdown(wait=True, cancel_futures=True)


def extreme_case(program, under, out, index, extreme, timeout):
    name = f"f{index}_e{extreme}"
    what, _, _ = run(program, under, out, name, struct.pack(">IB", index, extreme) + MOVES, timeout)
    return name, what


def main():
    p = argparse.ArgumentParser()
    p.add_argument("program")
    p.add_argument("out")
    p.add_argument("--items", default=".*", help="a pattern the whole item name matches")
    p.add_argument("--numbers", action="store_true", help="only fields that are numbers")
    p.add_argument("--extremes", default="0,1,2,3,4,5,6,7")
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--timeout", type=int, default=180)
    p.add_argument("--seconds", type=int, default=600, help="stop starting runs after this")
    p.add_argument("--every", type=int, default=1, help="take every Nth chosen field")
    p.add_argument("--under", default="", help="a command each case runs under")
    p.add_argument("--from", dest="first", type=int, default=0, help="only fields from this number on")
    p.add_argument("--repeat", default="", help="repeat entries instead, each these numbers of times")
    p.add_argument("--prefer", default="datfile|Shop[12]|shop[12].*|mainmenu.*|story.*|howtoplay.*",
                   help="items whose entries stand for their shape first (those the route loads)")
    p.add_argument("--fields", default="", help="repeat the entries of these fields, none other")
    p.add_argument("--most-bytes", type=int, default=1 << 20, help="the most bytes a repeat adds")
    p.add_argument("--bytes-per-byte", type=float, default=100, help="memory grown per byte added that is a finding")
    p.add_argument("--ms-per-kb", type=float, default=10, help="time grown per kilobyte added that is a finding")
    p.add_argument("--noise-mb", type=float, default=16,
                   help="megabytes of memory a case may take past the base and be no finding")
    p.add_argument("--noise", type=float, default=2,
                   help="seconds a case may take past the base on a loaded machine and be no finding")
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    with program_copy(a.program) as copy:
        a.program = copy
        repeat_sweep(a) if a.repeat else sweep(a)


def sweep(a):
    items = re.compile(a.items)
    chosen = [i for i, item, text, _ in fields(a.program, a.out)
              if i >= a.first and items.fullmatch(item) and (not a.numbers or re.fullmatch(r"-?\d+", text))][::a.every]
    extremes = [int(e) for e in a.extremes.split(",")]
    end = time.time() + a.seconds
    runs = 0
    started = time.time()

    def one(job):
        if time.time() > end:
            return None
        return extreme_case(a.program, a.under.split(), a.out, job[0], job[1], a.timeout)
    for result in side_by_side(a.jobs, one, [(i, e) for i in chosen for e in extremes]):
        if result is None:
            continue
        runs += 1
        name, what = result
        print(f"{name}: {what} ({time.time() - started:.0f} s)", flush=True)
    print(f"{runs} runs of {len(chosen) * len(extremes)} chosen", flush=True)


def entries(a):
    """One field of one entry of each shape: (field, item, shape, entry's
    text), those of the --prefer items first, then in the archive's order."""
    items = re.compile(a.items)
    prefer = re.compile(a.prefer)
    seen = {}
    for i, item, _, entry in fields(a.program, a.out):
        if not entry or i < a.first or not items.fullmatch(item):
            continue
        shape, text = entry
        if a.fields:
            # The fields named, each a case of its own.
            if str(i) in a.fields.split(","):
                seen[i] = (i, item, shape, text)
            continue
        first = seen.get(shape)
        if first is None or (prefer.fullmatch(item) and not prefer.fullmatch(first[1])):
            seen[shape] = (i, item, shape, text)
    return list(seen.values())


def repeat_sweep(a):
    chosen = entries(a)[::a.every]
    counts = [int(k) for k in a.repeat.split(",")]
    under = a.under.split()
    # Each count, or the most that keep the added bytes within --most-bytes.
    jobs = [(e, k) for e in chosen
            for k in sorted({min(k, a.most_bytes // (len(e[3]) + 8) + 1) for k in counts})]
    print(f"{len(chosen)} entries of distinct shapes, {len(jobs)} cases", flush=True)
    # The base: the data unchanged (an entry standing once), run twice, the
    # lesser of each figure taken.
    base = [run(a.program, under, a.out, f"base{n}", struct.pack(">IBI", chosen[0][0], REPEAT, 1) + MOVES, a.timeout)
            for n in range(2)]
    base_kb = min(b[1] for b in base)
    base_s = min(b[2] for b in base)
    print(f"base: {base[0][0]}, {base_kb / 1024:.0f} MB, {base_s:.1f} s CPU", flush=True)
    end = time.time() + a.seconds
    lines = []

    def one(job):
        if time.time() > end:
            return None
        (field, item, shape, text), k = job
        name = f"f{field}_r{k}"
        what, kb, seconds = run(a.program, under, a.out, name,
                                struct.pack(">IBI", field, REPEAT, k) + MOVES, a.timeout)
        added = re.search(r"\((\d+) bytes added\)", what)
        added = int(added.group(1)) if added else (k - 1) * (len(text) + 1)
        return item, shape, text, k, added, kb, seconds, what

    for result in side_by_side(a.jobs, one, jobs):
        if result is None:
            continue
        item, shape, text, k, added, kb, seconds, what = result
        grown_kb = max(kb - base_kb, 0)
        grown_s = max(seconds - base_s, 0)
        marks = []
        if kb > 1024 * 1024 or (added and grown_kb * 1024 > a.bytes_per_byte * added and grown_kb > a.noise_mb * 1024):
            marks.append("MEMORY")
        if added and grown_s * 1000 > a.ms_per_kb * max(added / 1024, 1) and grown_s > a.noise:
            marks.append("TIME")
        if not what.startswith("ok"):
            marks.append(what.split(":")[0].upper())
        line = (f"{' '.join(marks) or '-':14} {item}: {text.strip()[:60]!r} [{shape}] x{k}, +{added} B: "
                f"{kb / 1024:.0f} MB ({kb / base_kb:.2f}x base), {seconds:.1f} s CPU ({seconds / base_s:.2f}x base); "
                f"{what}")
        print(line, flush=True)
        # Worst first: findings, then by memory grown per byte added,
        # then by time.
        lines.append(((len(marks) > 0, grown_kb * 1024 / max(added, 1), grown_s), line))
    lines.sort(reverse=True)
    with open(os.path.join(a.out, "repeat-report.txt"), "w") as f:
        f.write(f"base: {base_kb / 1024:.0f} MB, {base_s:.1f} s CPU; {len(lines)} cases of {len(jobs)}\n")
        for _, line in lines:
            f.write(line + "\n")
    print(f"{len(lines)} cases of {len(jobs)} run; report in {a.out}/repeat-report.txt", flush=True)


if __name__ == "__main__":
    sys.exit(main())
