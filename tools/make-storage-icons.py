#!/usr/bin/env python3
"""Draws the storage windows' pictures into resources/image (PNG, RGBA, smooth edges).

  make-storage-icons.py [RESOURCE_IMAGE_FOLDER]

img_folder_none.png (96 x 72: an open grey folder, the empty list), AllViewImageIcon.png (80 x 80:
a grey landscape, a picture not loaded yet), icon_share_state.png (20 x 20: a blue share mark),
btn_fav_list_on_off.png (25 x 12: a gold star, then a grey one), btn_directory.png (four 40 x 30
frames: a folder tree), btn_file_menu.png (99 wide: four 24 x 24 frames of an open mark at y 0, a
download arrow at y 25, a cloud at y 50, a go-to arrow at y 75 and a bin at y 100), btn_tab_file_chat.png
(363 x 61: the feed-group tab at y 0 and the chat tab at y 31, checked at x 0, unchecked at x 273, 90 x 30
each), btn_cloud_link.png (20 x 20: a blue cloud), icon_attach_file.png (17 x 17: a paper clip).
"""

import math
import os
import sys
from pngcanvas import Canvas, circle, polygon, rect

BLUE = (0, 168, 255)
GREY = (150, 150, 150)
LIGHT = (205, 205, 205)
GOLD = (255, 190, 0)


def star(cx, cy, outer, inner):
    points = [(cx + (outer if i % 2 == 0 else inner) * math.sin(i * math.pi / 5),
               cy - (outer if i % 2 == 0 else inner) * math.cos(i * math.pi / 5)) for i in range(10)]
    return polygon(points)


def main(folder):
    folder_none = Canvas(96, 72)
    folder_none.shape(LIGHT, rect(8, 14, 40, 22))
    folder_none.shape(LIGHT, rect(8, 20, 88, 64))
    folder_none.shape((235, 235, 235), rect(12, 28, 84, 60))
    folder_none.save(os.path.join(folder, 'img_folder_none.png'))

    picture = Canvas(80, 80)
    picture.shape((225, 225, 225), rect(0, 0, 80, 80))
    picture.shape(GREY, lambda x, y: y > 58 - (20 - abs(x - 30)) * 1.2 and y < 66 and 10 < x < 70)
    picture.shape(LIGHT, circle(56, 24, 7))
    picture.save(os.path.join(folder, 'AllViewImageIcon.png'))

    share = Canvas(20, 20)
    share.shape(BLUE, circle(10, 10, 9.5))
    share.shape((255, 255, 255), lambda x, y: abs(y - 10 + (x - 10) * 0.5) < 1.2 and 5 < x < 15)
    share.shape((255, 255, 255), circle(14, 7, 2.2))
    share.shape((255, 255, 255), circle(6, 11, 2.2))
    share.save(os.path.join(folder, 'icon_share_state.png'))

    stars = Canvas(25, 12)
    stars.shape(GOLD, star(6, 6.5, 6, 2.6), 0, 0, 12, 12)
    stars.shape(LIGHT, star(6, 6.5, 6, 2.6), 13, 0, 12, 12)
    stars.save(os.path.join(folder, 'btn_fav_list_on_off.png'))

    directory = Canvas(163, 30)
    for frame, colour in enumerate([GREY, BLUE, BLUE, LIGHT]):
        ox = frame * 41
        directory.shape(colour, rect(8, 6, 20, 10), ox, 0, 40, 30)
        directory.shape(colour, rect(8, 9, 32, 24), ox, 0, 40, 30)
    directory.save(os.path.join(folder, 'btn_directory.png'))

    menu = Canvas(99, 125)
    for frame, colour in enumerate([GREY, BLUE, BLUE, LIGHT]):
        ox = frame * 25
        menu.shape(colour, rect(10.5, 4, 13.5, 14), ox, 25, 24, 24)
        menu.shape(colour, lambda x, y: 12 - abs(x - 12) > y - 10 and y > 12 and y < 19, ox, 25, 24, 24)
        menu.shape(colour, rect(5, 18.5, 19, 20.5), ox, 25, 24, 24)
        menu.shape(colour, lambda x, y: 4 <= x <= 20 and 5 <= y <= 19 and not (6 <= x <= 18 and 9 <= y <= 17),
                   ox, 0, 24, 24)
        menu.shape(colour, rect(4, 5, 20, 8), ox, 0, 24, 24)
        menu.shape(colour, circle(9, 13, 4.5), ox, 50, 24, 24)
        menu.shape(colour, circle(15, 12, 5.5), ox, 50, 24, 24)
        menu.shape(colour, rect(5, 13, 20, 17.5), ox, 50, 24, 24)
        menu.shape(colour, rect(4, 10.5, 15, 13.5), ox, 75, 24, 24)
        menu.shape(colour, lambda x, y: x >= 13 and x <= 20 and abs(y - 12) < (20 - x) * 0.9, ox, 75, 24, 24)
        menu.shape(colour, rect(5, 5, 19, 7), ox, 100, 24, 24)
        menu.shape(colour, rect(10, 3, 14, 5), ox, 100, 24, 24)
        menu.shape(colour, lambda x, y: 7 <= x <= 17 and 8 <= y <= 20 and not (9 <= x <= 15 and 8 <= y <= 18),
                   ox, 100, 24, 24)
    menu.save(os.path.join(folder, 'btn_file_menu.png'))

    tabs = Canvas(363, 61)
    for y in (0, 31):
        tabs.shape(BLUE, rect(0, 0, 90, 30), 0, y, 90, 30)
        tabs.shape((255, 255, 255), rect(1.5, 1.5, 88.5, 28.5), 0, y, 90, 30)
        tabs.shape(LIGHT, rect(0, 0, 90, 30), 273, y, 90, 30)
        tabs.shape((255, 255, 255), rect(1, 1, 89, 29), 273, y, 90, 30)
    tabs.save(os.path.join(folder, 'btn_tab_file_chat.png'))

    cloud = Canvas(20, 20)
    cloud.shape(BLUE, circle(7, 11, 4.5))
    cloud.shape(BLUE, circle(12.5, 9, 5.5))
    cloud.shape(BLUE, rect(3, 11, 18, 15.5))
    cloud.save(os.path.join(folder, 'btn_cloud_link.png'))

    clip = Canvas(17, 17)
    clip.shape(GREY, lambda x, y: 2.2 <= math.hypot(x - 8.5, y - 5) <= 3.6 and y <= 5)
    clip.shape(GREY, lambda x, y: (4.9 <= x <= 6.3 or 10.7 <= x <= 12.1) and 5 <= y <= 12)
    clip.shape(GREY, lambda x, y: 2.2 <= math.hypot(x - 8.5, y - 12) <= 3.6 and y >= 12)
    clip.save(os.path.join(folder, 'icon_attach_file.png'))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'resources', 'image'))
