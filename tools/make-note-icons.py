#!/usr/bin/env python3
"""Draws the note composer's small pictures into resources/image (PNG, RGBA, smooth edges).

  make-note-icons.py [RESOURCE_IMAGE_FOLDER]

btn_people_add.png (28 x 28: a person with a plus), divider_on.png / divider_off.png (31 x 7:
a chevron down / up), ico_note_reservation_off.png (16 x 16: a grey clock), ico_note_cancle.png
(16 x 16: a grey cross in a circle).
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4
BLUE = (0, 168, 255)
GREY = (150, 150, 150)


def png(path, width, height, pixels):
    raw = b''.join(b'\x00' + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
                  chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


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


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'image')
    draw(os.path.join(folder, 'btn_people_add.png'), 28, 28, BLUE, people_add)
    draw(os.path.join(folder, 'divider_on.png'), 31, 7, GREY, chevron(False))
    draw(os.path.join(folder, 'divider_off.png'), 31, 7, GREY, chevron(True))
    draw(os.path.join(folder, 'ico_note_reservation_off.png'), 16, 16, GREY, clock)
    draw(os.path.join(folder, 'ico_note_cancle.png'), 16, 16, GREY, cancel)


if __name__ == '__main__':
    main()
