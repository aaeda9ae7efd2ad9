"""Nookery5 from a fresh home: the front end, the opening pictures, the
attic with its first container opened, the first round and its menu. Then
from saved players far into the story: one whose last container's bonus
game is due, one who has finished the story."""

import shutil
from pathlib import Path

from steps import Run, Step, click, key, type_text

GAME_SIZE = (800, 600)

# The main menu by its Play button, the blitz menu by its Main menu button.
MAIN_MENU = [(730, 455, (88, 120, 160))]
BLITZ_MENU = [(250, 560, (88, 120, 160))]

STEPS = [
    Step("01-splash", look=[(343, 325, (240, 176, 64))], noise=0.05, still=0.4, black=1.0),
    # The title card between the splash and the loading screen.
    Step("02-title", change=0.2, noise=0.02, black=1.0),
    # The bar fills as the sections load.
    Step("03-loading", look=[(400, 560, (29, 50, 65))], noise=0.03, still=0.3, tolerance=0.1),
    Step("04-name-entry", look=[(250, 400, (244, 232, 208))], noise=0.005),
    Step("05-main-menu", [type_text("Ann"), key("Return")]),
    Step("06-settings", [click(170, 382)]),
    Step("settings cancelled", [click(528, 495)], look=MAIN_MENU),
    Step("07-help", [click(170, 322)]),
    Step("help closed", [click(400, 505)], look=MAIN_MENU),
    Step("08-trophy-room", [click(410, 322)], look=[(400, 300, (42, 32, 48))]),
    Step("back to the menu from the trophies", [click(670, 570)], look=MAIN_MENU),
    Step("09-blitz-help", [click(410, 382)]),
    Step("10-blitz-menu", [click(400, 477)], look=BLITZ_MENU),
    Step("11-best-times", [click(660, 556)]),
    Step("back to the blitz menu", [click(105, 556)], look=BLITZ_MENU),
    Step("back to the menu from blitz", [click(170, 557)], look=MAIN_MENU),
    Step("12-story", [click(630, 442)]),
    Step("second picture", [click(740, 540)]),
    Step("third picture", [click(740, 540)]),
    Step("13-attic-tutorial", [click(740, 540)], noise=0.02),
    Step("tutorial read", [click(400, 477)]),
    # The keepsakes fly in before their tutorial opens.
    Step("14-first-container", [click(52, 160)], look=[(200, 345, (244, 232, 208))], noise=0.02),
    Step("15-attic", [click(400, 477)], noise=0.01),
    Step("16-round-title", [click(560, 568)], look=[(400, 80, (240, 220, 80))], black=1.0),
    Step("17-round-tutorial", [click(400, 560)], noise=0.01),
    Step("18-first-round", [click(400, 477)], noise=0.01),
    Step("19-round-menu", [click(640, 8)], noise=0.01),
    Step("20-leave-round", [click(400, 408)], noise=0.01),
    Step("21-attic-again", [click(518, 387)], noise=0.01),
]

# Saved homes: the players list of one player, written by the game. "Bea"
# has won every round with 12 customers, opened the fifteen containers and
# won the first fourteen bonus games; "Cy" has won the fifteenth as well,
# so the story is over. Every tutorial has been seen.
HOMES = Path(__file__).resolve().parent.parent / "homes" / "nookery5"


def saved_home(name):
    return lambda home: shutil.copytree(HOMES / name, home, dirs_exist_ok=True)


# The start of a later run, up to the main menu of the saved player.
START = [
    Step("splash again", look=[(343, 325, (240, 176, 64))], noise=0.05, still=0.4),
    Step("loading again", look=[(400, 560, (29, 50, 65))], change=0, noise=0.03, still=0.3),
    Step("main menu of the saved player", look=MAIN_MENU, change=0),
]

BONUS_DUE = START + [
    Step("22-attic-bonus-due", [click(630, 442)], still=1.0, noise=0.01),
    # The bonus game's title card, known by its slider's knob.
    Step("23-bonus-title", [click(560, 552)], look=[(400, 400, (224, 192, 128))], black=1.0),
]

FINISHED = START + [
    Step("24-story-end", [click(630, 442)], still=1.0, noise=0.01),
]

RUNS = [Run(STEPS), Run(BONUS_DUE, prepare_home=saved_home("bonus-due")),
        Run(FINISHED, prepare_home=saved_home("finished"))]
