"""Nookery6 from a fresh home: the start, the menu and its dialogs, the
opening message, the travel map, the first round and its menu, then the
blitz screens. A second start brings a saved player who has played the
first trip's rounds: the credits from the extras, then the trip's bonus
round."""

import shutil
from dataclasses import replace
from pathlib import Path

from steps import Run, Step, click, desktop_steps, key, type_text

GAME_SIZE = (800, 600)

CREAM = (244, 232, 208)
# A dialog's header band near its left end: there only once the dialog has
# grown to its full size, and a colour no drifting cloud has (a white cloud
# passes for the cream of a panel).
HEADER = (70, 86, (128, 96, 64))
# The menu's clouds drift over everything: screens over the menu wait for a
# picture still but for them, and compare with their golden more loosely.
CLOUDS = dict(noise=0.3, tolerance=0.35)
# The menu's buttons slide in: it is ready once Play and Quit are in place.
MENU_READY = [(180, 400, (64, 112, 176)), (765, 420, (144, 80, 80))]

STEPS = [
    # The title card and the splash after it stand for about a second
    # each: each is taken as soon as it shows.
    Step("01-title", look=[(100, 500, (47, 80, 111)), (400, 300, (233, 192, 112))], still=0, black=1.0),
    Step("02-splash", look=[(550, 350, (240, 232, 208)), (400, 100, (0, 0, 0))], change=0, still=0, black=1.0),
    # The plane flies along the line while the data loads, until the menu
    # comes: taken at once, when the partner's card shows in full.
    Step("03-loading", look=[(100, 500, (46, 74, 49)), (470, 120, (240, 232, 208))], still=0),
    Step("04-name-entry", look=[(400, 380, CREAM), (130, 135, (128, 96, 64))], **CLOUDS),
    # A name as long as the name entry takes: the greeting keeps it inside
    # the screen.
    Step("05-main-menu", [type_text("Alexandra Montgomery"), key("Return")], look=MENU_READY, **CLOUDS),
    Step("06-settings", [click(700, 215)], look=[(400, 430, CREAM), HEADER], **CLOUDS),
    Step("settings cancelled", [click(528, 494)], look=MENU_READY, **CLOUDS),
    Step("07-help", [click(700, 269)], look=[(400, 350, CREAM), HEADER], **CLOUDS),
    Step("help closed", [click(400, 505)], look=MENU_READY, **CLOUDS),
    # Ready once the slide has brought its Main menu button to its place: a
    # program held up mid-slide on a busy machine shows a picture that stands
    # still for a while, and a click during the slide is not taken.
    Step("08-trophy-room", [click(700, 322)], look=[(400, 450, (59, 42, 32)), (760, 570, (96, 128, 176))], still=1.0),
    Step("back to the menu from the trophies", [click(710, 578)], look=MENU_READY, **CLOUDS),
    # The message's lines come one by one, each too small a change to tell
    # from the clouds' drift: the shot waits for a stroke of the last line.
    Step("09-opening-message", [click(255, 404)], look=[(402, 356, (48, 32, 16))], **CLOUDS),
    # Ready once its Play button is in.
    Step("10-travel-map", [click(400, 537)], look=[(150, 350, (117, 78, 54)), (350, 580, (58, 138, 58))], noise=0.02, still=1.0),
    Step("11-round-tutorial", [click(400, 585)], look=[(400, 350, CREAM)], noise=0.02),
    Step("12-first-round", [click(400, 440)], look=[(400, 570, (255, 255, 255))], noise=0.02),
    Step("13-round-menu", [click(30, 3)], look=[(400, 450, CREAM)], noise=0.02),
]
STEPS += [
    Step("14-leave-round", [click(400, 365)], noise=0.02),
    Step("back to the menu from the round", [click(281, 382)], look=MENU_READY, **CLOUDS),
    # The screen comes in growing from the middle: ready once the dialog
    # reaches its full size.
    Step("15-blitz-help", [click(435, 404)], look=[(400, 350, CREAM), (130, 200, CREAM)], noise=0.02),
    Step("16-blitz-menu", [click(400, 440)], look=[(400, 560, (96, 128, 176))], noise=0.02),
    # The screen slides in: ready once its Local tab stands in place.
    Step("17-best-times", [click(400, 568)], look=[(400, 300, (40, 40, 52)), (494, 103, (240, 192, 96)),
                                                   (548, 103, (240, 192, 96))], noise=0.05, still=1.0, tolerance=0.08),
]


def saved_player(home):
    """Ann, her first trip's rounds all won and its bonus round due: the
    game's own save of that profile."""
    shutil.copytree(Path(__file__).parent.parent / "homes" / "nookery6",
                    home / ".local" / "share" / "Quillmarch" / "Games" / "Nookery6")


SAVED_PLAYER_STEPS = [
    Step("the menu of a saved player", look=MENU_READY, timeout=60, **CLOUDS),
    Step("18-extras", [click(700, 370)], shows=["Thank you for travelling"], look=[(400, 350, CREAM), HEADER],
         **CLOUDS),
    Step("19-credits", [click(250, 375)], shows=["Thank you for playing!"], look=[HEADER], **CLOUDS),
    # Back on the extras, known by its Credits button where the credits
    # had their text.
    Step("credits closed", [click(400, 503)], look=[(250, 383, (96, 128, 176))], **CLOUDS),
    Step("extras closed", [click(400, 493)], look=MENU_READY, **CLOUDS),
    # The trip's bonus round opens with its box over the drawer.
    Step("20-bonus-round", [click(255, 404)], shows=["Picking: put the items"], look=[(400, 300, CREAM)],
         timeout=60, still=1.0, noise=0.05),
    # Play closes the box: the drawer's frame shows where the box and its
    # button were. The junk lies at random places in the drawer, so the shot
    # compares with its golden loosely.
    Step("21-bonus-drawer", [click(400, 432)], look=[(300, 445, (62, 90, 110)), (400, 445, (62, 90, 110))],
         still=1.0, noise=0.05, tolerance=0.3),
]

RUNS = [Run(STEPS), Run(SAVED_PLAYER_STEPS, prepare_home=saved_player)]

# The menu's scenery strips scroll across the ground, below the upper two
# fifths of the picture: by a desktop shot, taken after a walk whose length
# depends on the machine's speed (the name entry alone takes 5 to 25 s),
# they may have scrolled to any place, and the ground then differs from its
# golden wherever its tiles do.
DESKTOP_MENU = dict(noise=0.3, tolerance=0.65)

# A player's desktop: the settings' full-screen switch, then OK.
DESKTOP = [Run([STEPS[3], replace(STEPS[4], **DESKTOP_MENU)] + desktop_steps([click(700, 215)], [click(158, 168), click(270, 482)], [],
                                          dict(look=[(400, 430, CREAM), HEADER], **CLOUDS),
                                          dict(look=MENU_READY, **DESKTOP_MENU)),
               terminate=True)]
