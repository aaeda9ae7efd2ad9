#!/usr/bin/env python3
"""Walks one game's real program through its main screens on the X server
named by DISPLAY, with a fresh home folder, and saves each screen as the
window shows it: OUT/GAME/NN-screen.png (and NN-screen.json, the game's own
report of the frame, when the game writes one).

    gallery.py GAME PROGRAM OUT [--check] [--desktop]

A game's walk is one or more runs (tools/gallery/walks/GAME.py, RUNS): each
starts the program anew, the first from an empty home folder, a later one
from a saved profile its run puts there, for screens only a player far into
the game reaches.

--desktop plays a player's desktop instead: a window manager (openbox) runs
on the X server, and the game's DESKTOP runs turn full screen off and on
from the game's own settings, minimise and restore the window and check that
a click still works after it; after each step the program must be alive and
its window in the state the step names. A run that says so then ends the
program with SIGTERM, which it must answer by ending cleanly. Goldens are
under tools/gallery/golden/desktop-WIDTHxHEIGHT/GAME, for the X screen's
size.

--check compares every shot with its golden under tools/gallery/golden/GAME
(QM_UPDATE_GOLDEN=1 writes them anew), checks that it is whole and in place
and, where the game wrote its report, runs check_shot on it; a sanitizer's
report in the program's output fails too. Any fault is printed with the game
and the screen, and the exit status is 1. A step that times out names itself
and stops the walk."""

import argparse
import contextlib
import importlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from PIL import Image

import check_shot
import pictures
from xscreen import GameWindow

HERE = Path(__file__).resolve().parent


class StepFailed(Exception):
    pass


def near(colour, expected):
    """Whether a pixel's colour (None: no pixel there) is within 24 of the
    expected one in every channel."""
    return colour is not None and all(abs(a - b) <= 24 for a, b in zip(colour, expected))


class Walk:
    """Runs a game's table of steps against its window."""

    def __init__(self, game, table, window, out, report):
        self.game = game
        self.table = table
        self.window = window
        self.out = out
        self.report = report
        self.shots = []  # (name, image, view)
        self.unwritten = []  # (name, image)
        self.times = []  # (step name, seconds it took)
        self.step = "start"
        self.process = None

    def fail(self, what, picture=None):
        if picture is not None:
            picture.save(self.out / f"{self.step}.failed.png")
        raise StepFailed(f"{self.game}: step \"{self.step}\": {what}")

    # -- waiting ---------------------------------------------------------------

    def wait_window(self, timeout, process):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if process.poll() is not None:
                self.fail(f"the program ended (status {process.returncode}) before it showed a window")
            if self.window.find():
                return
            time.sleep(0.1)
        self.fail(f"no window after {timeout} s")

    def wait_change(self, reference, share, timeout):
        """Until the picture differs from the reference in at least this
        share of its pixels."""
        end = time.monotonic() + timeout
        picture = self.window.grab()
        while pictures.motion(picture, reference) < share:
            if time.monotonic() > end:
                self.fail(f"the picture did not change within {timeout} s", picture)
            time.sleep(0.1)
            picture = self.window.grab()
        return picture

    def wait_look(self, look, timeout, whole=False):
        """Until the window shows each probe's colour at its place. Only the
        probes' pixels are read, so a screen that stands for a moment is
        seen in time; `whole`: the whole picture is read each time, and the
        first that shows them all is returned."""
        end = time.monotonic() + timeout
        while True:
            picture = self.window.grab() if whole else None
            read = (lambda x, y: self.window.colour_in(picture, x, y)) if whole else self.window.colour_at
            wrong = [probe for probe in look if not near(read(probe[0], probe[1]), probe[2])]
            if not wrong:
                return picture
            if time.monotonic() > end:
                x, y, colour = wrong[0]
                self.fail(f"no colour {colour} at ({x}, {y}) within {timeout} s", picture or self.window.grab())
            time.sleep(0.05)

    def wait_state(self, state, timeout):
        """Until the window is in the state (xscreen.GameWindow.state)."""
        end = time.monotonic() + timeout
        while True:
            self.check_alive()
            now = self.window.state()
            if now == state:
                return
            if time.monotonic() > end:
                self.fail(f"the window is {now or 'gone'}, not {state}, after {timeout} s", self.window.grab())
            time.sleep(0.1)

    def check_alive(self):
        if self.process and self.process.poll() is not None:
            self.fail(f"the program ended (status {self.process.returncode})")

    def wait_report(self, shows, timeout):
        """Until the game's latest report of its frame lists each of the
        words (in a text, or in a button's or panel's name)."""
        end = time.monotonic() + timeout
        while True:
            listed = self.window.reported_words()
            missing = [words for words in shows if not any(words in item for item in listed)]
            if not missing:
                return
            if time.monotonic() > end:
                self.fail(f"the game's report did not list \"{missing[0]}\" within {timeout} s", self.window.grab())
            time.sleep(0.1)

    def wait_still(self, still, noise, timeout):
        """Until the picture stays the same (up to the share `noise` of its
        pixels, for animated parts) for `still` seconds."""
        end = time.monotonic() + timeout
        last = self.window.grab()
        since = time.monotonic()
        while True:
            time.sleep(0.1)
            picture = self.window.grab()
            now = time.monotonic()
            if pictures.motion(picture, last) > noise:
                since = now
                last = picture
            elif now - since >= still:
                return picture
            if now > end:
                self.fail(f"the picture did not stand still for {still} s within {timeout} s", picture)

    # -- steps -----------------------------------------------------------------------

    def run(self, steps):
        before = self.window.grab()
        for step in steps:
            self.step = step.name
            begun = time.monotonic()
            for action in step.actions:
                action(self.window)
            if step.window:
                self.wait_state(step.window, step.timeout)
            if step.window == "iconic":
                self.times.append((step.name, time.monotonic() - begun))
                continue
            if step.change:
                self.wait_change(before, step.change, step.timeout)
            if step.shows:
                self.wait_report(step.shows, step.timeout)
            if step.still:
                if step.look:
                    self.wait_look(step.look, step.timeout)
                picture = self.wait_still(step.still, step.noise, step.timeout)
            else:
                self.wait_look(step.look, step.timeout)
                picture = self.wait_look(step.look, step.timeout, whole=True)
            self.check_alive()
            if step.shot:
                self.save(step.name, picture)
            before = picture
            self.times.append((step.name, time.monotonic() - begun))

    def save(self, name, picture):
        """Keeps the shot; its file is written once the program has ended
        (write_shots), as writing it takes longer than some screens stand."""
        if self.report and self.report.exists():
            shutil.copyfile(self.report, self.out / f"{name}.json")
        self.shots.append((name, picture, self.window.view()))
        self.unwritten.append((name, picture))

    def write_shots(self):
        for name, picture in self.unwritten:
            picture.save(self.out / f"{name}.png", optimize=True)
        self.unwritten = []


def check(game, walk, steps, golden_dir):
    """The faults of the walk's shots, one line each: whole and in place,
    and what the shot checker finds against the game's report."""
    faults = []
    update = bool(os.environ.get("QM_UPDATE_GOLDEN"))
    tolerances = {step.name: step for step in steps}
    for name, shot, view in walk.shots:
        step = tolerances[name]
        golden_path = golden_dir / f"{name}.png"
        golden = None
        if update:
            golden_dir.mkdir(parents=True, exist_ok=True)
            pictures.small(shot, view).save(golden_path, optimize=True)
        elif golden_path.exists():
            golden = Image.open(golden_path).convert("RGB")
        else:
            faults.append(f"{game} {name}: no golden {golden_path} (QM_UPDATE_GOLDEN=1 writes it)")
        for fault in pictures.whole_and_in_place(shot, view, golden, step.tolerance, step.black):
            faults.append(f"{game} {name}: {fault}")
        report = walk.out / f"{name}.json"
        if report.exists():
            try:
                found = check_shot.check(str(walk.out / f"{name}.png"), str(report))
            except (OSError, ValueError, KeyError, TypeError, IndexError) as error:
                found = [f"cannot check against its report: {error}"]
            for fault in found:
                why = next((why for words, why in step.kept if words in fault), None)
                if why:
                    print(f"{game} {name}: kept: {fault} ({why})", file=sys.stderr)
                else:
                    faults.append(f"{game} {name}: {fault}")
    return faults


def sanitizer_reports(game, log):
    """The first line of each report a sanitizer wrote into the program's
    output (the test build's programs carry them)."""
    lines = log.read_text(errors="replace").splitlines()
    return [f"{game}: {line.strip()} (see {log})" for line in lines
            if "ERROR: AddressSanitizer" in line or ": runtime error:" in line]


def fresh_environment(home):
    env = {key: value for key, value in os.environ.items() if not key.startswith("XDG_")}
    env["HOME"] = str(home)
    # The driver's own memory settings (scripts/gallery.sh) are not the game's.
    env.pop("GLIBC_TUNABLES", None)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    # The walk ends a game in the middle of a screen; what the display
    # libraries keep at that exit is no leak of the game's, and the play
    # walks check the games' own ends. Other sanitizer reports still count.
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] += ":detect_leaks=0"
    return env


def play(args, walk, run, program, temp):
    """One start of the program with a fresh home folder (prepared by the
    run when it brings a saved profile), walked through the run's steps.
    Returns whether every step came."""
    home = Path(temp) / f"home{run.number}"
    home.mkdir()
    if run.prepare_home:
        run.prepare_home(home)
    env = fresh_environment(home)
    report = Path(temp) / f"report{run.number}.json"
    env["QM_GALLERY_REPORT"] = str(report)
    log = open(walk.out / f"program{run.number}.log", "wb")
    process = subprocess.Popen([str(program)], cwd=program.parent, env=env,
                               stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    window = GameWindow(process.pid, walk.table.GAME_SIZE, report)
    walk.window, walk.report, walk.process = window, report, process
    try:
        walk.step = "window"
        walk.wait_window(60, process)
        walk.run(run.steps)
        if run.terminate:
            walk.step = "SIGTERM"
            terminate(walk, process)
        return True
    except StepFailed as failure:
        print(failure, file=sys.stderr)
        return False
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGTERM)
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        log.close()
        window.close()
        walk.write_shots()


def terminate(walk, process):
    """SIGTERM to the program, as a session's end sends it: it must end
    cleanly, in the time a sanitized build on a loaded machine needs."""
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(60)
    except subprocess.TimeoutExpired:
        walk.fail("the program did not end within 60 s of SIGTERM")
    if process.returncode != 0:
        walk.fail(f"the program ended with status {process.returncode} on SIGTERM")


@contextlib.contextmanager
def window_manager():
    """Openbox on the X server of DISPLAY while the block runs, ready to
    manage windows when the block begins."""
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    probe = GameWindow(0, (1, 1))
    try:
        end = time.monotonic() + 30
        while not probe.window_manager_running():
            if manager.poll() is not None or time.monotonic() > end:
                raise RuntimeError("openbox did not start on the X server")
            time.sleep(0.1)
        yield
    finally:
        probe.close()
        manager.terminate()
        manager.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("program")
    parser.add_argument("out")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--desktop", action="store_true")
    args = parser.parse_args()

    table = importlib.import_module(f"walks.{args.game}")
    out = Path(args.out) / args.game
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    program = Path(args.program).resolve()
    started = time.monotonic()
    runs = table.DESKTOP if args.desktop else table.RUNS
    walk = Walk(args.game, table, None, out, None)
    status = 0
    with tempfile.TemporaryDirectory(prefix=f"gallery-{args.game}-") as temp, \
            window_manager() if args.desktop else contextlib.nullcontext():
        for number, run in enumerate(runs, 1):
            run.number = number
            if not play(args, walk, run, program, temp):
                status = 1
    if args.check:
        steps = [step for run in runs for step in run.steps]
        goldens = HERE / "golden" / args.game
        if args.desktop:
            # A game may fill the screen with a picture of the screen's shape.
            screen = GameWindow(0, (1, 1))
            size = f"{screen.d.screen().width_in_pixels}x{screen.d.screen().height_in_pixels}"
            screen.close()
            goldens = HERE / "golden" / f"desktop-{size}" / args.game
        faults = check(args.game, walk, steps, goldens)
        for number in range(1, len(runs) + 1):
            faults += sanitizer_reports(args.game, out / f"program{number}.log")
        for fault in faults:
            print(fault, file=sys.stderr)
            status = 1

    slowest = sorted(walk.times, key=lambda entry: -entry[1])[:3]
    print(f"{args.game}: {len(walk.shots)} shots in {time.monotonic() - started:.1f} s (slowest steps: "
          + ", ".join(f"{name} {seconds:.1f} s" for name, seconds in slowest) + ")")
    return status


if __name__ == "__main__":
    sys.exit(main())
