"""The words a game's table of steps is written in.

A step does its actions, waits for the picture to change from the one
before (unless change=0) and then to stand still, and saves it as a shot
when its name starts with two digits ("03-main-menu"). Coordinates are in
the game's own picture (800 x 600 and the like), mapped onto the window."""

from dataclasses import dataclass, field
from pathlib import Path
import time


@dataclass
class Step:
    name: str
    actions: list = field(default_factory=list)
    # The share of pixels that must change before the wait for a still
    # picture; 0 for a step that may leave the picture as it was.
    change: float = 0.01
    # Seconds the picture must stand still, and the share of pixels that may
    # move meanwhile (clouds, sparkles, a blinking cursor). 0 for a screen
    # that stands only a moment: the first picture that shows the look is
    # taken.
    still: float = 0.6
    noise: float = 0.002
    # Generous: a sanitized build on a loaded two-core machine loads a
    # game's data ten times slower than an optimised one on an idle one.
    timeout: float = 120
    # Pixels the screen is known by, each (x, y, (r, g, b)) in game
    # coordinates: the wait goes on until each is within 24 of its colour,
    # for screens that come by themselves in an order that varies.
    look: list = field(default_factory=list)
    # What the game's report of its frame must list before the picture is
    # taken: each a text's words or a button's or panel's name (a part of
    # it is enough). For screens whose pixels alone cannot tell them from
    # the one before (a dialog of the same look, a card whose last line comes
    # seconds after the rest).
    shows: list = field(default_factory=list)
    # Whole and in place: the share of the picture that may differ from the
    # golden, and the largest black area the screen may have.
    tolerance: float = 0.03
    black: float = 0.15
    # Faults the game must keep because its design fixes them (a colour or a
    # place it is made with): (words of the fault, why it stays). They are
    # printed, and do not fail the check.
    kept: list = field(default_factory=list)
    # What the game's window must be once the step's actions are done, on a
    # desktop with a window manager: "framed" (the game's size in the
    # manager's frame), "full" (the whole screen) or "iconic" (minimised,
    # nothing to see); None: whatever it is.
    window: str = None

    @property
    def shot(self):
        return self.name[:2].isdigit()


@dataclass
class Run:
    """One start of the program: its steps, and what it puts in the fresh
    home folder first (a saved profile), if anything. Shot names are unique
    across a game's runs."""
    steps: list
    prepare_home: object = None
    number: int = 0
    # The run ends with SIGTERM to the program, which must end cleanly.
    terminate: bool = False


def desktop_steps(open_settings, switch, close, settings, menu):
    """The desktop run's steps from a game's menu: full screen off from the
    game's settings, the window minimised and restored; full screen on
    again, minimised and restored; then a click that must still open the
    settings. `switch` turns full screen over (and closes the settings
    unless `close` is needed after it); `settings` and `menu` are the
    Step arguments that know those screens."""
    after_switch = settings if close else menu
    steps = []
    for state, switched, restored in (("framed", "03-windowed", "04-restored-in-a-window"),
                                       ("full", "05-full-screen", "06-restored-full-screen")):
        steps += [Step(f"settings before going {state}", open_settings, **settings),
                  Step(switched, switch, window=state, **after_switch)]
        if close:
            steps.append(Step(f"settings closed, {state}", close, **menu))
        # A player's restore comes a moment after the minimise, once the
        # game has stepped aside.
        steps += [Step(f"minimised, {state}", [minimise()], window="iconic"),
                  Step(restored, [pause(1.5), restore()], window=state, change=0, **menu)]
    steps.append(Step("07-settings-after-restore", open_settings, **settings))
    return steps


def click(x, y):
    return lambda window: window.click(x, y)


def move(x, y):
    return lambda window: window.move(x, y)


def key(name):
    return lambda window: window.key(name)


def type_text(text):
    return lambda window: window.type(text)


def blur():
    return lambda window: window.blur()


def focus():
    return lambda window: window.focus()


def minimise():
    """The window manager is asked to minimise the window, as its button does."""
    return lambda window: window.minimise()


def restore():
    """The window is brought back, as a click on it in a task bar does."""
    return lambda window: window.restore()


def pause(seconds):
    """A short pause between actions where a game reads input frame by frame
    (a press it must see before the release); never a wait for a screen."""
    return lambda window: time.sleep(seconds)


def saved_profile(home, game_key, name, record):
    """Puts into a fresh home folder the settings of a game whose player
    `name` was chosen last and has `record` (bytes) stored as the player's
    progress, as the older games keep them: under the registry key
    Software\\Quillmarch\\<game_key>, the record in 4096-byte parts."""
    key = "Software\\Quillmarch\\" + game_key
    parts = "".join(f'"{number}" binary {record[offset:offset + 4096].hex()}\n'
                    for number, offset in enumerate(range(0, len(record), 4096)))
    folder = Path(home) / ".config" / "quillmarch"
    folder.mkdir(parents=True)
    (folder / "registry.txt").write_text(
        "QMREG 2\n"
        "key Software\n"
        "key Software\\Quillmarch\n"
        f"key {key}\n"
        f'"MRUHSNAME" string "{name}"\n'
        f"key {key}\\{name}\n"
        f"key {key}\\{name}\\userdata\n"
        + parts + "end\n")
