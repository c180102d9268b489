# The feed-group list's and ordering dialog's pictures (section triangles, the arrow to a team's
# page, the drag handle in three states): python3 tools/make-feedgroup-images.py resources/image
import zlib, struct, sys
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
