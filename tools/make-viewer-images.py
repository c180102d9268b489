#!/usr/bin/env python3
"""Draws the image viewer's pictures into resources/image (PNG, RGBA, smooth edges).

  make-viewer-images.py [RESOURCE_IMAGE_FOLDER]

btn_img_view.png: rows of four state frames (normal, hover, pressed, disabled), one pixel apart,
at y 0 zoom in (30 x 30 frames), 31 zoom out, 62 original size (100 x 30), 93 fit (100 x 30),
155 save to pc (122 x 30), 186 save to cloud (139 x 30), 217 files (30 x 30), 248 rotate
(30 x 30); the wide frames are rounded bars with their glyph at the left, stretched by the
viewer. btn_img_view_paging.png: four 24 x 48 frames per row, a chevron left (row 0) and right
(row 49). btn_img_view_item_bg.png: the 11 x 30 rounded back of the "Show Always" box.
file_none.png: 100 x 100, a grey sheet with a cross.
"""

import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location('note_icons', os.path.join(HERE, 'make-note-icons.py'))
_icons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_icons)
png, segment, SAMPLES = _icons.png, _icons.segment, _icons.SAMPLES

# Frame looks: (fill colour, fill alpha, glyph alpha); disabled frames are faint.
STATES = [((60, 60, 60), 150, 255), ((0, 168, 255), 200, 255), ((0, 130, 210), 220, 255), ((60, 60, 60), 90, 110)]


def rounded(x, y, w, h, r):
    cx = min(max(x, r), w - r)
    cy = min(max(y, r), h - r)
    return math.hypot(x - cx, y - cy) <= r


def glyph_plus(x, y):
    return segment(x, y, (0.3, 0.5), (0.7, 0.5), 0.05) or segment(x, y, (0.5, 0.3), (0.5, 0.7), 0.05)


def glyph_minus(x, y):
    return segment(x, y, (0.3, 0.5), (0.7, 0.5), 0.05)


def glyph_original(x, y):
    ring = abs(max(abs(x - 0.5), abs(y - 0.5)) - 0.22) <= 0.04
    return ring or segment(x, y, (0.5, 0.4), (0.5, 0.6), 0.04)


def glyph_fit(x, y):
    corners = [((0.28, 0.28), (0.4, 0.28)), ((0.28, 0.28), (0.28, 0.4)), ((0.72, 0.72), (0.6, 0.72)),
               ((0.72, 0.72), (0.72, 0.6)), ((0.72, 0.28), (0.6, 0.28)), ((0.72, 0.28), (0.72, 0.4)),
               ((0.28, 0.72), (0.4, 0.72)), ((0.28, 0.72), (0.28, 0.6))]
    return any(segment(x, y, a, b, 0.04) for a, b in corners)


def glyph_save(x, y):
    arrow = segment(x, y, (0.5, 0.25), (0.5, 0.62), 0.045) or segment(x, y, (0.36, 0.5), (0.5, 0.64), 0.045) \
        or segment(x, y, (0.64, 0.5), (0.5, 0.64), 0.045)
    return arrow or segment(x, y, (0.3, 0.75), (0.7, 0.75), 0.045)


def glyph_cloud(x, y):
    shape = math.hypot(x - 0.42, y - 0.55) <= 0.14 or math.hypot(x - 0.58, y - 0.5) <= 0.16 \
        or (0.3 <= x <= 0.7 and 0.55 <= y <= 0.67)
    inner = math.hypot(x - 0.42, y - 0.55) <= 0.09 or math.hypot(x - 0.58, y - 0.5) <= 0.11 \
        or (0.35 <= x <= 0.65 and 0.55 <= y <= 0.62)
    return shape and not inner


def glyph_files(x, y):
    return abs(max(abs(x - 0.5) * 1.2, abs(y - 0.5)) - 0.22) <= 0.04 or segment(x, y, (0.4, 0.45), (0.6, 0.45), 0.03) \
        or segment(x, y, (0.4, 0.55), (0.6, 0.55), 0.03)


def glyph_rotate(x, y):
    r = math.hypot(x - 0.5, y - 0.5)
    angle = math.atan2(y - 0.5, x - 0.5)
    arc = abs(r - 0.2) <= 0.045 and not (-1.9 < angle < -0.9)
    head = segment(x, y, (0.6, 0.24), (0.72, 0.32), 0.045) or segment(x, y, (0.6, 0.24), (0.6, 0.38), 0.045)
    return arc or head


def chevron(left):
    def inside(x, y):
        tip, back = (0.35, 0.65) if left else (0.65, 0.35)
        return segment(x, y, (back, 0.38), (tip, 0.5), 0.06) or segment(x, y, (tip, 0.5), (back, 0.62), 0.06)
    return inside


def frame_pixels(width, height, state, glyph, glyph_box):
    """One frame: a rounded fill and a white glyph inside glyph_box (x, y, size) of the frame."""
    fill, fill_alpha, glyph_alpha = STATES[state]
    gx, gy, gs = glyph_box
    out = []
    for y in range(height):
        row = []
        for x in range(width):
            back = glyph_hits = 0
            for i in range(SAMPLES):
                for j in range(SAMPLES):
                    px, py = x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES
                    if rounded(px, py, width, height, min(height, width) / 2 - 0.5):
                        back += 1
                        if glyph((px - gx) / gs, (py - gy) / gs):
                            glyph_hits += 1
            n = SAMPLES * SAMPLES
            g = glyph_hits / n
            b = back / n
            alpha = g * glyph_alpha + (1 - g) * b * fill_alpha
            colour = [round(255 * g + c * (1 - g)) for c in fill]
            row.append(colour + [round(min(255, alpha))])
        out.append(row)
    return out


def sheet(rows, width, height):
    """rows: (y, frame width, frame height, glyph); four frames, one pixel apart."""
    canvas = [[[0, 0, 0, 0] for _ in range(width)] for _ in range(height)]
    for top, fw, fh, glyph in rows:
        # Square frames hold the glyph whole, wide ones at their left, tall ones in their middle.
        box = (0, 0, fh) if fw == fh else (4, 0, fh) if fw > fh else (0, (fh - fw) / 2, fw)
        for state in range(4):
            frame = frame_pixels(fw, fh, state, glyph, box)
            left = state * (fw + 1)
            for y in range(fh):
                canvas[top + y][left:left + fw] = frame[y]
    return [v for row in canvas for pixel in row for v in pixel]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', 'resources', 'image')
    rows = [(0, 30, 30, glyph_plus), (31, 30, 30, glyph_minus), (62, 100, 30, glyph_original),
            (93, 100, 30, glyph_fit), (155, 122, 30, glyph_save), (186, 139, 30, glyph_cloud),
            (217, 30, 30, glyph_files), (248, 30, 30, glyph_rotate)]
    png(os.path.join(folder, 'btn_img_view.png'), 559, 278, sheet(rows, 559, 278))
    paging = [(0, 24, 48, chevron(True)), (49, 24, 48, chevron(False))]
    png(os.path.join(folder, 'btn_img_view_paging.png'), 100, 97, sheet(paging, 100, 97))
    _icons.draw(os.path.join(folder, 'btn_img_view_item_bg.png'), 11, 30, (40, 40, 40),
                lambda x, y: rounded(x * 11, y * 30, 11, 30, 5))

    def sheet_icon(x, y):
        body = 0.22 <= x <= 0.78 and 0.12 <= y <= 0.88
        hollow = 0.28 <= x <= 0.72 and 0.18 <= y <= 0.82
        cross = segment(x, y, (0.38, 0.38), (0.62, 0.62), 0.035) or segment(x, y, (0.62, 0.38), (0.38, 0.62), 0.035)
        return (body and not hollow) or cross
    _icons.draw(os.path.join(folder, 'file_none.png'), 100, 100, (170, 170, 170), sheet_icon)


if __name__ == '__main__':
    main()
