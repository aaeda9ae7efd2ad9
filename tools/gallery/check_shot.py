#!/usr/bin/python3
"""Checks a screenshot of a game's window against the game's frame report.

    check_shot.py SHOT.png REPORT.json

The report (written by the game when QM_GALLERY_REPORT names a file) lists
what the frame drew, in drawing order and in the game picture's pixels; its
"view" says where that picture lies in the window the shot shows. For each
text the checker finds:
- a contrast below 4.5:1 (WCAG 2) between the text's colour and the
  rendered background behind it (where the report gives no colour, the
  glyphs' colour is read from the pixels too), unless a panel or backdrop
  drawn later covers the text;
- a text cut by the screen's edge or by its clip box;
- a raw key shown instead of a text;
and for each moving decoration drawn after a text or ui item and overlapping
it, that the decoration covers it. One line per failure; exit status 1 on
any, 2 when the shot or the report cannot be read.
"""
import json
import sys

from PIL import Image

MINIMUM_CONTRAST = 4.5
# Boxes are fractional after transforms; a text may reach this far past an
# edge before it counts as cut.
EDGE_TOLERANCE = 0.5
# The share of a text box's pixels, farthest from the text colour, that are
# taken as the background behind the text.
BACKGROUND_SHARE = 0.5
# Where the report gives no colour (bitmap fonts), the share of the box's
# pixels farthest from its typical pixel that are taken as the glyphs.
GLYPH_SHARE = 0.15


def linear(channel):
    value = channel / 255.0
    return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4


def luminance(colour):
    red, green, blue = (linear(c) for c in colour[:3])
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast_ratio(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a[:3], b[:3]))


def background_behind(pixels, colour):
    """The per-channel median of the pixels farthest from the text colour."""
    farthest = sorted(pixels, key=lambda p: distance(p, colour), reverse=True)
    taken = farthest[:max(1, int(len(farthest) * BACKGROUND_SHARE))]
    return tuple(median(p[i] for p in taken) for i in range(3))


def glyph_colour(pixels):
    """For glyphs that carry their own colours: the pixels farthest from the
    box's typical pixel."""
    typical = tuple(median(p[i] for p in pixels) for i in range(3))
    farthest = sorted(pixels, key=lambda p: distance(p, typical), reverse=True)
    taken = farthest[:max(1, int(len(farthest) * GLYPH_SHARE))]
    return tuple(median(p[i] for p in taken) for i in range(3)) + (255,)


def shown_colour(colour, background):
    """The text colour as it lands on the background, by its alpha."""
    alpha = (colour[3] if len(colour) > 3 else 255) / 255.0
    return tuple(round(alpha * c + (1 - alpha) * b) for c, b in zip(colour[:3], background))


def intersect(a, b):
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    if right <= left or bottom <= top:
        return None
    return [left, top, right - left, bottom - top]


def inside(box, outer):
    return (box[0] >= outer[0] - EDGE_TOLERANCE and box[1] >= outer[1] - EDGE_TOLERANCE
            and box[0] + box[2] <= outer[0] + outer[2] + EDGE_TOLERANCE
            and box[1] + box[3] <= outer[1] + outer[3] + EDGE_TOLERANCE)


def looks_like_key(text, key):
    if not text or any(c.isspace() for c in text):
        return False
    if '_' in text:
        return True
    plain_lower = all(c.isascii() and (c.islower() or c.isdigit()) for c in text) and any(c.isalpha() for c in text)
    return plain_lower and text == key


def describe(item):
    if item.get('kind') == 'text':
        return 'text "%s"' % item.get('text', '')
    return '%s "%s"' % (item.get('kind'), item.get('name', ''))


def box_text(box):
    return '[%s]' % ', '.join('%g' % v for v in box)


class Shot:
    """The shot's pixels, addressed in game picture coordinates."""

    def __init__(self, image, report):
        self.image = image.convert('RGB')
        screen = report.get('screen') or list(self.image.size)
        view = report.get('view') or [0, 0, screen[0], screen[1]]
        if view[2] <= 0 or view[3] <= 0:
            view = [0, 0, screen[0], screen[1]]
        self.origin = view[:2]
        self.scale = (view[2] / screen[0], view[3] / screen[1])

    def pixels(self, box):
        left = max(0, int(self.origin[0] + box[0] * self.scale[0]))
        top = max(0, int(self.origin[1] + box[1] * self.scale[1]))
        right = min(self.image.width, int(round(self.origin[0] + (box[0] + box[2]) * self.scale[0])))
        bottom = min(self.image.height, int(round(self.origin[1] + (box[1] + box[3]) * self.scale[1])))
        if right <= left or bottom <= top:
            return []
        return list(self.image.crop((left, top, right, bottom)).getdata())


def covered(text, later):
    """A text under a panel or backdrop drawn after it (a modal dialog's
    dimming) is not what the player is meant to read."""
    return any(item.get('kind') == 'ui' and item.get('box') and inside(text['box'], item['box'])
               for item in later) if text.get('box') else False


def check_text(item, shot, screen, under_panel=False):
    failures = []
    name = describe(item)
    box, clip = item.get('box'), item.get('clip')
    text = item.get('text') or ''
    if item.get('missing') or looks_like_key(text, item.get('key')):
        key = item.get('key')
        failures.append('raw key: %s%s' % (name, ' (key "%s")' % key if key else ''))
    if not text.strip() or not box or box[2] <= 0 or box[3] <= 0:
        return failures
    if not inside(box, [0, 0, screen[0], screen[1]]):
        failures.append('cut by the screen edge: %s at %s' % (name, box_text(box)))
    if clip and not inside(box, clip):
        failures.append('cut by its clip box: %s at %s, clip %s' % (name, box_text(box), box_text(clip)))
    colour = item.get('color')
    seen = intersect(box, clip) if clip else box
    seen = seen and intersect(seen, [0, 0, screen[0], screen[1]])
    pixels = shot.pixels(seen) if seen and not under_panel else []
    if pixels:
        colour = colour or glyph_colour(pixels)
        background = background_behind(pixels, colour)
        shown = shown_colour(colour, background)
        ratio = contrast_ratio(shown, background)
        if ratio < MINIMUM_CONTRAST:
            failures.append('low contrast %.2f:1: %s at %s, colour #%02x%02x%02x on #%02x%02x%02x'
                            % ((ratio, name, box_text(box)) + tuple(shown) + tuple(background)))
    return failures


def check_moving(items, screen):
    """Decoration drawn over texts and ui. A ui item covering the whole
    screen is a screen's own panel, the ground decoration stands on; what a
    panel drawn in between covers is not seen under the decoration."""
    failures = []
    whole = [0, 0, screen[0], screen[1]]
    for index, item in enumerate(items):
        if item.get('kind') != 'moving':
            continue
        for place, below in enumerate(items[:index]):
            kind, box = below.get('kind'), below.get('box')
            if kind == 'ui' and box and inside(whole, box):
                continue
            if covered(below, items[place + 1:index]):
                continue
            if kind in ('text', 'ui') and box and intersect(item['box'], box):
                failures.append('%s drawn over %s' % (describe(item), describe(below)))
    return failures


def check(shot_path, report_path):
    with open(report_path, encoding='utf-8') as handle:
        report = json.load(handle)
    with Image.open(shot_path) as image:
        shot = Shot(image, report)
    screen = report.get('screen') or list(shot.image.size)
    items = report.get('items', [])
    failures = []
    for index, item in enumerate(items):
        if item.get('kind') == 'text':
            failures += check_text(item, shot, screen, covered(item, items[index + 1:]))
    return failures + check_moving(items, screen)


def main(argv):
    if len(argv) != 3:
        print('usage: check_shot.py SHOT.png REPORT.json', file=sys.stderr)
        return 2
    try:
        failures = check(argv[1], argv[2])
    except (OSError, ValueError, KeyError, TypeError, IndexError) as error:
        print('%s: cannot check: %s' % (argv[1], error), file=sys.stderr)
        return 2
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
