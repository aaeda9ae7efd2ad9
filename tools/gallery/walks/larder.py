"""Larder from a fresh home: the name prompt, the menu and its pages (options,
help, players), the blitz menu, the story, the first shop day, its menu and
the calendar."""

from steps import Run, Step, click, key, pause, type_text

GAME_SIZE = (800, 600)

STORY = (400, 100)
# The menu undimmed: no dialog over it.
MENU_READY = [(600, 200, (232, 216, 184))]

STEPS = [
    Step("01-name-entry", look=[(250, 250, (236, 228, 205))], noise=0.01),
    Step("02-main-menu", [type_text("Ann"), pause(0.3), key("Return")], look=MENU_READY, noise=0.01),
    Step("03-options", [click(400, 395)], noise=0.01),
    Step("options closed", [click(400, 449)], look=MENU_READY, noise=0.01),
    Step("04-help", [click(400, 440)], noise=0.01),
    Step("help closed", [click(400, 485)], look=MENU_READY, noise=0.01),
    Step("05-players", [click(400, 485)], noise=0.01),
    Step("players closed", [click(300, 420)], look=MENU_READY, noise=0.01),
    Step("06-blitz-help", [click(400, 350)], noise=0.01),
    Step("07-blitz-menu", [click(400, 440)], noise=0.01),
    Step("back to the menu from blitz", [click(400, 520)], look=MENU_READY, noise=0.01),
    Step("08-story", [click(400, 280)], look=[(*STORY, (80, 64, 96))]),
    Step("second story page", [click(700, 560)], look=[(*STORY, (112, 64, 96))]),
    Step("third story page", [click(700, 560)], look=[(*STORY, (144, 64, 96))]),
    Step("09-shop-help", [click(700, 560)], look=[(400, 320, (236, 228, 205))], noise=0.01),
    Step("10-shop-day", [click(400, 438)], look=[(60, 560, (46, 58, 90))], noise=0.02),
    Step("11-shop-menu", [click(375, 14)], look=[(650, 250, (107, 102, 92))], noise=0.02),
    Step("12-calendar", [click(400, 260)], look=[(400, 200, (232, 216, 184))], noise=0.01),
]

RUNS = [Run(STEPS)]
