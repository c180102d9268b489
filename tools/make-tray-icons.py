#!/usr/bin/env python3
"""Draws the tray pictures (16 and 32 px in one .ico each, and each size again as a PNG beside it:
icon_main_16.png, icon_main_32.png) into the resource folders.

  make-tray-icons.py [RESOURCE_IMAGE_FOLDER]   (default: resources/image beside this script)

The common set lies in the folder itself, each edition's set in customer/<edition>/ (in the
edition's colour, without a lock picture of its own: the common one stands in). A speech bubble
per state: filled when the presence is active, a ring when it is not, grey when signed out, a red
dot for unread notifications, a padlock while locked.
"""

import math
import os
import struct
import sys

from editions import EDITION_COLOURS
from pngwrite import write_rows

SIZES = (16, 32)
SAMPLES = 4  # per axis, for smooth edges


def inside_triangle(x, y, a, b, c):
    def side(p, q):
        return (x - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (y - q[1])
    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def bubble(x, y):
    """Inside the bubble (unit square): a circle with a tail at the lower left."""
    cx, cy, r = 0.54, 0.45, 0.40
    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
        return True
    return inside_triangle(x, y, (0.22, 0.62), (0.46, 0.80), (0.08, 0.96))


def ring_hole(x, y):
    cx, cy, r = 0.54, 0.45, 0.24
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def dot(x, y):
    return (x - 0.80) ** 2 + (y - 0.20) ** 2 <= 0.19 ** 2


def lock(x, y):
    body = 0.30 <= x <= 0.78 and 0.48 <= y <= 0.90
    shackle = (x - 0.54) ** 2 + (y - 0.48) ** 2
    return body or (0.13 ** 2 <= shackle <= 0.21 ** 2 and y <= 0.50)


def shade(state, colour, x, y):
    """RGBA of one sample point."""
    grey = (140, 146, 156)
    red = (226, 58, 52)
    white = (255, 255, 255)
    if state in ('new', 'new_empty') and dot(x, y):
        return red + (255,)
    if state == 'lock':
        if lock(x, y):
            return (236, 178, 40, 255)
        return grey + (255,) if bubble(x, y) else (0, 0, 0, 0)
    if not bubble(x, y):
        return (0, 0, 0, 0)
    if state == 'logout':
        return grey + (255,)
    if state in ('empty', 'new_empty') and ring_hole(x, y):
        return white + (255,)
    return colour + (255,)


def render(state, colour, size):
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    r, g, b, a = shade(state, colour, x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(c / acc[3])) for c in acc[:3]) + (int(round(alpha)),))
        pixels.append(row)
    return pixels


def dib(pixels):
    """A 32-bit BGRA device-independent bitmap with its AND mask, as an .ico entry holds it."""
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(data) + bytes(mask)


def write_ico(path, state, colour):
    pictures = [render(state, colour, size) for size in SIZES]
    entries = [dib(pixels) for pixels in pictures]
    out = bytearray(struct.pack('<HHH', 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for size, entry in zip(SIZES, entries):
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(entry), offset)
        offset += len(entry)
    for entry in entries:
        out += entry
    with open(path, 'wb') as f:
        f.write(out)
    # The program reads these before sign-in: a PNG needs no image-format plugin, an .ico does.
    for size, pixels in zip(SIZES, pictures):
        rows = [b''.join(bytes(p) for p in row) for row in pixels]
        write_rows('%s_%d.png' % (path[:-len('.ico')], size), size, size, rows)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'resources', 'image')
    common = (45, 108, 223)
    states = ('main', 'logout', 'new', 'empty', 'new_empty', 'lock')
    for state in states:
        write_ico(os.path.join(folder, 'icon_%s.ico' % state), state, common)
    for edition, colour in EDITION_COLOURS.items():
        for state in states[:-1]:
            write_ico(os.path.join(folder, 'customer', edition, 'icon_%s.ico' % state), state, colour)


if __name__ == '__main__':
    main()
