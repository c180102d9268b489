#!/usr/bin/env python3
"""Draws the note composer's small pictures into resources/image (PNG, RGBA, smooth edges).

  make-note-icons.py [RESOURCE_IMAGE_FOLDER]

btn_people_add.png (28 x 28: a person with a plus), divider_on.png / divider_off.png (31 x 7:
a chevron down / up), ico_note_reservation_off.png (16 x 16: a grey clock), ico_note_cancle.png
(16 x 16: a grey cross in a circle); for the note box btn_memo_search.png (four 28 x 28 frames: a
magnifier), btn_filter_view.png (four 24 x 24 frames: a funnel; the shared-files
window's view modes below it, icon view at y 25, list view at y 50) and btn_notebox_new_memo.png (18 x 18:
a pencil); for the received-note popup icon_alarm_popup_memo.png (18 x 18: a note sheet). Into the kit's btn_html_editor.png (whose colour swatches at
y 100 stay) it draws the body toolbar's frames: the colour button at y 0 (four 40 x 24 frames: a
ring round the swatch place and a palette arrow), bold, underline and strike-out at y 25, 50 and 75 (two 24 x 24
frames, off grey and on blue) and the emoji button at y 115 (four 40 x 24 frames: a smiley).
"""

import math
import os
import sys
import struct
import zlib

from pngwrite import png_from_bytes

SAMPLES = 4
BLUE = (0, 168, 255)
GREY = (150, 150, 150)


png = png_from_bytes


def draw(path, width, height, colour, inside):
    pixels = []
    for y in range(height):
        for x in range(width):
            hits = sum(inside((x + (i + 0.5) / SAMPLES) / width, (y + (j + 0.5) / SAMPLES) / height)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            pixels += [colour[0], colour[1], colour[2], round(255 * hits / SAMPLES / SAMPLES)]
    png(path, width, height, pixels)


def segment(x, y, a, b, half):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half


def people_add(x, y):
    head = math.hypot(x - 0.40, y - 0.33) <= 0.15
    body = math.hypot(x - 0.40, y - 0.86) <= 0.30 and y <= 0.78
    plus = segment(x, y, (0.80, 0.40), (0.80, 0.72), 0.05) or segment(x, y, (0.64, 0.56), (0.96, 0.56), 0.05)
    return head or body or plus


def chevron(up):
    def inside(x, y):
        # The picture is wide: scale x so that the strokes keep their width.
        sx = x * 31 / 7
        mid = 31 / 7 / 2
        top, bottom = (0.75, 0.25) if up else (0.25, 0.75)
        return segment(sx, y, (mid - 0.55, top), (mid, bottom), 0.12) or segment(sx, y, (mid, bottom), (mid + 0.55, top), 0.12)
    return inside


def clock(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    ring = 0.36 <= r <= 0.46
    hands = segment(x, y, (0.5, 0.5), (0.5, 0.24), 0.05) or segment(x, y, (0.5, 0.5), (0.7, 0.5), 0.05)
    return ring or hands


def cancel(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    ring = 0.38 <= r <= 0.47
    cross = segment(x, y, (0.33, 0.33), (0.67, 0.67), 0.05) or segment(x, y, (0.67, 0.33), (0.33, 0.67), 0.05)
    return ring or cross


def read_png(path):
    data = open(path, 'rb').read()
    width, height, depth, kind = struct.unpack('>IIBB', data[16:26])
    assert depth == 8 and kind == 6, 'RGBA only'
    pos, idat = 8, b''
    while pos < len(data):
        length = struct.unpack('>I', data[pos:pos + 4])[0]
        if data[pos + 4:pos + 8] == b'IDAT':
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    pixels = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        pixels += line
        previous = line
    return width, height, pixels


def paint(pixels, width, left, top, w, h, colour, inside):
    for y in range(h):
        for x in range(w):
            hits = sum(inside((x + (i + 0.5) / SAMPLES) / w, (y + (j + 0.5) / SAMPLES) / h)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            alpha = round(255 * hits / SAMPLES / SAMPLES)
            if alpha == 0:
                continue
            at = ((top + y) * width + left + x) * 4
            pixels[at:at + 4] = bytes([colour[0], colour[1], colour[2], alpha])


def ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def letter_b(x, y):
    # A bold B on a 24-pixel grid: a 3-pixel stem and two bowls, the lower one a little wider,
    # each a half ellipse with its counter cut out, so that the strokes keep one weight.
    x, y = x * 24, y * 24
    upper = (6.5 <= x <= 12.5 and 5 <= y <= 12.3) or (x >= 12.5 and ellipse(x, y, 12.5, 8.65, 4.2, 3.65))
    lower = (6.5 <= x <= 13 and 11.5 <= y <= 19) or (x >= 13 and ellipse(x, y, 13, 15.25, 4.8, 3.75))
    upper_hole = (9.5 <= x <= 12.5 and 7.45 <= y <= 9.85) or (x >= 12.5 and ellipse(x, y, 12.5, 8.65, 1.7, 1.2))
    lower_hole = (9.5 <= x <= 13 and 13.9 <= y <= 16.6) or (x >= 13 and ellipse(x, y, 13, 15.25, 2.2, 1.35))
    return (upper or lower) and not (upper_hole or lower_hole)


def letter_u(x, y):
    sides = (0.28 <= x <= 0.38 or 0.62 <= x <= 0.72) and 0.22 <= y <= 0.56
    bowl = 0.14 <= math.hypot(x - 0.5, y - 0.56) <= 0.22 and y >= 0.56
    line = 0.26 <= x <= 0.74 and 0.82 <= y <= 0.88
    return sides or bowl or line


def letter_s(x, y):
    r1 = math.hypot(x - 0.5, y - 0.36)
    r2 = math.hypot(x - 0.5, y - 0.64)
    top = 0.08 <= r1 <= 0.17 and not (x > 0.5 and 0.36 <= y <= 0.5)
    bottom = 0.08 <= r2 <= 0.17 and not (x < 0.5 and 0.5 <= y <= 0.64)
    strike = 0.22 <= x <= 0.78 and 0.48 <= y <= 0.54
    return top or bottom or strike


def colour_tool(x, y):
    # The button paints the chosen colour as a 14-pixel disc centred at (13, 12) of its 40 x 24
    # face: a ring frames that disc and a small triangle at the right says that it opens a palette.
    x, y = x * 40, y * 24
    ring = 8.2 <= math.hypot(x - 13, y - 12) <= 9.4
    arrow = 10.5 <= y <= 14.5 and abs(x - 30) <= (14.5 - y) * 1.0
    return ring or arrow


def smiley(x, y):
    r = math.hypot((x - 0.5) * 40 / 24, y - 0.5)
    ring = 0.34 <= r <= 0.42
    eyes = math.hypot((x - 0.43) * 40 / 24, y - 0.4) <= 0.06 or math.hypot((x - 0.57) * 40 / 24, y - 0.4) <= 0.06
    mouth = 0.16 <= math.hypot((x - 0.5) * 40 / 24, y - 0.5) <= 0.22 and y > 0.56
    return ring or eyes or mouth


def clear(pixels, width, left, top, w, h):
    for y in range(h):
        for x in range(w):
            at = ((top + y) * width + left + x) * 4
            pixels[at:at + 4] = bytes(4)


def magnifier(x, y):
    ring = 0.17 <= math.hypot(x - 0.42, y - 0.42) <= 0.25
    handle = segment(x, y, (0.60, 0.60), (0.80, 0.80), 0.06)
    return ring or handle


def funnel(x, y):
    top = 0.22 <= y <= 0.30 and 0.20 <= x <= 0.80
    cone = 0.30 <= y <= 0.55 and abs(x - 0.5) <= 0.30 - (y - 0.30) * 0.9
    neck = 0.55 <= y <= 0.80 and 0.45 <= x <= 0.55
    return top or cone or neck


def pencil(x, y):
    body = segment(x, y, (0.28, 0.72), (0.72, 0.28), 0.10)
    tip = segment(x, y, (0.16, 0.84), (0.26, 0.74), 0.05)
    return body or tip


def memo(x, y):
    sheet = 0.12 <= x <= 0.88 and 0.08 <= y <= 0.92
    lines = 0.28 <= x <= 0.72 and any(abs(y - line) <= 0.04 for line in (0.32, 0.50, 0.68))
    return sheet and not lines


def strip(path, w, h, *rows):
    """Four state frames side by side with a one-pixel gap: normal, hover, pressed, disabled; each
    further glyph one row lower (rows h + 1 apart)."""
    width = 4 * w + 3
    height = len(rows) * (h + 1) - 1
    pixels = bytearray(width * height * 4)
    for row, inside in enumerate(rows):
        for frame, colour in enumerate((GREY, BLUE, BLUE, (200, 200, 200))):
            paint(pixels, width, frame * (w + 1), row * (h + 1), w, h, colour, inside)
    png(path, width, height, pixels)


def tiles(x, y):
    """Four squares: the icon view."""
    return any(a <= x <= a + 0.26 and b <= y <= b + 0.26 for a in (0.2, 0.54) for b in (0.2, 0.54))


def lines(x, y):
    """Three bars: the list view."""
    return 0.2 <= x <= 0.8 and any(b <= y <= b + 0.1 for b in (0.25, 0.45, 0.65))


def editor_sprite(path):
    width, height, pixels = read_png(path)
    for top in (25, 50, 75):
        clear(pixels, width, 0, top, 49, 24)
    for top in (0, 115):
        clear(pixels, width, 0, top, 163, 24)
    hover = (0, 168, 255)
    for frame, colour in enumerate((GREY, hover, hover, hover)):
        paint(pixels, width, frame * 41, 0, 40, 24, colour, colour_tool)
        paint(pixels, width, frame * 41, 115, 40, 24, colour, smiley)
    for top, glyph in ((25, letter_b), (50, letter_u), (75, letter_s)):
        paint(pixels, width, 0, top, 24, 24, GREY, glyph)
        paint(pixels, width, 25, top, 24, 24, hover, glyph)
    png(path, width, height, pixels)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'image')
    draw(os.path.join(folder, 'btn_people_add.png'), 28, 28, BLUE, people_add)
    draw(os.path.join(folder, 'divider_on.png'), 31, 7, GREY, chevron(False))
    draw(os.path.join(folder, 'divider_off.png'), 31, 7, GREY, chevron(True))
    draw(os.path.join(folder, 'ico_note_reservation_off.png'), 16, 16, GREY, clock)
    draw(os.path.join(folder, 'ico_note_cancle.png'), 16, 16, GREY, cancel)
    editor_sprite(os.path.join(folder, 'btn_html_editor.png'))
    strip(os.path.join(folder, 'btn_memo_search.png'), 28, 28, magnifier)
    strip(os.path.join(folder, 'btn_filter_view.png'), 24, 24, funnel, tiles, lines)
    draw(os.path.join(folder, 'btn_notebox_new_memo.png'), 18, 18, BLUE, pencil)
    draw(os.path.join(folder, 'icon_alarm_popup_memo.png'), 18, 18, BLUE, memo)


if __name__ == '__main__':
    main()
