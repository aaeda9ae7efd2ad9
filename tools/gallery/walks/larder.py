"""Larder from a fresh home: the name prompt, the menu and its pages (options,
help, players), the blitz menu, the story, the first shop day, its menu and
the calendar. Then from a saved profile that has won every day but the last:
the blitz menu with its best times, the calendar's last week and the week
before it with its stars."""

import struct

from steps import Run, Step, click, desktop_steps, key, pause, saved_profile, type_text

GAME_SIZE = (800, 600)

STORY = (400, 100)
# The menu undimmed: no dialog over it.
MENU_READY = [(600, 200, (232, 216, 184))]
# The blitz menu with no explanation over it.
BLITZ_MENU = [(400, 300, (200, 216, 232))]
# The options over the dimmed menu, at the new window size: a corner the
# panel leaves dim (a picture the window kept from full screen shows the
# panel there, larger).
OPTIONS_READY = [(760, 560, (116, 108, 92))]

STEPS = [
    Step("01-name-entry", look=[(250, 250, (236, 228, 205))], noise=0.01),
    Step("02-main-menu", [type_text("Ann"), pause(0.3), key("Return")], look=MENU_READY, noise=0.01),
    Step("03-options", [click(400, 395)], shows=["Options"], noise=0.01),
    Step("options closed", [click(400, 449)], look=MENU_READY, noise=0.01),
    Step("04-help", [click(400, 440)], shows=["Instructions"], noise=0.01),
    Step("help closed", [click(400, 485)], look=MENU_READY, noise=0.01),
    Step("05-players", [click(400, 485)], shows=["ProfileList"], noise=0.01),
    Step("players closed", [click(300, 420)], look=MENU_READY, noise=0.01),
    Step("06-blitz-help", [click(400, 350)], shows=["HowToPlayDlg"], noise=0.01),
    Step("07-blitz-menu", [click(400, 440)], look=BLITZ_MENU, noise=0.01),
    Step("back to the menu from blitz", [click(400, 520)], look=MENU_READY, noise=0.01),
    Step("08-story", [click(400, 280)], look=[(*STORY, (80, 64, 96))]),
    Step("second story page", [click(700, 560)], look=[(*STORY, (112, 64, 96))]),
    Step("third story page", [click(700, 560)], look=[(*STORY, (144, 64, 96))]),
    Step("09-shop-help", [click(700, 560)], look=[(400, 320, (236, 228, 205))], noise=0.01),
    # The customers rise into their row one after another, slowly enough on
    # a loaded machine to pass for still: the day is shot once the first and
    # the last one's bubbles stand in their places (each looked at below its
    # request, whose words vary).
    Step("10-shop-day", [click(400, 438)], look=[(60, 560, (46, 58, 90)), (700, 560, (46, 58, 90))], noise=0.02),
    Step("11-shop-menu", [click(375, 14)], look=[(650, 250, (107, 102, 92))], noise=0.02),
    Step("12-calendar", [click(400, 260)], look=[(400, 200, (232, 216, 184))], noise=0.01),
]



def far_record():
    """A player's progress record standing on the last day (week 11, its
    last slot): every shop open, every other day won with 10 to 15 served,
    a best blitz time for each shop."""
    record = struct.pack("<Bhhh", 1, 3, 11, 6)
    record += bytes(2 * 12 * 150 * 2)  # items asked for and found
    best = [0 if (shop, day) == (11, 4) else 10 + (shop + day) % 6 for shop in range(12) for day in range(6)]
    record += struct.pack("<72h", *best)
    record += struct.pack("<1080h", *([-1] * 1080))  # the days' asked-for names
    record += bytes(72)  # hints found
    record += bytes([1] * 12) + bytes([1] * 11 + [0])  # shops open, finished
    record += bytes([1])  # hint tutorial seen
    record += struct.pack("<12i", *(600 + 37 * shop for shop in range(12)))
    record += bytes([1, 0])  # blitz dialog and intro seen
    assert len(record) == 9658
    return record


def far_profile(home):
    """A home whose player Ann has played nearly to the end."""
    saved_profile(home, "Larder", "Ann", far_record())


# The calendar by its menu button (left of its centred label), enabled once
# the marker stands still.
CALENDAR = [(120, 560, (58, 110, 166))]
NEAR_END = [
    Step("welcome back", look=MENU_READY, noise=0.01),
    # The blitz explanation was seen: the menu opens at once.
    Step("13-blitz-times", [click(400, 350)], shows=["10:00"], look=BLITZ_MENU, noise=0.01),
    Step("back to the menu", [click(400, 520)], look=MENU_READY, noise=0.01),
    Step("14-last-week", [click(400, 280)], look=CALENDAR, noise=0.01),
    Step("15-stars", [click(120, 180)], look=CALENDAR, noise=0.01),
]

RUNS = [Run(STEPS), Run(NEAR_END, prepare_home=far_profile)]

# A player's desktop: the options' full-screen button, then Close.
DESKTOP = [Run(STEPS[:2] + desktop_steps([click(400, 395)], [click(400, 398)], [click(400, 449)],
                                         dict(shows=["Options"], look=OPTIONS_READY, noise=0.01),
                                         dict(look=MENU_READY, noise=0.01)),
               terminate=True)]
