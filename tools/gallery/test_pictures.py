#!/usr/bin/python3
"""Whole and in place, on a small drawn screen: what a golden, the black
area and the bars catch, and what the waits count as a change."""
import os
import sys
import unittest

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(__file__))
import pictures  # noqa: E402

# A 400 x 320 window with a 4:3 picture between bars of 20 rows.
VIEW = (0, 20, 400, 300)


def screen(offset=(0, 0), black_half=False, palette=((200, 180, 140), (40, 90, 160), (160, 40, 40))):
    """A window shot: a panel, buttons and a stripe, optionally drawn
    shifted or with its lower half black."""
    background, button, stripe = palette
    shot = Image.new("RGB", (400, 320), (0, 0, 0))
    picture = Image.new("RGB", (400, 300), background)
    draw = ImageDraw.Draw(picture)
    for row in range(4):
        draw.rectangle([130, 60 + row * 50, 270, 95 + row * 50], fill=button)
    draw.rectangle([0, 0, 400, 30], fill=stripe)
    if black_half:
        draw.rectangle([0, 150, 400, 300], fill=(0, 0, 0))
    shot.paste(picture, (VIEW[0] + offset[0], VIEW[1] + offset[1]))
    return shot


class WholeAndInPlaceTest(unittest.TestCase):
    def test_faults_against_the_golden(self):
        golden = pictures.small(screen(), VIEW)
        cases = [
            ("the same screen", screen(), []),
            ("shifted right and down", screen(offset=(60, 40)), ["differs from its golden", "black area"]),
            ("drawn up into the bar above", screen(offset=(0, -20)), ["outside the game's picture", "differs from its golden"]),
            ("its lower half black", screen(black_half=True), ["black area", "differs from its golden"]),
            ("another screen left standing",
             screen(palette=((40, 60, 40), (200, 200, 60), (90, 60, 30))), ["differs from its golden"]),
        ]
        for name, shot, expected in cases:
            with self.subTest(name):
                faults = pictures.whole_and_in_place(shot, VIEW, golden, tolerance=0.03, black_allowed=0.15)
                self.assertEqual(len(faults), len(expected), faults)
                for words in expected:
                    self.assertTrue(any(words in fault for fault in faults), (words, faults))

    def test_a_screen_that_is_black_by_design_passes_where_allowed(self):
        shot = screen(black_half=True)
        golden = pictures.small(shot, VIEW)
        self.assertEqual(pictures.whole_and_in_place(shot, VIEW, golden, 0.03, black_allowed=1.0), [])

    def test_a_change_of_hue_alone_counts_as_motion(self):
        # Two story pages that differ only in red: the wait for a change
        # must see it.
        first = Image.new("RGB", (200, 150), (80, 64, 96))
        second = Image.new("RGB", (200, 150), (112, 64, 96))
        self.assertEqual(pictures.motion(first, second), 1.0)
        self.assertEqual(pictures.motion(first, first.copy()), 0.0)


if __name__ == "__main__":
    unittest.main()
