#!/usr/bin/env python3
"""Draws the pictures each edition keeps in its own resource folder besides its icons and artwork
(PNG, RGBA, smooth edges), in the edition's colour.

  make-edition-images.py [RESOURCE_IMAGE_FOLDER]

Into customer/<edition>/ of the folder: watermark.png (24 x 24: the edition's speech-bubble mark
with a white H, joined below captured images when the edition stamps them), btn_sticker.png (four
34 x 34 state frames 1 px apart: a sticker with a smile and a peeled corner, the chat window's
emoticon button where the edition has stickers) and btn_vorn_search.png (four 140 x 30 state
frames 1 px apart: a rounded bar with a document under a magnifier at its left, stretched with
40 px ends; the button's text starts at x 36).
"""

import os
import sys

from editions import EDITION_COLOURS
from pngcanvas import Canvas, any_of, but_not, circle, polygon, rect, ring, rounded, segment

GREY = (150, 150, 150)
LIGHT = (200, 200, 200)


def darker(colour):
    return tuple(round(c * 0.8) for c in colour)


def mark(colour):
    bubble = any_of(rounded(1, 2, 23, 18, 5), polygon([(5, 17), (5, 23), (11, 17)]))
    letter = any_of(rect(7.5, 5.5, 9.7, 14.5), rect(14.3, 5.5, 16.5, 14.5), rect(9, 9, 15, 11))
    return bubble, letter


def sticker(x, y):
    sheet = but_not(rounded(6, 6, 28, 28, 5), polygon([(20, 29), (29, 20), (29, 29)]))
    hollow = but_not(rounded(8, 8, 26, 26, 3.5), polygon([(18.5, 27), (27, 18.5), (27, 27)]))
    fold = any_of(segment((19.5, 27.5), (27.5, 19.5), 1), segment((19.5, 27.5), (19.5, 21), 1),
                  segment((19.5, 21), (27.5, 19.5), 1))
    face = any_of(circle(13.5, 14.5, 1.3), circle(20.5, 14.5, 1.3),
                  but_not(ring(17, 16.5, 4.5, 5.8), rect(0, 0, 34, 18.5), rect(19.5, 0, 34, 34)))
    return (sheet(x, y) and not hollow(x, y)) or fold(x, y) or face(x, y)


def document_search(x, y):
    page = but_not(any_of(rect(12, 7, 22, 22)), rect(13.5, 8.5, 20.5, 20.5))
    lines = any_of(rect(15, 11, 19, 12), rect(15, 14, 18, 15))
    lens = any_of(ring(21, 18, 2.6, 3.9), segment((23.8, 20.8), (27, 24), 1.1))
    return page(x, y) or lines(x, y) or lens(x, y)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'image')
    for edition, colour in EDITION_COLOURS.items():
        target = os.path.join(folder, 'customer', edition)

        watermark = Canvas(24, 24)
        bubble, letter = mark(colour)
        watermark.shape(colour, bubble)
        watermark.shape((255, 255, 255), letter)
        watermark.save(os.path.join(target, 'watermark.png'))

        button = Canvas(139, 34)
        for frame, look in enumerate((GREY, colour, darker(colour), LIGHT)):
            button.shape(look, sticker, frame * 35, 0, 34, 34)
        button.save(os.path.join(target, 'btn_sticker.png'))

        bar = Canvas(563, 30)
        looks = (((201, 207, 214), (255, 255, 255), colour), (colour, (244, 250, 255), colour),
                 (darker(colour), (230, 240, 248), darker(colour)), (LIGHT, (235, 235, 235), LIGHT))
        for frame, (rim, fill, glyph) in enumerate(looks):
            left = frame * 141
            bar.shape(rim, rounded(0, 0, 140, 30, 6), left, 0, 140, 30)
            bar.shape(fill, rounded(1, 1, 139, 29, 5), left, 0, 140, 30)
            bar.shape(glyph, document_search, left, 0, 140, 30)
        bar.save(os.path.join(target, 'btn_vorn_search.png'))


if __name__ == '__main__':
    main()
