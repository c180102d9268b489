"""Smooth-edged drawing for the picture scripts in tools/: shapes are tests inside(x, y) in pixel
units, painted 4 x 4 supersampled over what is already there; written by pngwrite."""
import math

from pngwrite import png_from_bytes

SAMPLES = 4


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [0] * (width * height * 4)

    def shape(self, colour, inside, ox=0, oy=0, w=None, h=None):
        """Paints where inside(x, y) holds, (x, y) in the frame at (ox, oy), supersampled."""
        w = w or self.width
        h = h or self.height
        for y in range(h):
            for x in range(w):
                hits = sum(inside(x + (i + 0.5) / SAMPLES, y + (j + 0.5) / SAMPLES)
                           for i in range(SAMPLES) for j in range(SAMPLES))
                if hits:
                    at = ((oy + y) * self.width + ox + x) * 4
                    alpha = hits / (SAMPLES * SAMPLES) * (colour[3] / 255 if len(colour) > 3 else 1)
                    old = self.pixels[at + 3] / 255
                    total = alpha + old * (1 - alpha)
                    for c in range(3):
                        self.pixels[at + c] = int((colour[c] * alpha + self.pixels[at + c] * old * (1 - alpha)) / total)
                    self.pixels[at + 3] = int(total * 255)

    def save(self, path):
        png_from_bytes(path, self.width, self.height, self.pixels)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, inner, outer):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rounded(x0, y0, x1, y1, r):
    """A rectangle with corners of radius r."""
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and math.hypot(x - cx, y - cy) <= r
    return inside


def segment(a, b, half):
    """A stroke of half-width `half` from a to b with round ends."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) <= half
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def any_of(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def but_not(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)
