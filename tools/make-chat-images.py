#!/usr/bin/env python3
"""Draws the chat lists' and the message read view's pictures into resources/image (PNG, RGBA,
smooth edges).

  make-chat-images.py [RESOURCE_IMAGE_FOLDER]

bg_state.png (49 x 40): the user list's status-message bubble, translucent blue with its pointer at
the left, stretched by the row with 25 px kept at the left and 20 at the right (so its corners lie
there). img_department.png (40 x 40): a department row's picture, drawn as a circle: the default
photo's grey-blue ground with a white organisation chart. PrevIcon.png (12 x 12): the read view's
"more messages" mark, a circular arrow in the button text's colour.
"""

import os
import sys

from pngcanvas import Canvas, any_of, but_not, circle, polygon, rect, ring, rounded

BLUE = (0, 168, 255)
PHOTO_GROUND = (206, 212, 220)
WHITE = (255, 255, 255)
MORE_TEXT = (101, 109, 122)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'image')

    bubble = Canvas(49, 40)
    body = any_of(rounded(7, 1, 48, 39, 8), polygon([(7.5, 15), (1, 20), (7.5, 25)]))
    inner = any_of(rounded(8, 2, 47, 38, 7), polygon([(8.5, 16.4), (2.8, 20), (8.5, 23.6)]))
    bubble.shape(BLUE + (150,), but_not(body, inner))
    bubble.shape(BLUE + (40,), inner)
    bubble.save(os.path.join(folder, 'bg_state.png'))

    department = Canvas(40, 40)
    department.shape(PHOTO_GROUND, rect(0, 0, 40, 40))
    department.shape(WHITE, any_of(rounded(16, 9, 24, 16, 1.5), rect(19.3, 16, 20.7, 20),
                                   rect(11.3, 19.3, 28.7, 20.7), rect(10.3, 20, 11.7, 24), rect(28.3, 20, 29.7, 24),
                                   rect(19.3, 20, 20.7, 24), rounded(7, 24, 15, 31, 1.5),
                                   rounded(16, 24, 24, 31, 1.5), rounded(25, 24, 33, 31, 1.5)))
    department.save(os.path.join(folder, 'img_department.png'))

    more = Canvas(12, 12)
    more.shape(MORE_TEXT, any_of(but_not(ring(6, 6.5, 3.2, 4.7), rect(0, 0, 6, 6.5)),
                                 polygon([(7, -0.2), (7, 5.0), (3.4, 2.4)])))
    more.save(os.path.join(folder, 'PrevIcon.png'))


if __name__ == '__main__':
    main()
