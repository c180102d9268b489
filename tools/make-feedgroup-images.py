# The feed-group list's and ordering dialog's pictures (section triangles, the arrow to a team's
# page, the drag handle in three states) and the group settings pages' ones (the member filter,
# the help mark, the red leave button): python3 tools/make-feedgroup-images.py resources/image
import zlib, struct, sys
from pngcanvas import Canvas, any_of, but_not, circle, polygon, rect, ring, rounded, segment
def png(path, w, h, px):
    raw = b''.join(b'\x00' + b''.join(bytes(px(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)
T = (0, 0, 0, 0)
out = sys.argv[1]
DARK = (75, 75, 75, 255)
# Two 11 x 10 triangles 12 px apart: pointing up (open section), pointing down (closed section).
def triangles(x, y):
    part, lx = divmod(x, 12)
    if lx > 10: return T
    yy = y if part == 1 else 9 - y
    return DARK if 1 <= yy <= 8 and abs(lx - 5) <= (8 - yy) * 5 / 7 + 0.2 else T
png(out + '/icon_open_close.png', 23, 10, triangles)
# An 18 x 18 chevron pointing right, grey.
def arrow(x, y):
    d = abs(y - 8.5)
    return (165, 165, 165, 255) if 3 <= y <= 14 and abs((x - 6) - (5.5 - d)) <= 1.2 else T
png(out + '/btn_arrow_right.png', 18, 18, arrow)
# Three 20 x 20 drag handles 21 px apart (normal, hovered, selected): three bars.
def drag(x, y):
    part, lx = divmod(x, 21)
    if lx > 19: return T
    colour = [(190, 190, 190, 255), (120, 120, 120, 255), (0, 168, 255, 255)][part]
    return colour if 4 <= lx <= 15 and y in (5, 6, 9, 10, 13, 14) else T
png(out + '/btn_fav_drag.png', 62, 20, drag)
# The member list's labels: 30 x 16 rounded pills (10 px ends), green for "myself", blue for "admin".
def pill(colour):
    def px(x, y):
        r = 7.5
        cx = min(max(x + .5, r + .5), 30 - r - .5)
        return colour if (x + .5 - cx) ** 2 + (y + .5 - 8) ** 2 <= r * r else T
    return px
png(out + '/bg_label_green.png', 30, 16, pill((76, 185, 99, 255)))
png(out + '/bg_label_blue.png', 30, 16, pill((0, 168, 255, 255)))
# The banish page's member filter: two rows of four 24 x 24 state frames 1 px apart (normal, hover,
# pressed, disabled), off at y 0 and on at y 25; the page cuts the two rows apart at half the
# height. A person beside a funnel; grey when off, blue when on.
person_filter = any_of(circle(9, 8, 3.6), but_not(circle(9, 21, 7.2), rect(0, 18.5, 24, 30)),
                       polygon([(13.5, 12), (22, 12), (19, 15.5), (19, 20), (16.5, 21.5), (16.5, 15.5)]))
filter_people = Canvas(99, 49)
for row, looks in enumerate([[(150, 150, 150), (0, 168, 255), (0, 130, 210), (200, 200, 200)],
                             [(0, 168, 255), (0, 150, 230), (0, 120, 200), (160, 215, 245)]]):
    for frame, colour in enumerate(looks):
        filter_people.shape(colour, person_filter, frame * 25, row * 25, 24, 24)
filter_people.save(out + '/btn_filter_people.png')
# The notification page's help mark: a 12 x 12 grey disc with a white question mark.
help_mark = Canvas(12, 12)
help_mark.shape((160, 160, 160), circle(6, 6, 6))
help_mark.shape((255, 255, 255), any_of(but_not(ring(6, 4.6, 1.5, 2.6), rect(0, 4.6, 5.5, 12)),
                                        segment((6.4, 6.9), (6, 7.6), 0.6), circle(6, 9.5, 0.8)))
help_mark.save(out + '/btn_help.png')
# The leave page's button: the kit's round button (four 60 x 40 pills 1 px apart, a darker 1 px
# rim; stretched with 15 px ends) in red.
round_red = Canvas(243, 40)
for frame, (rim, fill) in enumerate([((196, 52, 44), (228, 68, 58)), ((210, 66, 56), (243, 88, 76)),
                                     ((168, 40, 33), (198, 52, 43)), ((185, 185, 185), (200, 200, 200))]):
    left = frame * 61
    round_red.shape(rim, rounded(left, 0, left + 60, 40, 20))
    round_red.shape(fill, rounded(left + 1, 1, left + 59, 39, 19))
round_red.save(out + '/btn_round_red.png')
