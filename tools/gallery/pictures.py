"""Comparisons of window pictures: whether the picture changed or stands
still, and whether a shot is whole and in place (against its golden, no
large black area, nothing drawn in the bars around the game's picture)."""

from PIL import Image, ImageChops

GOLDEN_WIDTH = 200
BLOCK = 10
# A block of the small picture differs when its mean difference over its
# pixels and channels is above this (0-255).
BLOCK_DIFFERENCE = 24
# A block is black when none of its pixels is brighter than this.
BLACK_LEVEL = 12


def motion(a, b):
    """The share of pixels that differ visibly between two pictures, read at
    a fifth of their size (what the wait for a still or changed picture
    measures)."""
    if a.size != b.size:
        return 1.0
    size = (max(1, a.width // 5), max(1, a.height // 5))
    diff = ImageChops.difference(a.resize(size, Image.BILINEAR), b.resize(size, Image.BILINEAR))
    # The largest change of any channel: a change of hue alone counts.
    red, green, blue = diff.split()
    histogram = ImageChops.lighter(ImageChops.lighter(red, green), blue).histogram()
    moved = sum(histogram[16:])
    return moved / (size[0] * size[1])


def small(shot, view):
    """The game's picture cut from the window shot and brought to the
    golden's size."""
    x, y, w, h = view
    height = max(1, round(GOLDEN_WIDTH * h / w))
    return shot.crop((x, y, x + w, y + h)).resize((GOLDEN_WIDTH, height), Image.BOX)


def _blocks(image):
    for top in range(0, image.height - BLOCK + 1, BLOCK):
        for left in range(0, image.width - BLOCK + 1, BLOCK):
            yield left // BLOCK, top // BLOCK, image.crop((left, top, left + BLOCK, top + BLOCK))


def differing_share(picture, golden):
    """The share of blocks that differ between a small picture and its
    golden, and the box (in blocks) around them."""
    if picture.size != golden.size:
        return 1.0, None
    diff = ImageChops.difference(picture.convert("RGB"), golden.convert("RGB"))
    count, total, box = 0, 0, None
    for bx, by, block in _blocks(diff):
        total += 1
        stat = block.convert("L").getdata()
        if sum(stat) / len(stat) > BLOCK_DIFFERENCE:
            count += 1
            box = (bx, by, bx, by) if box is None else (
                min(box[0], bx), min(box[1], by), max(box[2], bx), max(box[3], by))
    return count / max(1, total), box


def largest_black_area(picture):
    """The share of the picture covered by the largest connected area of
    black blocks."""
    columns, rows = picture.width // BLOCK, picture.height // BLOCK
    black = set()
    for bx, by, block in _blocks(picture):
        if max(block.convert("L").getdata()) <= BLACK_LEVEL:
            black.add((bx, by))
    largest, seen = 0, set()
    for start in black:
        if start in seen:
            continue
        seen.add(start)
        stack, size = [start], 0
        while stack:
            bx, by = stack.pop()
            size += 1
            for nxt in ((bx + 1, by), (bx - 1, by), (bx, by + 1), (bx, by - 1)):
                if nxt in black and nxt not in seen:
                    seen.add(nxt)
                    stack.append(nxt)
        largest = max(largest, size)
    return largest / max(1, columns * rows)


def drawing_in_bars(shot, view):
    """The share of the bars' pixels (the window outside the game's picture)
    that are not black: a picture drawn shifted spills into them."""
    x, y, w, h = view
    gray = shot.convert("L")
    lit, total = 0, 0
    for box in ((0, 0, shot.width, y), (0, y + h, shot.width, shot.height),
                (0, y, x, y + h), (x + w, y, shot.width, y + h)):
        if box[2] <= box[0] or box[3] <= box[1]:
            continue
        histogram = gray.crop(box).histogram()
        lit += sum(histogram[BLACK_LEVEL + 1:])
        total += (box[2] - box[0]) * (box[3] - box[1])
    return lit / total if total else 0.0


def whole_and_in_place(shot, view, golden, tolerance, black_allowed):
    """The faults of a shot, one line each (none when it is right)."""
    faults = []
    picture = small(shot, view)
    spill = drawing_in_bars(shot, view)
    if spill > 0.01:
        faults.append(f"drawing outside the game's picture ({spill:.0%} of the bars lit): not in place")
    black = largest_black_area(picture)
    if black > black_allowed:
        faults.append(f"a black area covers {black:.0%} of the picture (at most {black_allowed:.0%} allowed)")
    if golden is not None:
        share, box = differing_share(picture, golden)
        if share > tolerance:
            where = ""
            if box:
                where = (f" around ({box[0] * BLOCK * 100 // picture.width}%, {box[1] * BLOCK * 100 // picture.height}%)"
                         f"-({(box[2] + 1) * BLOCK * 100 // picture.width}%, {(box[3] + 1) * BLOCK * 100 // picture.height}%)")
            faults.append(f"differs from its golden in {share:.0%} of the picture{where} (at most {tolerance:.0%} allowed)")
    return faults
