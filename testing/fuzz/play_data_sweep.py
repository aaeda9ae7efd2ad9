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

  play_data_sweep.py PROGRAM OUT --items REGEX [--numbers] [--extremes 0,3]
                     [--jobs J] [--timeout S] [--seconds S] [--every N]
                     [--under COMMAND] [--from N]

--under runs each case through COMMAND (testing/own-x-server.sh for a
program that needs an X server of its own).
"""
import argparse
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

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


def fields(program, out):
    # The target lists the fields on its first input.
    path = os.path.join(out, "list")
    with open(path, "wb") as f:
        f.write(bytes(5))
    env = dict(os.environ, QM_PLAY_DATA_FIELDS="1")
    out = subprocess.run([program, path], env=env, capture_output=True, text=True, errors="replace").stdout
    os.remove(path)
    for line in out.splitlines():
        parts = line.split("\t")
        if len(parts) == 3:
            yield int(parts[0]), parts[1], parts[2]


def run(program, under, out, index, extreme, timeout):
    name = f"f{index}_e{extreme}"
    data = struct.pack(">IB", index, extreme) + MOVES
    path = os.path.join(out, name)
    with open(path, "wb") as f:
        f.write(data)
    # libFuzzer's own leak check runs an input twice when its allocations
    # do not balance, which a game's loading never does; the sanitizer still
    # checks for leaks at the end. The case runs in a session of its own, so
    # that a time-out ends all it started (an X server under --under too).
    child = subprocess.Popen(under + [program, "-detect_leaks=0", path], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, start_new_session=True)
    try:
        log = child.communicate(timeout=timeout)[0]
        failed = child.returncode != 0
        what = "fail" if failed else "ok"
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGTERM)
        try:
            log = child.communicate(timeout=15)[0]
        except subprocess.TimeoutExpired:
            os.killpg(child.pid, signal.SIGKILL)
            log = child.communicate()[0]
        failed = True
        what = "timeout"
    if failed:
        with open(path + ".log", "wb") as f:
            f.write(log)
    else:
        os.remove(path)
    # The target's own line: whether the route reached the shop day.
    reached = re.search(rb"play data: [^\n]*", log)
    return name, what + (": " + reached.group(0).decode(errors="replace") if reached else "")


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
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    # A copy beside the program (which finds its data beside itself), so
    # that a rebuild meanwhile does not pull it from under the runs; one of
    # its own for each sweep, as a program being run cannot be written over
    # by a second sweep started beside the first.
    copy = f"{a.program}.sweep{os.getpid()}"
    shutil.copy2(a.program, copy)
    a.program = copy
    try:
        sweep(a)
    finally:
        os.remove(copy)


def sweep(a):
    items = re.compile(a.items)
    chosen = [i for i, item, text in fields(a.program, a.out)
              if i >= a.first and items.fullmatch(item) and (not a.numbers or re.fullmatch(r"-?\d+", text))][::a.every]
    extremes = [int(e) for e in a.extremes.split(",")]
    end = time.time() + a.seconds
    runs = 0
    started = time.time()
    with ThreadPoolExecutor(a.jobs) as pool:
        def one(job):
            if time.time() > end:
                return None
            return run(a.program, a.under.split(), a.out, job[0], job[1], a.timeout)
        for result in pool.map(one, [(i, e) for i in chosen for e in extremes]):
            if result is None:
                continue
            runs += 1
            name, what = result
            print(f"{name}: {what} ({time.time() - started:.0f} s)", flush=True)
    print(f"{runs} runs of {len(chosen) * len(extremes)} chosen", flush=True)


if __name__ == "__main__":
    sys.exit(main())
