"""Nookery5 from a fresh home: the front end, the opening pictures, the
attic with its first container opened, the first round and its menu. Then
from saved players far into the story: one whose last container's bonus
game is due, played up to its board, one who has finished the story."""

import shutil
from pathlib import Path

from steps import Run, Step, click, desktop_steps, key, type_text

GAME_SIZE = (800, 600)

# The main menu by its Play button, the blitz menu by its Main menu button
# and a box no dialog dims. A screen that fades in or out is known by a
# pixel whose colour only the finished screen has: a stalled frame halfway
# through the fade stands still too.
MAIN_MENU = [(730, 455, (88, 120, 160))]
BLITZ_MENU = [(250, 560, (88, 120, 160)), (330, 330, (92, 74, 56))]
# A dialog's panel.
CREAM = (244, 232, 208)
# The attic with no dialog over it: its title, the Play button lit, the
# room where the dialogs stand.
ATTIC_READY = [(400, 20, (208, 192, 160)), (540, 545, (60, 106, 48)), (400, 300, (58, 42, 28))]

STEPS = [
    # The splash's mark pulses for a second and a half, and the title card
    # after it stands for little more than a second: each is known by its
    # disc in full colour and taken at once. The splash's small mark on
    # black changes too few pixels to count as a change.
    Step("01-splash", look=[(343, 325, (240, 176, 64))], change=0, still=0, black=1.0),
    Step("02-title", look=[(400, 259, (233, 192, 112))], change=0, still=0, black=1.0),
    # The bar fills as the sections load, until the menu comes: taken at
    # once, when the bar's left end shows.
    Step("03-loading", look=[(210, 482, (240, 192, 96))], still=0, tolerance=0.1),
    Step("04-name-entry", look=[(250, 400, (244, 232, 208))], noise=0.005),
    Step("05-main-menu", [type_text("Ann"), key("Return")], look=MAIN_MENU),
    Step("06-settings", [click(170, 382)], shows=["Share my blitz best times online"], look=[(400, 300, CREAM)]),
    Step("settings cancelled", [click(528, 495)], look=MAIN_MENU),
    Step("07-help", [click(170, 322)], shows=["Find the things the customers ask for"], look=[(400, 300, CREAM)]),
    Step("help closed", [click(400, 505)], look=MAIN_MENU),
    Step("08-trophy-room", [click(410, 322)], look=[(400, 300, (42, 32, 48))]),
    Step("back to the menu from the trophies", [click(670, 570)], look=MAIN_MENU),
    Step("09-blitz-help", [click(410, 382)], shows=["Serve every customer of a room"], look=[(400, 300, CREAM)]),
    Step("10-blitz-menu", [click(400, 477)], look=BLITZ_MENU),
    Step("11-best-times", [click(660, 556)], shows=["Your best:"]),
    Step("back to the blitz menu", [click(105, 556)], look=BLITZ_MENU),
    Step("back to the menu from blitz", [click(170, 557)], look=MAIN_MENU),
    # The opening pictures fade in over the screen before, each known by
    # where its Continue button leads.
    Step("12-story", [click(630, 442)], shows=["Show_Opening_Vignette_2"],
         look=[(400, 300, (192, 128, 64)), (50, 50, (58, 40, 24))]),
    Step("second picture", [click(740, 540)], shows=["Show_Opening_Vignette_3"]),
    Step("third picture", [click(740, 540)], shows=["Show_Attic"]),
    # The attic loads before its first tutorial opens.
    Step("13-attic-tutorial", [click(740, 540)], shows=["Grandma left you a key"], look=[(200, 300, CREAM)], noise=0.02, timeout=60),
    Step("tutorial read", [click(400, 477)], look=[ATTIC_READY[0]]),
    # The keepsakes fly in before their tutorial opens.
    Step("14-first-container", [click(52, 160)], shows=["These are the keepsakes"], look=[(200, 345, CREAM)], noise=0.02),
    Step("15-attic", [click(400, 477)], look=ATTIC_READY, noise=0.01),
    # The card asks for a click once the round has loaded, seconds after
    # its title and story show.
    Step("16-round-title", [click(560, 568)], shows=["Click to continue"], look=[(400, 80, (240, 220, 80))],
         black=1.0, timeout=60),
    Step("17-round-tutorial", [click(400, 560)], shows=["Customers ask for things"], look=[(400, 300, CREAM)], noise=0.01),
    # The round's clock runs, its Menu button beside it.
    Step("18-first-round", [click(400, 477)], look=[(400, 580, (255, 255, 255)), (566, 20, (88, 120, 160))],
         noise=0.01),
    Step("19-round-menu", [click(575, 15)], shows=["MENUContinue"], look=[(150, 300, CREAM)], noise=0.01),
    Step("20-leave-round", [click(400, 408)], shows=["Your progress in this round will be lost."], look=[(400, 330, CREAM)],
         noise=0.01),
    Step("21-attic-again", [click(281, 387)], look=ATTIC_READY, noise=0.01),
]

# Saved homes: the players list of one player, written by the game. "Bea"
# has won every round with 12 customers, opened the fifteen containers and
# won the first fourteen bonus games; "Cy" has won the fifteenth as well,
# so the story is over. Every tutorial has been seen.
HOMES = Path(__file__).resolve().parent.parent / "homes" / "nookery5"


def saved_home(name):
    return lambda home: shutil.copytree(HOMES / name, home, dirs_exist_ok=True)


# The start of a later run: the splash and the loading screen are the
# first run's shots; the walk waits for the saved player's main menu.
START = [Step("main menu of the saved player", look=MAIN_MENU, change=0, timeout=60)]

BONUS_DUE = START + [
    # The container's keepsakes fly off to the scrapbook one by one; then
    # the bonus button and the scrapbook light up.
    Step("22-attic-bonus-due", [click(630, 442)], look=[(560, 545, (138, 90, 32)), (715, 470, (232, 216, 184))],
         noise=0.01, timeout=60),
    # The bonus game's title card, known by its slider's knob, complete
    # once it asks for a click.
    Step("23-bonus-title", [click(560, 552)], shows=["Click to continue"], look=[(400, 400, (224, 192, 128))],
         black=1.0, timeout=60),
    Step("bonus tutorial", [click(400, 300)], shows=["Click both halves"], timeout=60),
    # The board's list of things to combine slides down into its place.
    Step("24-bonus-game", [click(400, 477)], look=[(190, 435, (64, 80, 64))], noise=0.01),
]

FINISHED = START + [
    Step("25-story-end", [click(630, 442)], shows=["ClosingVignette_2"],
         look=[(400, 300, (176, 112, 80)), (50, 50, (48, 40, 48))], noise=0.01),
]

RUNS = [Run(STEPS), Run(BONUS_DUE, prepare_home=saved_home("bonus-due")),
        Run(FINISHED, prepare_home=saved_home("finished"))]

# A player's desktop: the settings' full-screen switch, then OK.
DESKTOP = [Run(STEPS[3:5] + desktop_steps([click(170, 382)], [click(158, 168), click(270, 482)], [],
                                          dict(shows=["Share my blitz best times online"], look=[(400, 300, CREAM)]),
                                          dict(look=MAIN_MENU)),
               terminate=True)]
