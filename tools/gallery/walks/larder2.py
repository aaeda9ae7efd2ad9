"""Larder2 from a fresh home: the name prompt over the loading screen, the
menu and its pages, the blitz menu and best times, the story, the first
shop day, its menu and the calendar. Then from a saved profile that has won
every day but the last: the calendar's last week, the week before it with
its stars, and the upgrades page of the last upgrade."""

import struct

from steps import Run, Step, click, desktop_steps, key, pause, saved_profile, type_text

GAME_SIZE = (800, 600)

STORY = (400, 100)
# The menu's buttons stay grey until the loading is done.
MENU_READY = [(470, 240, (58, 110, 166))]
# The options over the dimmed menu, at the new window size: a corner the
# panel leaves dim (a picture the window kept from full screen shows the
# panel there, larger).
OPTIONS_READY = [(760, 560, (116, 108, 92))]

STEPS = [
    Step("01-name-entry", look=[(250, 250, (237, 230, 207))], noise=0.01),
    Step("02-main-menu", [type_text("Ann"), pause(0.3), key("Return")], look=MENU_READY, noise=0.01),
    Step("03-options", [click(400, 340)], shows=["Options"], noise=0.01),
    Step("options closed", [click(400, 449)], look=MENU_READY, noise=0.01),
    Step("04-help", [click(400, 385)], shows=["Instructions"], noise=0.01),
    Step("help closed", [click(400, 485)], look=MENU_READY, noise=0.01),
    Step("05-players", [click(400, 430)], shows=["ProfileList"], noise=0.01),
    Step("players closed", [click(300, 420)], look=MENU_READY, noise=0.01),
    Step("06-blitz-menu", [click(400, 295)], look=[(400, 200, (201, 217, 233))]),
    Step("07-best-times", [click(620, 560)], shows=["BlitzTimes"], look=[(400, 300, (74, 90, 112))]),
    Step("back to the blitz menu", [click(400, 570)], look=[(400, 200, (201, 217, 233))]),
    Step("back to the menu from blitz", [click(400, 560)], look=MENU_READY, noise=0.01),
    Step("08-story", [click(400, 225)], look=[(*STORY, (80, 64, 96))]),
    Step("second story page", [click(700, 560)], look=[(*STORY, (112, 64, 96))]),
    Step("third story page", [click(700, 560)], look=[(*STORY, (145, 64, 96))]),
    Step("09-shop-help", [click(700, 560)], look=[(400, 320, (237, 228, 205))], noise=0.01),
    # The customers rise into their row one after another: the day is shot
    # once the first and the last one's bubbles stand in their places (each
    # looked at left of its request, whose words vary).
    Step("10-shop-day", [click(310, 420)], look=[(20, 539, (255, 255, 249)), (660, 539, (255, 255, 249))], noise=0.02),
    Step("11-shop-menu", [click(375, 14)], look=[(520, 180, (240, 233, 209))], noise=0.02),
    Step("12-calendar", [click(400, 260)], look=[(400, 150, (241, 233, 201))], noise=0.01, tolerance=0.08),
]



def far_record():
    """A player's progress record standing on the last day (week 11, its
    first slot): every shop open, every other day won with 10 to 15 served,
    the first five upgrades chosen."""
    record = struct.pack("<Bhhh", 1, 3, 11, 0)
    record += bytes(2 * 12 * 150 * 2)  # items asked for and sold
    best = [0 if (shop, day) == (11, 4) else 10 + (shop + day) % 6 for shop in range(12) for day in range(5)]
    record += struct.pack("<60h", *best)
    record += struct.pack("<900h", *([-1] * 900))  # the days' asked-for names
    record += bytes(72)  # hints found
    record += bytes([1] * 14) + bytes([1] * 11 + [0])  # shops open, finished
    record += bytes([1])  # hint tutorial seen
    record += struct.pack("<120i", *([-1] * 120))  # blitz times
    record += bytes([0, 0]) + struct.pack("<hh", 11, 0)  # blitz seen; marker
    record += struct.pack("<11h", 1, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0)
    assert len(record) == 9734
    return record


def far_profile(home):
    """A home whose player Ann has played nearly to the end."""
    saved_profile(home, "Larder2", "Ann", far_record())


# The calendar by its menu button (left of its centred label), enabled once
# the marker stands still.
CALENDAR = [(210, 580, (58, 110, 166))]
NEAR_END = [
    Step("welcome back", look=MENU_READY, noise=0.01),
    Step("13-last-week", [click(400, 225)], look=CALENDAR, noise=0.01),
    Step("14-stars", [click(210, 200)], look=CALENDAR, noise=0.01),
    # The upgrades day of week 10 (slot 5) is chosen first, then entered.
    Step("upgrades day chosen", [click(540, 350)], look=CALENDAR, noise=0.01),
    Step("15-upgrades", [click(690, 540)], shows=["UpgradeMyShop"], noise=0.02),
]

RUNS = [Run(STEPS), Run(NEAR_END, prepare_home=far_profile)]

# A player's desktop: the options' full-screen button, then Close.
DESKTOP = [Run(STEPS[:2] + desktop_steps([click(400, 340)], [click(400, 398)], [click(400, 448)],
                                         dict(shows=["Options"], look=OPTIONS_READY, noise=0.01),
                                         dict(look=MENU_READY, noise=0.01)),
               terminate=True)]
