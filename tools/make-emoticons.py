# The two emoticon collections shipped beside the program, drawn for it:
# python3 tools/make-emoticons.py resources/custom
# "sorba_1": twelve faces; "sorba_2": twelve signs. 120-pixel RGBA PNGs, 3x3 supersampled.
import math, os, sys
from pngwrite import png_from_function

S = 120
def png(path, px):
    png_from_function(path, S, S, lambda x, y: px[y * S + x])

def render(path, shape):
    n = 3
    px = []
    for y in range(S):
        for x in range(S):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c = shape((x + (sx + .5) / n) / S, (y + (sy + .5) / n) / S)
                    if c:
                        a = c[3] / 255 if len(c) > 3 else 1
                        for i in range(3): acc[i] += c[i] * a
                        acc[3] += a
            a = acc[3] / (n * n)
            px.append((0, 0, 0, 0) if acc[3] == 0 else tuple(int(acc[i] / acc[3]) for i in range(3)) + (int(a * 255),))
    png(path, px)

def circ(x, y, cx, cy, r): return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
def ell(x, y, cx, cy, rx, ry): return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
def ring(x, y, cx, cy, r, w): return abs(math.hypot(x - cx, y - cy) - r) <= w
def seg(x, y, ax, ay, bx, by, w):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) <= w
def arc(x, y, cx, cy, r, w, a0, a1):
    a = math.atan2(y - cy, x - cx)
    return ring(x, y, cx, cy, r, w) and a0 <= a <= a1
def heart(x, y, cx, cy, s):
    u, v = (x - cx) / s, (cy - y) / s + 0.25
    return (u * u + v * v - 1) ** 3 - u * u * v * v * v <= 0
def star(x, y, cx, cy, r):
    a = math.atan2(y - cy, x - cx) + math.pi / 2
    k = (a % (2 * math.pi / 5)) / (2 * math.pi / 5)
    edge = r * (0.45 + 0.55 * abs(2 * k - 1) ** 1.5)
    return math.hypot(x - cx, y - cy) <= edge

INK = (60, 40, 30)
WHITE = (255, 255, 255)
def face(colour, eyes, mouth, extra=None):
    def shape(x, y):
        if extra:
            c = extra(x, y)
            if c: return c
        if circ(x, y, .5, .5, .44):
            if ring(x, y, .5, .5, .42, .02): return tuple(max(0, v - 60) for v in colour)
            c = eyes(x, y) or mouth(x, y)
            return c or colour
        return None
    return shape

dots = lambda x, y: INK if circ(x, y, .36, .42, .05) or circ(x, y, .64, .42, .05) else None
smile = lambda x, y: INK if arc(x, y, .5, .52, .2, .025, .3, 2.85) else None
sad = lambda x, y: INK if arc(x, y, .5, .82, .2, .025, -2.6, -.55) else None
laugh = lambda x, y: ((200, 40, 40) if ell(x, y, .5, .66, .18, .12) and y > .6 else None)
happy_eyes = lambda x, y: INK if arc(x, y, .36, .46, .07, .02, -2.9, -.25) or arc(x, y, .64, .46, .07, .02, -2.9, -.25) else None
wink = lambda x, y: INK if circ(x, y, .36, .42, .05) or seg(x, y, .58, .43, .7, .43, .02) else None
oh = lambda x, y: INK if ring(x, y, .5, .68, .07, .02) else None
flat = lambda x, y: INK if seg(x, y, .38, .68, .62, .68, .022) else None
hearts = lambda x, y: (220, 30, 60) if heart(x, y, .36, .42, .08) or heart(x, y, .64, .42, .08) else None
shades = lambda x, y: (30, 30, 40) if ell(x, y, .35, .43, .12, .07) or ell(x, y, .65, .43, .12, .07) or seg(x, y, .2, .4, .8, .4, .015) else None
sleepy = lambda x, y: INK if seg(x, y, .29, .44, .43, .44, .02) or seg(x, y, .57, .44, .71, .44, .02) else None
angry_eyes = lambda x, y: INK if circ(x, y, .36, .46, .045) or circ(x, y, .64, .46, .045) or seg(x, y, .27, .32, .43, .39, .02) or seg(x, y, .57, .39, .73, .32, .02) else None
tongue = lambda x, y: (230, 90, 110) if ell(x, y, .55, .74, .08, .09) and y > .66 else smile(x, y)
kiss = lambda x, y: (220, 30, 60) if heart(x, y, .52, .68, .06) else None
zz = lambda x, y: (90, 130, 220) if seg(x, y, .78, .12, .9, .12, .015) or seg(x, y, .9, .12, .78, .24, .015) or seg(x, y, .78, .24, .9, .24, .015) else None

YELLOW, ORANGE, PINK, BLUE, GREEN, RED = (255, 205, 60), (255, 160, 60), (255, 170, 190), (130, 190, 255), (140, 215, 120), (255, 110, 90)
faces = [
    ('01_smile', face(YELLOW, dots, smile)),
    ('02_laugh', face(YELLOW, happy_eyes, laugh)),
    ('03_wink', face(ORANGE, wink, smile)),
    ('04_sad', face(BLUE, dots, sad)),
    ('05_surprised', face(YELLOW, dots, oh)),
    ('06_love', face(PINK, hearts, smile)),
    ('07_cool', face(ORANGE, shades, smile)),
    ('08_sleepy', face(BLUE, sleepy, flat, zz)),
    ('09_angry', face(RED, angry_eyes, sad)),
    ('10_tongue', face(GREEN, dots, tongue)),
    ('11_neutral', face(GREEN, dots, flat)),
    ('12_kiss', face(PINK, happy_eyes, kiss)),
]

def sun(x, y):
    if circ(x, y, .5, .5, .2): return (255, 190, 30)
    a = math.atan2(y - .5, x - .5)
    if .26 < math.hypot(x - .5, y - .5) < .42 and (a * 8 / (2 * math.pi)) % 1 < .35: return (255, 150, 30)
def moon(x, y): return (250, 215, 90) if circ(x, y, .5, .5, .34) and not circ(x, y, .64, .4, .3) else None
def cloud(x, y): return (150, 180, 220) if circ(x, y, .38, .55, .17) or circ(x, y, .58, .45, .2) or circ(x, y, .7, .6, .14) or (ell(x, y, .52, .66, .3, .09)) else None
def drop(x, y):
    if circ(x, y, .5, .6, .2): return (60, 150, 240)
    return (60, 150, 240) if .18 < y < .6 and abs(x - .5) < (y - .18) * .5 else None
def flower(x, y):
    if circ(x, y, .5, .5, .1): return (255, 200, 40)
    for k in range(5):
        a = k * 2 * math.pi / 5 - math.pi / 2
        if circ(x, y, .5 + .2 * math.cos(a), .5 + .2 * math.sin(a), .13): return (240, 110, 160)
def check(x, y):
    if seg(x, y, .25, .52, .43, .7, .06) or seg(x, y, .43, .7, .76, .3, .06): return WHITE
    return (70, 180, 90) if circ(x, y, .5, .5, .44) else None
def cross(x, y):
    if seg(x, y, .32, .32, .68, .68, .06) or seg(x, y, .68, .32, .32, .68, .06): return WHITE
    return (230, 80, 70) if circ(x, y, .5, .5, .44) else None
def gift(x, y):
    if abs(x - .5) < .05 and .3 < y < .85 or abs(y - .45) < .04 and .15 < x < .85: return (230, 50, 60)
    if ell(x, y, .4, .25, .1, .06) or ell(x, y, .6, .25, .1, .06): return (230, 50, 60)
    return (60, 160, 220) if .15 < x < .85 and .32 < y < .85 else None
def note(x, y):
    if ell(x, y, .36, .72, .1, .07) or ell(x, y, .66, .64, .1, .07): return (110, 80, 200)
    if seg(x, y, .45, .72, .45, .22, .02) or seg(x, y, .75, .64, .75, .14, .02) or seg(x, y, .45, .22, .75, .14, .05): return (110, 80, 200)
def bolt(x, y):
    pts = [(.58, .08), (.28, .55), (.5, .55), (.4, .92), (.74, .42), (.52, .42), (.66, .08)]
    inside = False
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay): inside = not inside
    return (255, 200, 0) if inside else None
signs = [
    ('01_heart', lambda x, y: (230, 40, 80) if heart(x, y, .5, .5, .36) else None),
    ('02_star', lambda x, y: (255, 195, 30) if star(x, y, .5, .53, .44) else None),
    ('03_sun', sun), ('04_moon', moon), ('05_cloud', cloud), ('06_drop', drop), ('07_flower', flower),
    ('08_check', check), ('09_cross', cross), ('10_gift', gift), ('11_note', note), ('12_bolt', bolt),
]
out = sys.argv[1]
for folder, shapes in (('sorba_1', faces), ('sorba_2', signs)):
    os.makedirs(os.path.join(out, folder), exist_ok=True)
    for name, shape in shapes:
        render(os.path.join(out, folder, name + '.png'), shape)
