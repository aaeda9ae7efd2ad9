"""Larder4 from a fresh home: the loading screen, the name prompt, the menu and its pages, the
story, the road map and the first shop day, paused, then its hint tip. Then from a profile far
into the game: the end of the road, the blitz menu and its best times, and
the road's bonus round."""

import shutil
from pathlib import Path

from steps import Run, Step, blur, click, desktop_steps, focus, key, pause, type_text

GAME_SIZE = (800, 600)

# The menu's Start button, lit once the loading is done (left of its
# centred label).
MENU_READY = [(330, 250, (58, 110, 166))]
# The road map, ready once its Play button lights up.
ROAD_READY = [(400, 300, (185, 217, 169)), (740, 565, (58, 110, 166))]
# The options over the dimmed menu, at the new window size: a corner the
# panel leaves dim (a picture the window kept from full screen shows the
# panel there, larger).
OPTIONS_READY = [(760, 560, (116, 108, 92))]
# The first customer's bubble in the shop day, left of its request: the
# request's words vary and may cover any point further in.
BUBBLE = (25, 560, (255, 255, 249))

STEPS = [
    # The loading screen, the logo over the progress bar, stands for the
    # second or two the data takes to load (1.4 s in the optimised build,
    # 2.4 s in the sanitized one here): a short still, the bar let grow.
    Step("00-loading", look=[(250, 200, (48, 48, 40)), (50, 50, (80, 80, 76))], still=0.3, noise=0.02),
    Step("01-name-entry", look=[(240, 250, (237, 230, 207))], noise=0.005),
    Step("02-main-menu", [type_text("Ann"), pause(0.3), key("Return")], look=MENU_READY),
    Step("03-options", [click(400, 385)], shows=["Options"]),
    Step("options closed", [click(400, 450)], look=MENU_READY),
    Step("04-help", [click(400, 430)], shows=["Instructions"]),
    Step("help closed", [click(400, 485)], look=MENU_READY),
    Step("05-trophy-room", [click(400, 340)], look=[(160, 130, (80, 80, 80))]),
    Step("back to the menu from the trophies", [click(400, 560)], look=MENU_READY),
    Step("06-blitz-menu", [click(400, 295)], look=[(400, 200, (201, 217, 233))]),
    Step("back to the menu from blitz", [click(400, 560)], look=MENU_READY),
    Step("07-story", [click(400, 250)], look=[(400, 100, (80, 64, 96))]),
    Step("second story page", [click(700, 560)], look=[(400, 100, (112, 64, 96))]),
    Step("third story page", [click(700, 560)], look=[(400, 100, (145, 64, 96))]),
    Step("08-road-map", [click(700, 560)], look=ROAD_READY, noise=0.01),
    Step("09-shop-help", [click(300, 140)], look=[(200, 450, (238, 231, 207))], noise=0.01),
    Step("10-shop-day", [click(330, 428)], look=[BUBBLE], noise=0.01),
    # Losing the focus, the game leaves full screen for its 800 x 600
    # window and shows the shop dimmed under "Paused".
    Step("11-paused", [blur()], look=[(60, 100, (107, 102, 92))], noise=0.01),
    # Back in the window, a click takes the pause away. The first shop's
    # "More hints" opens the hint tip while the tip has not been seen: the
    # level stands until the hint the tip names is clicked, so the tip shows
    # that hint's picture.
    Step("shop day resumed", [focus(), click(400, 300)], look=[BUBBLE], noise=0.01),
    Step("12-hint-tip", [click(315, 41)], look=[(484, 168, (48, 160, 240))], noise=0.01),
]

# Zoe has won every position of the road but has not yet seen the end, has
# finished every shop's five visits and has blitz times in four shops: a
# profile written by the game's own record and profile store.
PROFILE = Path(__file__).resolve().parent.parent / "homes" / "larder4" / "registry.txt"


def far_on(home):
    settings = home / ".config" / "quillmarch"
    settings.mkdir(parents=True)
    shutil.copyfile(PROFILE, settings / "registry.txt")


BLITZ = [(400, 200, (201, 217, 233))]

FAR_ON = [
    Step("13-menu-far-on", look=MENU_READY, noise=0.01),
    # The story line fades in over ten seconds: ready once a stroke of one
    # of its letters is dark.
    Step("14-game-complete", [click(400, 250)], look=[(200, 250, (248, 240, 216)), (380, 270, (68, 46, 26))],
         noise=0.01),
    Step("15-end-congratulations", [click(400, 380)], shows=["HintsDlg"], noise=0.01),
    Step("end congratulations closed", [click(400, 430)], look=MENU_READY, noise=0.01),
    Step("16-blitz-far-on", [click(400, 295)], look=BLITZ),
    Step("best times", [click(620, 560)], shows=["BlitzTimes"], noise=0.02),
    # Shop 2's list, with Zoe's two times.
    Step("17-best-times", [click(150, 107)], noise=0.02),
    Step("back to the blitz menu", [click(400, 572)], look=BLITZ),
    Step("back to the menu from blitz far on", [click(400, 560)], look=MENU_READY, noise=0.01),
    Step("road far on", [click(400, 250)], look=ROAD_READY, noise=0.01),
    # The road's trailer starts the position's bonus round, a build-it
    # level: ready once its finished wagon stands there, dark.
    Step("18-bonus-game", [click(620, 500)], look=[(200, 400, (69, 45, 23))], noise=0.02),
]

RUNS = [Run(STEPS), Run(FAR_ON, prepare_home=far_on)]

# A player's desktop: the options' full-screen button, then Close.
DESKTOP = [Run(STEPS[1:3] + desktop_steps([click(400, 385)], [click(400, 398)], [click(400, 450)],
                                          dict(shows=["Options"], look=OPTIONS_READY), dict(look=MENU_READY)),
               terminate=True)]
