#!/usr/bin/env python3
"""What each screen of the five games costs as a player meets it: the real
program (an optimised build) on the X server named by DISPLAY, brought to
each of its gallery screens by the gallery's own walk (tools/gallery), then
left standing there for a few seconds while it is measured.

    games_bench.py BUILD [--benchmark_filter=REGEX] [--seconds S] [--json FILE]
                         [--screen WIDTHxHEIGHT]

--screen measures on an X server of its own of that size (testing/
own-x-server.sh); without it, on the one DISPLAY names. A game that starts
full screen then fills the whole screen, its picture scaled up: --screen
1280x1024 measures what a player with such a screen pays.

--benchmark_filter, as for the Google Benchmark programs, keeps the screens
whose "GAME/SCREEN" name it finds (nookery6/12-first-round); other options of
those programs are taken and left unused, so that scripts/bench.sh passes
the same arguments to every benchmark.

Per screen: frames shown a second; the process's CPU time per frame (all its
threads, the software rasteriser's included), median and 99th percentile;
the process's CPU load in the window (share of one core); the pixels the
game's draws covered per frame against the pixels of its picture (overdraw,
median); the share of its picture a frame drew anew ("drawn", median: below
one where the game draws only what changed); resident memory now and at its peak (VmRSS, VmHWM), and of it now
the anonymous part (RssAnon: the heap, pictures and the driver's textures,
which a software rasteriser keeps in process memory) and the part mapped
from files (RssFile: the libraries' pages in use). A screen that
waits for the player is measured for --seconds; one that goes on by itself
(a title, a loading screen) over the time the walk saw it stand, shown in
the column "s". Per start of a
game: the time to its first frame and to the first screen that takes input
(the screen before the walk's first click or key, seen within a tenth of a
second).

The per-frame figures come from the frame log the games write when
QM_FRAME_LOG names a file (platform/system/FrameReport.h): a line a frame
with the clock, the process's CPU time and the pixels drawn. A game that
draws only when something changes (Larder) may show few frames on a still
screen: its load still shows what standing there costs."""

import argparse
import importlib
import json
import math
import os
import re
import statistics
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "gallery"))

import gallery  # noqa: E402  (the gallery's folder is on the path only now)

GAMES = ["nookery6", "nookery5", "larder4", "larder2", "larder"]
TICKS = os.sysconf("SC_CLK_TCK")


def process_cpu_seconds(pid):
    """User and system time of every thread of the process so far."""
    fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def memory_kb(pid):
    found = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        key, _, value = line.partition(":")
        if key in ("VmRSS", "VmHWM", "RssAnon", "RssFile"):
            found[key] = int(value.split()[0])
    return found


def raster_threads(pid):
    """The threads of Mesa's software rasteriser in the process."""
    count = 0
    try:
        tasks = list(Path(f"/proc/{pid}/task").iterdir())
    except OSError:  # the program ended
        return None
    for task in tasks:
        try:
            count += (task / "comm").read_text().startswith("llvmpipe")
        except OSError:  # the thread ended meanwhile
            pass
    return count


def read_frames(path):
    """The frame log's whole lines, as tuples of numbers."""
    with open(path, "rb") as log:
        data = log.read()
    whole = data[:data.rfind(b"\n") + 1]
    return [tuple(float(v) for v in line.split()) for line in whole.splitlines() if line.strip()]


def percentile(values, share):
    """The nearest-rank percentile."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


class Measure(gallery.Walk):
    """The gallery's walk, measuring each screen where the gallery would
    save its shot."""

    def __init__(self, game, table, out, seconds, chosen):
        super().__init__(game, table, None, out, None)
        self.seconds = seconds
        self.chosen = chosen
        self.frames_path = None
        self.started = None
        self.process = None
        self.ready = {}  # step name: when its screen was first seen
        self.rows = []
        self.starts = []
        self.run_number = 0
        self.steps = []

    # The walk's program is started just before it waits for the window.
    def wait_window(self, timeout, process):
        self.started = time.monotonic()
        self.process = process
        self.ready = {}
        super().wait_window(timeout, process)

    def wait_look(self, look, timeout, whole=False):
        picture = super().wait_look(look, timeout, whole)
        self.ready.setdefault(self.step, time.monotonic())
        return picture

    def wait_change(self, reference, share, timeout):
        picture = super().wait_change(reference, share, timeout)
        self.ready.setdefault(self.step, time.monotonic())
        return picture

    def save(self, name, picture):
        if not self.chosen(f"{self.game}/{name}"):
            return
        pid = self.process.pid
        shot = time.monotonic()
        at = next(i for i, step in enumerate(self.steps) if step.name == name)
        # A screen that goes on by itself (a title, a loading screen) is
        # measured over the time it stood: from when the walk saw it until
        # now. One that waits for the player is left standing a while.
        waits = at + 1 == len(self.steps) or bool(self.steps[at + 1].actions)
        if waits:
            cpu_before = process_cpu_seconds(pid)
            time.sleep(self.seconds)
            begin, end = shot, time.monotonic()
            load = (process_cpu_seconds(pid) - cpu_before) / (end - begin)
        else:
            begin, end = self.ready.get(name, shot - self.steps[at].still), shot
        frames = [f for f in read_frames(self.frames_path) if begin <= f[1] / 1e6 <= end]
        if not waits:
            load = ((frames[-1][2] - frames[0][2]) / (frames[-1][1] - frames[0][1])
                    if len(frames) > 1 and frames[-1][1] > frames[0][1] else None)
        memory = memory_kb(pid)
        per_frame = [(b[2] - a[2]) / 1000.0 for a, b in zip(frames, frames[1:])]
        overdraw = [f[3] / f[4] for f in frames if f[4] > 0]
        drawn = [f[5] / f[4] for f in frames if len(f) > 5 and f[4] > 0]
        self.rows.append({
            "game": self.game,
            "screen": name,
            "seconds": end - begin,
            "frames_per_s": len(frames) / (end - begin),
            "cpu_ms_median": statistics.median(per_frame) if per_frame else None,
            "cpu_ms_p99": percentile(per_frame, 0.99) if per_frame else None,
            "load": load,
            "overdraw": statistics.median(overdraw) if overdraw else None,
            "drawn": statistics.median(drawn) if drawn else None,
            "rss_mb": memory.get("VmRSS", 0) / 1024.0,
            "hwm_mb": memory.get("VmHWM", 0) / 1024.0,
            "anon_mb": memory.get("RssAnon", 0) / 1024.0,
            "file_mb": memory.get("RssFile", 0) / 1024.0,
            "window": "{2}x{3}".format(*self.window.rect),
        })
        print(format_row(self.rows[-1]), flush=True)

    def run(self, steps):
        self.steps = steps
        super().run(steps)
        first = read_frames(self.frames_path)
        acting = next((i for i, step in enumerate(steps) if step.actions), None)
        input_screen = steps[acting - 1].name if acting else None
        self.starts.append({
            "game": self.game,
            "run": self.run_number,
            "first_frame_s": first[0][1] / 1e6 - self.started if first else None,
            "input_screen": input_screen,
            "input_s": self.ready[input_screen] - self.started if input_screen in self.ready else None,
            "raster_threads": raster_threads(self.process.pid),
        })


def shown(value, form):
    return "-" if value is None else form.format(value)


HEADER = (f"{'game':9} {'screen':22} {'s':>4} {'frames/s':>8} {'cpu ms/frame':>12} {'p99':>6} {'load':>5} "
          f"{'overdraw':>8} {'drawn':>5} {'VmRSS MB':>8} {'VmHWM MB':>8} {'anon MB':>7} {'file MB':>7}")


def format_row(row):
    return (f"{row['game']:9} {row['screen']:22} {row['seconds']:4.1f} {row['frames_per_s']:8.1f} {shown(row['cpu_ms_median'], '{:.2f}'):>12} "
            f"{shown(row['cpu_ms_p99'], '{:.2f}'):>6} {shown(row['load'], '{:.2f}'):>5} {shown(row['overdraw'], '{:.2f}'):>8} {shown(row['drawn'], '{:.2f}'):>5} "
            f"{row['rss_mb']:8.1f} {row['hwm_mb']:8.1f} {row['anon_mb']:7.1f} {row['file_mb']:7.1f}")


def bench(game, program, seconds, chosen, temp):
    table = importlib.import_module(f"walks.{game}")
    out = Path(temp) / game
    out.mkdir()
    walk = Measure(game, table, out, seconds, chosen)
    ok = True
    for number, run in enumerate(table.RUNS, 1):
        run.number = number
        if not any(chosen(f"{game}/{step.name}") for step in run.steps if step.shot):
            continue
        walk.run_number = number
        walk.frames_path = out / f"frames{number}.log"
        os.environ["QM_FRAME_LOG"] = str(walk.frames_path)
        if not gallery.play(None, walk, run, program, out):
            ok = False
    return walk, ok


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="the build folder holding games/GAME/GAME")
    parser.add_argument("--benchmark_filter", default="", help="a regular expression of GAME/SCREEN")
    parser.add_argument("--seconds", type=float, default=3.0, help="the measure on each screen")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--screen", help="WIDTHxHEIGHT of an X server of its own to measure on")
    args, _ = parser.parse_known_args()
    if args.screen and not re.fullmatch(r"[0-9]+x[0-9]+", args.screen):
        parser.error(f"--screen takes WIDTHxHEIGHT, not {args.screen}")
    if args.screen and os.environ.get("QM_X_SCREEN") != f"{args.screen}x24":
        # Once more, on a server of that size (which sets QM_X_SCREEN).
        os.environ["QM_X_SCREEN"] = f"{args.screen}x24"
        server = str(ROOT / "testing" / "own-x-server.sh")
        os.execv(server, [server, sys.executable, str(Path(__file__).resolve()), *sys.argv[1:]])
    pattern = re.compile(args.benchmark_filter)
    chosen = lambda name: bool(pattern.search(name))  # noqa: E731

    print(f"LP_NUM_THREADS={os.environ.get('LP_NUM_THREADS', '(unset: the Nookery games ask for one)')}, "
          f"CPUs allowed: {len(os.sched_getaffinity(0))}, {args.seconds:g} s a screen, "
          f"X screen {os.environ.get('QM_X_SCREEN', '(as DISPLAY has it)')}")
    print(HEADER, flush=True)
    rows, starts, status = [], [], 0
    with tempfile.TemporaryDirectory(prefix="games-bench-") as temp:
        for game in GAMES:
            program = (Path(args.build) / "games" / game / game).resolve()
            walk, ok = bench(game, program, args.seconds, chosen, temp)
            rows += walk.rows
            starts += walk.starts
            if not ok:
                status = 1
    print()
    print(f"{'game':9} {'run':>3} {'first frame s':>13} {'input s':>8} {'rasteriser threads':>18}  input screen")
    for game in GAMES:
        for start in (s for s in starts if s["game"] == game):
            print(f"{game:9} {start['run']:3} {shown(start['first_frame_s'], '{:.2f}'):>13} "
                  f"{shown(start['input_s'], '{:.2f}'):>8} {shown(start['raster_threads'], '{}'):>18}  {start['input_screen'] or '-'}")
    if args.json:
        Path(args.json).write_text(json.dumps({"screens": rows, "starts": starts}, indent=1) + "\n")
    return status


if __name__ == "__main__":
    sys.exit(main())
