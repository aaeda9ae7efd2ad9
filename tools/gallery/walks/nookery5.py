"""Nookery5 from a fresh home: the front end, the opening pictures, the
attic with its first container opened, the first round and its menu, then
that round again, played to its end. Then from saved players far into the
story: one whose last container's bonus game is due, played up to its
board, one who has finished the story."""

import re
import shutil
import time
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

# The round's table in the demo data: where each thing lies that a customer
# may ask for.
ROUNDS = Path(__file__).resolve().parents[3] / "data" / "nookery5" / "rounds"
# A customer's bubble stands below the play field, its request written in it.
BUBBLES_TOP = 520
# Seconds a customer may keep asking after its things were clicked before
# the walk clicks them again (a click on a thing flying past is lost).
SERVE_AGAIN = 4.0


def wanted_things(table):
    """The location's requests: each thing's name and its plural with the
    group it names, and each group with the centres of its things, in the
    table's order."""
    groups, places = {}, {}
    for line in (ROUNDS / table).read_text().splitlines():
        fields = line.split("\t")
        if fields[0].startswith("item_") and fields[1] == "2":
            places.setdefault(fields[2], []).append((int(fields[5]), int(fields[6])))
        elif fields[0] == "text":
            singular, plural = fields[2].split("@")[0].split("!")
            groups[singular] = groups[plural] = fields[1]
    return groups, places


def serve_customers(table, customers, timeout=120):
    """Plays the round as a player does until that many customers have been
    served: reads each bubble in the game's report ("Apron", "2 Ice cubes")
    and clicks as many of the things of that group. A customer still asking
    a while after its things were clicked has them clicked again. Stops at
    the timeout; the step's own wait then names what did not come."""
    groups, places = wanted_things(table)

    def requests(window):
        """The group each bubble asks for, with the count it shows."""
        for item in window.reported_items():
            text, box = item.get("text"), item.get("box")
            if item.get("kind") != "text" or not text or not box or box[1] < BUBBLES_TOP:
                continue
            match = re.fullmatch(r"(?:(\d+) )?(.+)", text)
            if match and match.group(2) in groups:
                yield groups[match.group(2)], int(match.group(1) or 1)

    def serve(window):
        clicked = {}  # group -> (the places clicked, when last)
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            asking = dict(requests(window))
            if sum(1 for group in clicked if group not in asking) >= customers:
                return
            for group, count in asking.items():
                done, when = clicked.get(group, ([], 0.0))
                if done and time.monotonic() - when < SERVE_AGAIN:
                    continue
                fresh = [place for place in places[group] if place not in done]
                for place in (fresh + done)[:count]:
                    window.click(*place)
                clicked[group] = (done + fresh[:count], time.monotonic())
            time.sleep(0.1)

    return serve


def close_trophies(result, timeout=60):
    """Closes each trophy dialog of the round's end by its button until the
    result's words show: a dialog is known by its texts, and one still
    standing a while after its click is clicked again."""
    def close(window):
        end = time.monotonic() + timeout
        closed, when = None, 0.0
        while time.monotonic() < end:
            items = window.reported_items()
            texts = [item.get("text") for item in items if item.get("kind") == "text"]
            if any(result in text for text in texts if text):
                return
            button = next((item["box"] for item in items if item.get("name") == "BUTTON_CENTER"), None)
            if button and TROPHY_HEADER in texts and (texts != closed or time.monotonic() - when > SERVE_AGAIN):
                x, y, width, height = button
                window.click(x + width / 2, y + height / 2)
                closed, when = texts, time.monotonic()
            time.sleep(0.1)

    return close


TROPHY_HEADER = "A new trophy!"

# The same round again, played to its end: nothing of it has been found
# yet, so every thing a customer asks for lies in the room and fifteen
# customers served win gold. The trophy for fifteen served comes before the
# result; the one for fifteen served fast may follow, by the machine's speed.
STEPS += [
    Step("round title again", [click(560, 552)], shows=["Click to continue"], look=[(400, 80, (240, 220, 80))],
         black=1.0, timeout=60),
    Step("hints tutorial", [click(400, 560)], shows=["A hint shows where"], look=[(400, 300, CREAM)], noise=0.01),
    Step("round played", [click(400, 381)], look=[(400, 580, (255, 255, 255))], noise=0.01),
    Step("22-round-trophy", [serve_customers("1_LEM.tsv", 15)], shows=[TROPHY_HEADER, "Served all 15 customers"],
         look=[(150, 300, CREAM)], noise=0.01),
    Step("23-round-end", [close_trophies("Gold!")], shows=["Gold!"], look=[(150, 300, CREAM)], noise=0.01),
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
    Step("24-attic-bonus-due", [click(630, 442)], look=[(560, 545, (138, 90, 32)), (715, 470, (232, 216, 184))],
         noise=0.01, timeout=60),
    # The bonus game's title card, known by its slider's knob, complete
    # once it asks for a click.
    Step("25-bonus-title", [click(560, 552)], shows=["Click to continue"], look=[(400, 400, (224, 192, 128))],
         black=1.0, timeout=60),
    Step("bonus tutorial", [click(400, 300)], shows=["Click both halves"], timeout=60),
    # The board's list of things to combine slides down into its place.
    Step("26-bonus-game", [click(400, 477)], look=[(190, 435, (64, 80, 64))], noise=0.01),
]

FINISHED = START + [
    Step("27-story-end", [click(630, 442)], shows=["ClosingVignette_2"],
         look=[(400, 300, (176, 112, 80)), (50, 50, (48, 40, 48))], noise=0.01),
]

RUNS = [Run(STEPS), Run(BONUS_DUE, prepare_home=saved_home("bonus-due")),
        Run(FINISHED, prepare_home=saved_home("finished"))]

# A player's desktop: the settings' full-screen switch, then OK.
DESKTOP = [Run(STEPS[3:5] + desktop_steps([click(170, 382)], [click(158, 168), click(270, 482)], [],
                                          dict(shows=["Share my blitz best times online"], look=[(400, 300, CREAM)]),
                                          dict(look=MAIN_MENU)),
               terminate=True)]
