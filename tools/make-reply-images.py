# The reply rows' pictures (the like/reply button strips, the edit and delete marks, the
# sub-reply mark): python3 tools/make-reply-images.py resources/image
import sys
from pngwrite import png_from_function
png = png_from_function
T = (0, 0, 0, 0)
def circle(cx, cy, r, x, y): return (x + .5 - cx) ** 2 + (y + .5 - cy) ** 2 <= r * r
out = sys.argv[1]
GREY, BLUE = (150, 150, 150, 255), (0, 168, 255, 255)
# Three rows of four 13 x 13 state frames (51 x 13 each, frames 13 px apart minus the last):
# like off, like on, reply.
def buttons(x, y):
    row, ly = divmod(y, 13)
    lx = x % 13
    if x >= 52 or lx >= 13: return T
    c = BLUE if row == 1 or (x // 13) == 1 else GREY
    if row in (0, 1):
        heart = circle(4, 5, 2.8, lx, ly) or circle(9, 5, 2.8, lx, ly) or (ly >= 5 and abs(lx + .5 - 6.5) <= 11 - ly and ly < 11)
        return c if heart else T
    return c if ((1 <= lx <= 11 and 2 <= ly <= 8) or (3 <= lx <= 5 and 9 <= ly <= 11)) else T
png(out + '/btn_reply.png', 51, 39, buttons)
# Edit mark (pencil) at x 0 and delete mark (cross) at x 12, 11 x 11 each.
def marks(x, y):
    if x < 11:
        return GREY if abs((10 - x) - y) <= 1 and 1 <= y <= 10 else T
    lx = x - 12
    if lx < 0: return T
    return GREY if (abs(lx - y) <= 0 or abs((10 - lx) - y) <= 0) and 1 <= y <= 9 and 1 <= lx <= 9 else T
png(out + '/btn_reply_edit.png', 23, 11, marks)
# The sub-reply mark: an angle pointing right.
def mark(x, y):
    return GREY if (x == 2 and y <= 7) or (y == 7 and 2 <= x <= 10) or (abs(y - 7) + (11 - x) <= 3 and x >= 8) else T
png(out + '/icon_reply.png', 12, 12, mark)
