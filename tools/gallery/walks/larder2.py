"""Larder2 from a fresh home: the name prompt over the loading screen, the
menu and its pages, the blitz menu and best times, the story, the first
shop day, its menu and the calendar."""

from steps import Run, Step, click, key, pause, type_text

GAME_SIZE = (800, 600)

STORY = (400, 100)
# The menu's buttons stay grey until the loading is done.
MENU_READY = [(470, 240, (58, 110, 166))]

STEPS = [
    Step("01-name-entry", look=[(250, 250, (237, 230, 207))], noise=0.01),
    Step("02-main-menu", [type_text("Ann"), pause(0.3), key("Return")], look=MENU_READY, noise=0.01),
    Step("03-options", [click(400, 340)], noise=0.01),
    Step("options closed", [click(400, 449)], look=MENU_READY, noise=0.01),
    Step("04-help", [click(400, 385)], noise=0.01),
    Step("help closed", [click(400, 485)], look=MENU_READY, noise=0.01),
    Step("05-players", [click(400, 430)], noise=0.01),
    Step("players closed", [click(300, 420)], look=MENU_READY, noise=0.01),
    Step("06-blitz-menu", [click(400, 295)], look=[(400, 200, (201, 217, 233))]),
    Step("07-best-times", [click(620, 560)], look=[(400, 300, (74, 90, 112))]),
    Step("back to the blitz menu", [click(400, 570)], look=[(400, 200, (201, 217, 233))]),
    Step("back to the menu from blitz", [click(400, 560)], look=MENU_READY, noise=0.01),
    Step("08-story", [click(400, 225)], look=[(*STORY, (80, 64, 96))]),
    Step("second story page", [click(700, 560)], look=[(*STORY, (112, 64, 96))]),
    Step("third story page", [click(700, 560)], look=[(*STORY, (145, 64, 96))]),
    Step("09-shop-help", [click(700, 560)], look=[(400, 320, (237, 228, 205))], noise=0.01),
    Step("10-shop-day", [click(310, 420)], look=[(60, 560, (255, 255, 249))], noise=0.02),
    Step("11-shop-menu", [click(375, 14)], look=[(520, 180, (240, 233, 209))], noise=0.02),
    Step("12-calendar", [click(400, 260)], look=[(400, 150, (241, 233, 201))], noise=0.01, tolerance=0.08),
]

RUNS = [Run(STEPS)]
