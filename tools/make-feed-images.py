# The feed list's pictures (counter icons, header-card buttons, the empty-feed picture, the card
# decoration, the group-link arrow and the files icon), the post page's (the likers' next arrow, the
# file list's save icons and buttons) and the composer's forced-alert icon:
# python3 tools/make-feed-images.py resources/image
import math, sys
from pngwrite import png_from_function
from pngcanvas import Canvas, any_of, but_not, polygon, rect, rounded, segment
import pngcanvas
png = png_from_function
T = (0, 0, 0, 0)
def circle(cx, cy, r, x, y): return (x + .5 - cx) ** 2 + (y + .5 - cy) ** 2 <= r * r
out = sys.argv[1]
# Counter icons, 16 px apart: like (grey heart-ish), liked (blue), reply (bubble), number (hash).
# The two heart rows are also the post page's like-button skins: four 16 px frames 1 px apart
# (normal, hover, pressed, disabled), 67 px in all; the other rows use the first 16 columns.
HEARTS = [[(150, 150, 150, 255), (120, 120, 120, 255), (100, 100, 100, 255), (200, 200, 200, 255)],
          [(0, 168, 255, 255), (0, 150, 230, 255), (0, 120, 200, 255), (160, 215, 245, 255)]]
def feed(x, y):
    part, yy = divmod(y, 16) if y < 32 else ((2, y - 33) if y < 49 else (3, y - 50))
    if y in (32, 49) or yy >= 16: return T
    if part in (0, 1):
        frame, x = divmod(x, 17)
        if x == 16: return T
        c = HEARTS[part][frame]
        return c if (circle(5, 6, 3.5, x, yy) or circle(11, 6, 3.5, x, yy) or (yy >= 6 and abs(x + .5 - 8) <= 14 - yy - 0.5 and yy < 14)) else T
    if x >= 16: return T
    if part == 2:
        return (150, 150, 150, 255) if ((2 <= x <= 13 and 2 <= yy <= 10) or (4 <= x <= 6 and 11 <= yy <= 13)) else T
    return (150, 150, 150, 255) if (x in (5, 10) and 2 <= yy <= 13) or (yy in (5, 10) and 2 <= x <= 13) else T
png(out + '/btn_feed.png', 67, 66, feed)
def cover(x, y):
    hover = x >= 31
    lx = x % 31
    row = min(y // 31, 3)
    ly = y - row * 31
    base = (255, 255, 255, 230 if hover else 150)
    if not circle(15.5, 15.5, 15, lx, ly): return T
    inner = [circle(15.5, 15.5, 5, lx, ly), (9 <= lx <= 22 and 9 <= ly <= 22 and (ly - 9) % 5 < 2),
             circle(15.5, 12, 4, lx, ly) or (8 <= lx <= 23 and 18 <= ly <= 22), (10 <= lx <= 21 and 8 <= ly <= 23)][row]
    return (0, 120, 200, 255) if inner else base
png(out + '/btn_cover.png', 62, 123, cover)
def fav(x, y):
    state = x // 31
    lx = x % 31
    if not circle(15.5, 15.5, 15, lx, y): return T
    star = abs(lx + .5 - 15.5) + abs(y + .5 - 15.5) * 0.7 <= 7
    if star: return (255, 200, 0, 255) if state == 2 else (255, 255, 255, 255)
    return (255, 255, 255, 230 if state else 150) if state != 2 else (255, 255, 255, 230)
png(out + '/btn_cover_fav.png', 93, 31, fav)
png(out + '/icon_empty_feed.png', 100, 80, lambda x, y: (200, 200, 200, 255) if (10 <= x <= 89 and 10 <= y <= 69 and (x in (10, 89) or y in (10, 69) or (y - 20) % 12 == 0 and 20 <= x <= 79)) else T)
png(out + '/bg_team_cover.png', 160, 200, lambda x, y: (255, 255, 255, 40) if circle(120, 80, 70, x, y) or circle(40, 170, 40, x, y) else T)
png(out + '/img_arrow.png', 7, 11, lambda x, y: (150, 150, 150, 255) if abs(y - 5) <= 5 - x and x <= 5 and abs(y - 5) >= 4 - x else T)
png(out + '/icon_file.png', 16, 20, lambda x, y: (150, 150, 150, 255) if (2 <= x <= 13 and 1 <= y <= 18 and (x in (2, 13) or y in (1, 18) or (y in (6, 10, 14) and 5 <= x <= 10))) else T)
# The feed-group balloon: a brand-blue rounded bubble with its pointer up at the right (stretched:
# 10 px left, 1 px middle, 50 px right), and its white close cross.
def balloon(x, y):
    body = 8 <= y <= 68 and 1 <= x <= 180 and not ((x < 4 or x > 177) and (y < 11 or y > 65))
    pointer = y < 8 and abs(x + .5 - 150) <= y
    return (0, 168, 255, 240) if body or pointer else T
png(out + '/bg_newfeed_balloon.png', 182, 70, balloon)
png(out + '/btn_newfeed_balloon_close.png', 9, 9, lambda x, y: (255, 255, 255, 255) if x == y or x == 8 - y else T)
# The feed tab's page-button icons, 19 px apart by 20: column 0 selected (blue), column 1 normal
# (grey); rows: news feed (lines), my page (a person), create group (a plus).
def tab_icon(x, y):
    col, lx = divmod(x, 20)
    row, ly = divmod(y, 20)
    if lx > 18 or ly > 18: return T
    c = (0, 168, 255, 255) if col == 0 else (120, 120, 120, 255)
    shape = [(2 <= lx <= 16 and ly in (3, 4, 9, 10, 15)),
             circle(9.5, 6, 4, lx, ly) or (3 <= lx <= 15 and 12 <= ly <= 16),
             (8 <= lx <= 10 and 2 <= ly <= 16) or (2 <= lx <= 16 and 8 <= ly <= 10)][row]
    return c if shape else T
png(out + '/icon_main_feed.png', 39, 59, tab_icon)
# The floating write button: four 50 x 50 frames (normal, hover, pressed, disabled), a blue disc
# with a white pencil stroke.
def write_button(x, y):
    frame, lx = divmod(x, 50)
    if not circle(25, 25, 24, lx, y): return T
    if abs((lx - 25) + (y - 25)) <= 2 and abs(lx - y) <= 22 and 14 <= lx <= 36: return (255, 255, 255, 255)
    return [(0, 168, 255, 255), (0, 150, 230, 255), (0, 120, 200, 255), (190, 190, 190, 255)][frame]
png(out + '/btn_new_feed.png', 200, 50, write_button)
# The likers row's next button (10 x 30, one image): a grey chevron to the right.
like_more = Canvas(10, 30)
like_more.shape((150, 150, 150), any_of(segment((3, 11), (7, 15), 0.9), segment((7, 15), (3, 19), 0.9)))
like_more.save(out + '/btn_like_more.png')
# The file list's save marks: a downward arrow onto a tray (to the computer) and a cloud with an
# arrow cut out of it (to the personal cloud), as 14 x 14 grey header icons and, white on the
# grey disc of the row's remove button, as 16 x 16 row buttons.
def down_arrow(cx, top, bottom, half):
    return any_of(segment((cx, top), (cx, bottom), half),
                  polygon([(cx - 3.2 * half, bottom - 2.4 * half), (cx + 3.2 * half, bottom - 2.4 * half),
                           (cx, bottom + 1.2 * half)]))
def cloud(cx, cy, scale):
    return any_of(pngcanvas.circle(cx - 2.2 * scale, cy + 0.6 * scale, 2.2 * scale), pngcanvas.circle(cx + 0.6 * scale, cy - 0.6 * scale, 3 * scale),
                  pngcanvas.circle(cx + 3 * scale, cy + 1 * scale, 1.9 * scale),
                  rounded(cx - 4.4 * scale, cy + 0.4 * scale, cx + 4.9 * scale, cy + 2.9 * scale, 1.2 * scale))
def to_pc(size):
    s = size / 14
    return any_of(down_arrow(7 * s, 1.5 * s, 8 * s, 0.9 * s), rect(2 * s, 11 * s, 12 * s, 12.6 * s),
                  rect(2 * s, 8.5 * s, 3.4 * s, 12.6 * s), rect(10.6 * s, 8.5 * s, 12 * s, 12.6 * s))
def to_cloud(size):
    s = size / 14
    return but_not(cloud(7 * s, 6.2 * s, 1.3 * s), down_arrow(7 * s, 3.4 * s, 8.2 * s, 1.0 * s))
HEADER_GREY = (120, 120, 120)
for name, glyph in (('icon_all_down', to_pc(14)), ('icon_all_down_cloud', to_cloud(14))):
    icon = Canvas(14, 14)
    icon.shape(HEADER_GREY, glyph)
    icon.save(out + '/' + name + '.png')
for name, glyph in (('btn_reply_down', to_pc(11)), ('btn_reply_cloud', to_cloud(11))):
    button = Canvas(16, 16)
    button.shape((200, 200, 200), pngcanvas.circle(8, 8, 8))
    button.shape((255, 255, 255), lambda x, y: glyph(x - 2.5, y - 2.5))
    button.save(out + '/' + name + '.png')
# The composer's forced-alert notice: the message box's 40 x 40 orange disc, with a white bell.
alarm = Canvas(40, 40)
alarm.shape((255, 170, 0), pngcanvas.circle(20, 20, 20))
alarm.shape((255, 255, 255), any_of(
    polygon([(12, 26), (14, 22.5), (14, 16.5), (16, 12.8), (20, 11.2), (24, 12.8), (26, 16.5), (26, 22.5), (28, 26)]),
    pngcanvas.circle(20, 10.6, 1.6), pngcanvas.circle(20, 27.6, 2.6)))
alarm.save(out + '/icon_alert_alarm.png')
