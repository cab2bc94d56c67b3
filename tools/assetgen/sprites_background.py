"""Parallax background layers, 640x360 px each, tiling horizontally.

Three sheets with one frame each, so the engine can wrap each texture:
  bg_sky (opaque: gradient, sun, clouds), bg_hills (far hills, transparent above),
  bg_trees (near tree line, transparent above). Drawn at 32 px per unit like
  everything else they span 20x11.25 units; pivot at the centre.
"""
import math
import random

from canvas import Canvas
from palette import GREEN, OUTLINE, SKY, TEAL, WHITE, YELLOW, mix, shade
from sheet import Sheet

W, H = 640, 360
TAU = 2 * math.pi


def _wave(x, terms):
    return sum(a * math.sin(TAU * k * x / W + ph) for k, a, ph in terms)


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def sky():
    cv = Canvas(W, H)
    top, mid, low = (82, 164, 236), SKY[1], (206, 238, 255)
    for y in range(H):
        t = y / (H - 1)
        # banded gradient with ordered dithering between the bands
        bands = 9
        v = t * bands
        for x in range(W):
            b = int(v + (BAYER[y % 4][x % 4] / 16.0 - 0.5) * 0.9)
            tt = max(0, min(bands, b)) / bands
            c = mix(top, mid, tt / 0.6) if tt < 0.6 else mix(mid, low, (tt - 0.6) / 0.4)
            cv.px[y * W + x] = c + (255,)
    # sun
    cv.circle(508, 70, 30, (255, 250, 214))
    cv.circle(508, 70, 24, YELLOW[3])
    cv.circle(504, 66, 12, (255, 252, 226))
    rnd = random.Random(3)
    sky_only = list(cv.px)  # the clouds' flat bottoms are cut back to this
    for k in range(7):
        cx, cy = rnd.randrange(W), rnd.randrange(40, 210)
        _cloud(cv, cx, cy, rnd.uniform(0.7, 1.3), rnd, sky_only)
    return cv


def _cloud(cv, cx, cy, s, rnd, sky_only):
    puffs = [(0, 0, 22), (-26, 8, 16), (26, 6, 18), (-12, -12, 16), (12, -14, 18), (44, 12, 12), (-44, 12, 11)]
    puffs = [(dx * s, dy * s, r * s) for dx, dy, r in puffs]
    shadow = (196, 226, 248)
    for layer, col in ((0, shadow), (1, WHITE)):
        for dx, dy, r in puffs:
            for ox in (-W, 0, W):  # wrap around the horizontal seam
                cv.circle(cx + dx + ox, cy + dy - layer * 3, r - layer * 1.5, col)
    # A flat bottom: the sky comes back below it (the sky stays opaque).
    for y in range(int(cy + 12 * s), min(H, int(cy + 20 * s))):
        for x in range(int(cx - 56 * s), int(cx + 56 * s)):
            i = y * W + x % W
            cv.px[i] = sky_only[i]


def _fill_under(cv, height_fn, color_fn):
    for x in range(W):
        top = int(height_fn(x))
        for y in range(max(0, top), H):
            cv.px[y * W + x] = color_fn(x, y, top) + (255,)


def hills():
    cv = Canvas(W, H)
    far = mix(TEAL[2], SKY[2], 0.55)
    near = mix(GREEN[2], SKY[2], 0.45)

    def h1(x):
        return 170 + _wave(x, [(1, 30, 0.3), (3, 16, 1.2), (5, 7, 2.0)])

    def h2(x):
        return 220 + _wave(x, [(2, 26, 2.1), (4, 10, 0.4), (7, 5, 1.0)])

    _fill_under(cv, h1, lambda x, y, t: shade(far, 1.12) if y - t < 3 else far)
    _fill_under(cv, h2, lambda x, y, t: shade(near, 1.15) if y - t < 3 else
                (mix(near, far, 0.2) if (x // 3 + y // 3) % 9 == 0 else near))
    # a few tiny distant trees on the near hills
    rnd = random.Random(5)
    for k in range(14):
        x = rnd.randrange(W)
        y = int(h2(x))
        c = shade(near, 0.85)
        for ox in (-W, 0, W):
            cv.rect(x - 1 + ox, y - 6, 2, 8, c)
            cv.circle(x + ox, y - 10, 6, c)
            cv.circle(x - 1 + ox, y - 12, 3, shade(near, 1.05))
    return cv


def trees():
    cv = Canvas(W, H)
    base = mix(GREEN[1], SKY[1], 0.38)
    dark = shade(base, 0.8)
    light = mix(GREEN[2], SKY[2], 0.35)
    rnd = random.Random(9)
    ground_y = 300
    # canopy blobs along the bottom; positions wrap around the seam
    blobs = []
    x = 0
    while x < W:
        r = rnd.uniform(22, 38)
        blobs.append((x, ground_y - rnd.uniform(30, 70), r))
        x += r * 1.1
    for bx, by, r in blobs:
        for ox in (-W, 0, W):
            cv.rect(int(bx - 4 + ox), int(by), 8, H - int(by), shade(dark, 0.8))
    for bx, by, r in blobs:
        for ox in (-W, 0, W):
            cv.circle(bx + ox, by, r + 2, shade(dark, 0.75))
    for bx, by, r in blobs:
        for ox in (-W, 0, W):
            cv.circle(bx + ox, by, r, base)
            cv.circle(bx - r * 0.25 + ox, by - r * 0.3, r * 0.55, light)
    # a darker hedge at the bottom that ends the layer
    def hedge(x):
        return ground_y + _wave(x, [(8, 5, 0.0), (13, 3, 1.0)])
    _fill_under(cv, hedge, lambda x, y, t: shade(dark, 0.75) if y - t < 2 else dark)
    return cv


def build():
    out = []
    for name, fn in (("bg_sky", sky), ("bg_hills", hills), ("bg_trees", trees)):
        sh = Sheet(name, max_width=W, pad=0)
        sh.add(name, fn(), (0.5, 0.5))
        out.append(sh)
    return out
