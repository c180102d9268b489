#!/usr/bin/env python3
"""Draws the profile windows' small pictures into resources/image (PNG, RGBA, smooth edges).

  make-profile-icons.py [RESOURCE_IMAGE_FOLDER]

btn_profile.png (123 x 186): the profile window's action buttons, one row each at y 0, 31, 62, 93,
124 and 155 (edit, chat, note, hotline, mobile, posts), four 30 x 30 frames a row, 1 pixel apart
(normal grey, hover blue, pressed dark blue, disabled light grey). btn_change_photo.png (92 x 30):
the per-team page's change-photo button, three frames (normal, hover, pressed): a camera in a
circle. btn_back.png (16 x 16): a chevron to the left. btn_profile_more.png (8 x 16): a chevron to
the right. icon_memo_on.png / icon_memo_off.png (16 x 16): a note sheet, blue / grey.
"""

import math
import os
import sys
from pngwrite import png_from_bytes

SAMPLES = 4
GREY = (150, 150, 150)
BLUE = (0, 168, 255)
DARK = (0, 120, 200)
LIGHT = (205, 205, 205)


png = png_from_bytes


def canvas(width, height):
    return [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]


def paint(image, left, top, size_x, size_y, colour, inside):
    for y in range(size_y):
        for x in range(size_x):
            hits = sum(inside((x + (i + 0.5) / SAMPLES) / size_x, (y + (j + 0.5) / SAMPLES) / size_y)
                       for i in range(SAMPLES) for j in range(SAMPLES))
            if hits:
                image[top + y][left + x] = (colour[0], colour[1], colour[2], round(255 * hits / SAMPLES / SAMPLES))


def save(path, image):
    pixels = []
    for row in image:
        for pixel in row:
            pixels += list(pixel)
    png(path, len(image[0]), len(image), pixels)


def segment(x, y, a, b, half):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half


def box(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def pencil(x, y):
    return segment(x, y, (0.25, 0.75), (0.72, 0.28), 0.07) or segment(x, y, (0.2, 0.8), (0.25, 0.75), 0.04)


def bubble(x, y):
    body = ((x - 0.5) / 0.36) ** 2 + ((y - 0.45) / 0.27) ** 2 <= 1
    tail = segment(x, y, (0.32, 0.62), (0.24, 0.8), 0.05)
    return body or tail


def sheet(x, y):
    edge = box(x, y, 0.25, 0.18, 0.75, 0.82) and not box(x, y, 0.31, 0.24, 0.69, 0.76)
    lines = any(segment(x, y, (0.37, h), (0.63, h), 0.025) for h in (0.38, 0.5, 0.62))
    return edge or lines


def handset(x, y):
    return segment(x, y, (0.3, 0.25), (0.7, 0.75), 0.09) and not segment(x, y, (0.42, 0.42), (0.58, 0.58), 0.06)


def mobile(x, y):
    return box(x, y, 0.34, 0.18, 0.66, 0.82) and not box(x, y, 0.39, 0.26, 0.61, 0.68)


def posts(x, y):
    return any(box(x, y, 0.25, h - 0.05, 0.75, h + 0.05) for h in (0.3, 0.5, 0.7))


def camera(x, y):
    ring = math.hypot(x - 0.5, y - 0.5) <= 0.48
    body = box(x, y, 0.24, 0.36, 0.76, 0.7)
    lens = math.hypot(x - 0.5, y - 0.53) <= 0.1
    return ring and not (body and not lens)


def chevron(left):
    def inside(x, y):
        tip, back = (0.3, 0.7) if left else (0.7, 0.3)
        return segment(x, y, (back, 0.2), (tip, 0.5), 0.09) or segment(x, y, (tip, 0.5), (back, 0.8), 0.09)
    return inside


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'image')
    states = (GREY, BLUE, DARK, LIGHT)

    actions = canvas(123, 186)
    for row, icon in enumerate((pencil, bubble, sheet, handset, mobile, posts)):
        for frame, colour in enumerate(states):
            paint(actions, frame * 31, row * 31, 30, 30, colour, icon)
    save(os.path.join(folder, 'btn_profile.png'), actions)

    change = canvas(92, 30)
    for frame, colour in enumerate((GREY, BLUE, DARK)):
        paint(change, frame * 31, 0, 30, 30, colour, camera)
    save(os.path.join(folder, 'btn_change_photo.png'), change)

    back = canvas(16, 16)
    paint(back, 0, 0, 16, 16, (60, 60, 60), chevron(True))
    save(os.path.join(folder, 'btn_back.png'), back)

    more = canvas(8, 16)
    paint(more, 0, 0, 8, 16, GREY, chevron(False))
    save(os.path.join(folder, 'btn_profile_more.png'), more)

    for name, colour in (('icon_memo_on.png', BLUE), ('icon_memo_off.png', GREY)):
        memo = canvas(16, 16)
        paint(memo, 0, 0, 16, 16, colour, sheet)
        save(os.path.join(folder, name), memo)


if __name__ == '__main__':
    main()
