#!/usr/bin/python3
"""The shot checker on small shots and reports of its own."""
import contextlib
import io
import json
import os
import sys
import tempfile
import unittest

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(__file__))
import check_shot  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
CREAM = (250, 244, 222)
NAVY = (20, 30, 90)


def text_item(text='Play', box=(10, 5, 20, 10), colour=WHITE + (255,), clip=(0, 0, 100, 50), key=None,
              missing=False):
    return {'kind': 'text', 'text': text, 'key': key, 'missing': missing, 'box': list(box), 'clip': list(clip),
            'color': list(colour)}


def glyphs(draw, box, colour, scale=1.0, origin=(0, 0)):
    """Three upright bars standing for letters inside the box."""
    x, y, w, h = (v * scale for v in box)
    x, y = x + origin[0], y + origin[1]
    for i in range(3):
        left = x + w * (0.15 + 0.3 * i)
        draw.rectangle([left, y + 1, left + w * 0.1, y + h - 2], fill=colour)


class CheckShotTest(unittest.TestCase):
    def run_check(self, image, report):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        shot = os.path.join(folder.name, '01-screen.png')
        path = os.path.join(folder.name, '01-screen.json')
        image.save(shot)
        report = dict({'game': 'test', 'frame': 1, 'screen': [100, 50], 'view': [0, 0, 100, 50]}, **report)
        with open(path, 'w', encoding='utf-8') as handle:
            json.dump(report, handle)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = check_shot.main(['check_shot.py', shot, path])
        return status, out.getvalue().splitlines()

    def shot_of_text(self, background, colour, size=(100, 50), box=(10, 5, 20, 10)):
        image = Image.new('RGB', size, background)
        glyphs(ImageDraw.Draw(image), box, colour)
        return image

    def test_contrast_of_text_against_the_rendered_background(self):
        cases = [
            # background, text colour as reported, passes
            (NAVY, WHITE + (255,), True),
            (CREAM, BLACK + (255,), True),
            (CREAM, WHITE + (255,), False),  # white on cream
            (WHITE, (150, 150, 150, 255), False),  # grey on white, about 3:1
            (NAVY, WHITE + (60,), False),  # white faded nearly into the navy
            (NAVY, None, True),  # a bitmap font's own colours, read from the shot
            (CREAM, None, False),
        ]
        for background, colour, passes in cases:
            with self.subTest(background=background, colour=colour):
                item = text_item(colour=colour or WHITE)
                item['color'] = colour and list(colour)
                status, lines = self.run_check(self.shot_of_text(background, (colour or WHITE)[:3]), {'items': [item]})
                self.assertEqual(status, 0 if passes else 1, lines)
                if not passes:
                    self.assertEqual(len(lines), 1)
                    self.assertIn('low contrast', lines[0])
                    self.assertIn('text "Play"', lines[0])

    def test_texts_under_a_later_panel_are_not_read(self):
        backdrop = {'kind': 'ui', 'name': 'blackdrop', 'box': [0, 0, 100, 50]}
        beside = {'kind': 'ui', 'name': 'bok', 'box': [25, 0, 20, 20]}  # covers the text only in part
        shot = self.shot_of_text(CREAM, WHITE)
        self.assertEqual(self.run_check(shot, {'items': [text_item(), backdrop]}), (0, []))
        status, lines = self.run_check(shot, {'items': [backdrop, text_item(), beside]})
        self.assertEqual(status, 1)
        self.assertIn('low contrast', lines[0])

    def test_text_boxes_follow_the_view_into_the_window(self):
        # The 100 x 50 picture is shown at twice its size right of a 40-pixel
        # bar; left of the text's place in the window the picture is pale.
        image = Image.new('RGB', (240, 100), CREAM)
        draw = ImageDraw.Draw(image)
        draw.rectangle([40 + 20, 10, 40 + 60 - 1, 30 - 1], fill=NAVY)
        glyphs(draw, (10, 5, 20, 10), WHITE, scale=2, origin=(40, 0))
        report = {'view': [40, 0, 200, 100], 'items': [text_item()]}
        self.assertEqual(self.run_check(image, report), (0, []))
        report['view'] = [0, 0, 200, 100]
        status, lines = self.run_check(image, report)
        self.assertEqual(status, 1)
        self.assertIn('low contrast', lines[0])

    def test_text_cut_by_the_screen_edge_or_its_clip_box(self):
        cases = [
            # box, clip, failure expected (None: passes)
            ((10, 5, 20, 10), (0, 0, 100, 50), None),
            ((80.3, 5, 20, 10), (0, 0, 100, 50), None),  # within the rounding tolerance
            ((85, 5, 20, 10), (0, 0, 200, 50), 'cut by the screen edge'),
            ((-3, 5, 20, 10), (-10, 0, 100, 50), 'cut by the screen edge'),
            ((10, 45, 20, 10), (0, 0, 100, 60), 'cut by the screen edge'),
            ((10, 5, 20, 10), (12, 0, 30, 50), 'cut by its clip box'),  # "Worksho"
            ((10, 5, 20, 10), (0, 0, 100, 12), 'cut by its clip box'),
        ]
        for box, clip, failure in cases:
            with self.subTest(box=box, clip=clip):
                status, lines = self.run_check(self.shot_of_text(NAVY, WHITE),
                                               {'items': [text_item(box=box, clip=clip)]})
                if failure is None:
                    self.assertEqual((status, lines), (0, []))
                else:
                    self.assertEqual(status, 1)
                    self.assertEqual([line for line in lines if failure in line and 'text "Play"' in line],
                                     lines[:1], lines)

    def test_raw_keys_shown(self):
        cases = [
            # text, key, missing, raw
            ('Play', 'CTEXT_PLAY', False, False),
            ('', 'CTEXT_PLAY', True, True),  # looked up and not found
            ('CTEXT_PLAY', None, False, True),
            ('welcomemessage', 'welcomemessage', False, True),
            ('welcome', 'welcomemessage', False, False),
            ('ok', None, False, False),  # lower case, but not its key
            ('Tom_2', None, False, True),
            ('see the_end here', None, False, False),  # words with spaces are a text
            ('1250', '1250', False, False),
        ]
        for text, key, missing, raw in cases:
            with self.subTest(text=text, key=key):
                status, lines = self.run_check(self.shot_of_text(NAVY, WHITE),
                                               {'items': [text_item(text=text, key=key, missing=missing)]})
                self.assertEqual(status, 1 if raw else 0, lines)
                if raw:
                    self.assertEqual(len(lines), 1)
                    self.assertTrue(lines[0].startswith('raw key: text "%s"' % text), lines)

    def test_moving_decoration_drawn_above_texts_and_ui(self):
        text = text_item()
        button = {'kind': 'ui', 'name': 'bplay', 'box': [50, 20, 30, 20]}
        cloud_on_text = {'kind': 'moving', 'name': 'cloud1', 'box': [25, 0, 20, 8]}
        cloud_on_button = {'kind': 'moving', 'name': 'cloud2', 'box': [75, 35, 20, 10]}
        cloud_apart = {'kind': 'moving', 'name': 'cloud3', 'box': [0, 40, 10, 10]}
        screen = {'kind': 'ui', 'name': 'MainMenuDlg', 'box': [0, 0, 100, 50]}
        cases = [
            ([screen, cloud_on_text], []),  # a screen's panel is the ground clouds drift over
            ([cloud_on_text, cloud_on_button, text, button], []),
            ([text, button, cloud_apart], []),
            ([text, button, cloud_on_text], ['moving "cloud1" drawn over text "Play"']),
            ([text, button, cloud_on_button], ['moving "cloud2" drawn over ui "bplay"']),
            # a page laid over the menu hides the menu's button the cloud crosses
            ([text, button, screen, cloud_on_button], []),
        ]
        for items, expected in cases:
            with self.subTest(items=[item.get('name', item.get('text')) for item in items]):
                status, lines = self.run_check(self.shot_of_text(NAVY, WHITE), {'items': items})
                self.assertEqual(lines, expected)
                self.assertEqual(status, 1 if expected else 0)

    def test_every_failure_gets_a_line(self):
        items = [text_item(text='CTEXT_A', colour=CREAM + (255,), box=(90, 5, 20, 10), clip=(0, 0, 200, 50)),
                 {'kind': 'moving', 'name': 'cloud', 'box': [0, 0, 100, 50]}]
        status, lines = self.run_check(self.shot_of_text(CREAM, WHITE), {'items': items})
        self.assertEqual(status, 1)
        self.assertEqual([line.split(':')[0] for line in lines],
                         ['raw key', 'cut by the screen edge', 'low contrast 1.00', 'moving "cloud" drawn over text "CTEXT_A"'])

    def test_unreadable_input_is_an_error_not_a_pass(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        shot = os.path.join(folder.name, 'shot.png')
        Image.new('RGB', (10, 10)).save(shot)
        broken = os.path.join(folder.name, 'broken.json')
        with open(broken, 'w', encoding='utf-8') as handle:
            handle.write('{"items": [')
        valid = os.path.join(folder.name, 'valid.json')
        with open(valid, 'w', encoding='utf-8') as handle:
            handle.write('{"screen": [10, 10], "items": []}')
        self.assertEqual(check_shot.main(['check_shot.py', shot, valid]), 0)
        for arguments in ([shot, broken], [shot, os.path.join(folder.name, 'none.json')], [broken, valid]):
            with self.subTest(arguments=arguments), contextlib.redirect_stderr(io.StringIO()):
                self.assertEqual(check_shot.main(['check_shot.py'] + arguments), 2)


if __name__ == '__main__':
    unittest.main()
