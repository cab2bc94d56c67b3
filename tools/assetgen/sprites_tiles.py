"""Level tiles, 32x32 px (one world unit each), pivot at the centre.

Ground tiles are named after their exposed sides, in the order top, left, right,
bottom: "ground_top", "ground_top_left", "ground_left_right_bottom", ...; a
tile with no exposed side is "ground_fill". Every tile wraps seamlessly.
"""
import math
import random

from canvas import Canvas
from palette import (BLUE, BROWN, GRAY, GREEN, OUTLINE, ORANGE, RED, SAND, SKY, STONE, TEAL, WHITE,
                     YELLOW, PINK, box, shade, with_alpha)
from sheet import Sheet

T = 32
SIDES = ("top", "left", "right", "bottom")


def _dirt(seed=7):
    rnd = random.Random(seed)
    cv = Canvas(T, T, BROWN[2])
    for _ in range(9):  # darker blotches, wrapped so the tile repeats
        cx, cy, r = rnd.randrange(T), rnd.randrange(T), rnd.uniform(2, 4)
        for dy in range(-5, 6):
            for dx in range(-5, 6):
                if dx * dx + dy * dy <= r * r:
                    cv.set((cx + dx) % T, (cy + dy) % T, BROWN[1])
    for _ in range(5):  # pebbles with a highlight
        x, y = rnd.randrange(T), rnd.randrange(T)
        for dx, dy, c in ((0, 0, SAND[1]), (1, 0, SAND[1]), (0, 1, BROWN[0]), (1, 1, BROWN[0]), (0, -1, SAND[2])):
            cv.set((x + dx) % T, (y + dy) % T, c)
    return cv


def _grass_height(x):
    return 6 + int(round(1.2 * math.sin(x * 2 * math.pi / 16) + 0.8 * math.sin(x * 2 * math.pi / 8 + 1)))


def _grass(cv, x0=0, x1=T, y_of=lambda x: 0):
    """A grass band whose top runs along y_of(x) (the tile's surface, the outline row)."""
    for x in range(x0, x1):
        top = y_of(x)
        h = _grass_height(x % T)
        for y in range(top, top + h + 2):
            d = y - top
            if d == 0:
                c = OUTLINE
            elif d == 1:
                c = GREEN[3]
            elif d < h - 1:
                c = GREEN[2] if (x + d) % 7 else GREEN[3]
            elif d < h + 1:
                c = GREEN[1]
            else:
                c = BROWN[0]
            cv.set(x, y, c)


def ground(exposed):
    cv = _dirt()
    top, left, right, bottom = (s in exposed for s in SIDES)
    if bottom:
        for x in range(T):
            cv.set(x, T - 2, BROWN[0])
            cv.set(x, T - 1, OUTLINE)
    if left:
        for y in range(T):
            cv.set(1, y, BROWN[1])
            cv.set(0, y, OUTLINE)
    if right:
        for y in range(T):
            cv.set(T - 2, y, BROWN[0])
            cv.set(T - 1, y, OUTLINE)
    if top:
        _grass(cv)
        if left:
            for y in range(0, 9):
                cv.set(0, y, OUTLINE)
            cv.set(0, 0, None)
            cv.set(1, 0, OUTLINE)
            cv.set(1, 1, OUTLINE)
        if right:
            for y in range(0, 9):
                cv.set(T - 1, y, OUTLINE)
            cv.set(T - 1, 0, None)
            cv.set(T - 2, 0, OUTLINE)
            cv.set(T - 2, 1, OUTLINE)
    if bottom and left:
        cv.set(0, T - 1, None)
        cv.set(1, T - 2, OUTLINE)
    if bottom and right:
        cv.set(T - 1, T - 1, None)
        cv.set(T - 2, T - 2, OUTLINE)
    return cv


def slope(y_left, y_right):
    """Ground below the line from (0, y_left) to (T, y_right), grass along it."""
    cv = _dirt(11)

    def surf(x):
        return int(math.floor(y_left + (y_right - y_left) * (x + 0.5) / T))

    for x in range(T):
        for y in range(0, surf(x)):
            cv.set(x, y, None)
    _grass(cv, y_of=surf)
    # thicken the outline on steep slopes so it reads as a continuous line
    for x in range(T):
        s = surf(x)
        for xn in (x - 1, x + 1):
            if 0 <= xn < T and surf(xn) < s - 1:
                for y in range(surf(xn) + 1, s):
                    cv.set(x if surf(xn) > s else xn, y, OUTLINE)
    return cv


def through(part):
    """A one-way wooden plank platform: the top 12 px of the tile."""
    cv = Canvas(T, T)
    x0 = 2 if part == "left" else 0
    x1 = T - 2 if part == "right" else T
    cv.rect(x0, 0, x1 - x0, 11, OUTLINE)
    cv.rect(x0 + (1 if part == "left" else 0), 1, x1 - x0 - (1 if part == "left" else 0) - (1 if part == "right" else 0),
            9, BROWN[3])
    cv.rect(x0, 6, x1 - x0, 4, BROWN[2])
    cv.rect(x0, 1, x1 - x0, 1, SAND[3]) if part == "mid" else cv.rect(x0 + 1, 1, x1 - x0 - 2, 1, SAND[3])
    for x in range(x0, x1):
        if x % 16 == 15:
            cv.vline(x, 1, 9, BROWN[1])
        if x % 16 == 3:
            cv.set(x, 4, BROWN[0])
            cv.set(x, 8, BROWN[0])
    # small supports under the ends
    if part in ("left", "right"):
        bx = 6 if part == "left" else T - 12
        cv.poly([(bx, 11), (bx + 6, 11), (bx + 3, 17)], OUTLINE)
        cv.poly([(bx + 1, 11), (bx + 5, 11), (bx + 3, 15)], BROWN[1])
    return cv


def ladder(top=False):
    cv = Canvas(T, T)
    for x in (5, 23):
        cv.rect(x, 0, 5, T, OUTLINE)
        cv.rect(x + 1, 0, 3, T, BROWN[2])
        cv.vline(x + 1, 0, T - 1, BROWN[3])
    for y in (4, 12, 20, 28):
        cv.rect(9, y - 1, 15, 4, OUTLINE)
        cv.rect(9, y, 15, 2, BROWN[2])
        cv.hline(9, 23, y, SAND[2])
    if top:
        for x in (5, 23):
            cv.rect(x, 0, 5, 3, None)
            cv.rect(x, 2, 5, 1, OUTLINE)
            cv.rect(x + 1, 3, 3, 1, BROWN[3])
    return cv


def water(surface, phase=0):
    cv = Canvas(T, T, with_alpha(BLUE[2], 150))
    for y in range(T):
        for x in range(T):
            if (x * 3 + y * 5 + phase * 2) % 23 == 0 and y > 6:
                cv.set(x, y, with_alpha(SKY[2], 150))
    if surface:
        for x in range(T):
            h = 4 + int(round(1.5 * math.sin((x + phase * 4) * 2 * math.pi / 16)))
            for y in range(0, h):
                cv.set(x, y, None)
            cv.set(x, h, with_alpha(WHITE, 230))
            cv.set(x, h + 1, with_alpha(SKY[3], 200))
            cv.set(x, h + 2, with_alpha(SKY[1], 170))
    return cv


def lava(surface, phase=0):
    cv = Canvas(T, T, ORANGE[1])
    for y in range(T):
        for x in range(T):
            v = math.sin((x + phase * 3) * 0.4) + math.sin(y * 0.5 + x * 0.2 + phase)
            if v > 1.2:
                cv.set(x, y, YELLOW[2])
            elif v < -1.2:
                cv.set(x, y, RED[1])
    if surface:
        for x in range(T):
            h = 4 + int(round(1.5 * math.sin((x + phase * 4) * 2 * math.pi / 16)))
            for y in range(0, h):
                cv.set(x, y, None)
            cv.set(x, h, OUTLINE)
            cv.set(x, h + 1, YELLOW[3])
            cv.set(x, h + 2, YELLOW[2])
    return cv


def spikes(down=False):
    cv = Canvas(T, T)
    cv.rect(0, T - 6, T, 6, OUTLINE)
    cv.rect(1, T - 5, T - 2, 4, GRAY[1])
    cv.hline(1, T - 2, T - 5, GRAY[2])
    for i in range(4):
        x = i * 8
        cv.poly([(x - 0.5, T - 5), (x + 8.5, T - 5), (x + 4, T - 24)], OUTLINE)
        cv.poly([(x + 1, T - 5), (x + 7, T - 5), (x + 4, T - 21)], GRAY[2])
        cv.poly([(x + 1, T - 5), (x + 4, T - 5), (x + 4, T - 21)], GRAY[3])
        cv.set(x + 4, T - 21, WHITE)
    return cv.flipped_v() if down else cv


def _glyph(cv, x, y, rows, c, k=1):
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == "#":
                cv.rect(x + i * k, y + j * k, k, k, c)


# A seed sprouting two leaves: the mark of a block that holds something.
SPROUT = [".##...##.", "####.####", "####.####", ".##.#.##.", "....#....", "....#....", "..#####.."]


def block(kind):
    cv = Canvas(T, T, OUTLINE)
    if kind == "question":
        # A moss-green planter stone with a sprout carved into it and a lighter band at its rim.
        box(cv, 1, 1, T - 2, T - 2, TEAL, 2)
        cv.rect(3, 3, T - 6, 3, TEAL[3])
        cv.rect(3, T - 6, T - 6, 3, TEAL[0])
        _glyph(cv, 8, 10, SPROUT, GREEN[0], 2)
        _glyph(cv, 7, 9, SPROUT, GREEN[3], 2)
    elif kind == "used":
        box(cv, 1, 1, T - 2, T - 2, BROWN, 2)
        for x, y in ((4, 4), (T - 6, 4), (4, T - 6), (T - 6, T - 6)):
            cv.rect(x, y, 2, 2, BROWN[0])
    elif kind == "breakable":
        box(cv, 1, 1, T - 2, T - 2, SAND, 2)
        for pts in ([(6, 3), (10, 10), (8, 15), (13, 21)], [(10, 10), (17, 12), (22, 8)],
                    [(24, 29), (21, 22), (26, 17)], [(3, 24), (8, 22)]):
            for a, b in zip(pts, pts[1:]):
                cv.line(a[0], a[1], b[0], b[1], BROWN[1])
                cv.line(a[0] + 1, a[1], b[0] + 1, b[1], SAND[3])
    elif kind == "brick":
        cv = Canvas(T, T, STONE[1])
        for row in range(4):
            off = 0 if row % 2 == 0 else 8
            y = row * 8
            for b in range(-1, 3):
                x = b * 16 + off
                cv.rect(x + 1, y + 1, 15, 7, RED[1])
                cv.rect(x + 1, y + 1, 15, 1, RED[3])
                cv.rect(x + 1, y + 2, 14, 5, RED[2])
                cv.rect(x + 1, y + 7, 15, 1, RED[0])
        return cv
    elif kind == "stone":
        cv = Canvas(T, T, STONE[0])
        for (x, y, w, h) in ((0, 0, 14, 10), (15, 0, 17, 10), (0, 11, 9, 10), (10, 11, 13, 10),
                             (24, 11, 8, 10), (0, 22, 18, 10), (19, 22, 13, 10)):
            cv.rect(x, y, w - 1 if x + w < T else w, h - 1 if y + h < T else h, STONE[2])
            cv.rect(x, y, w - 1 if x + w < T else w, 1, STONE[3])
            cv.rect(x, y + h - 2, w - 1 if x + w < T else w, 1, STONE[1])
        return cv
    elif kind == "crate":
        box(cv, 1, 1, T - 2, T - 2, BROWN, 2)
        cv.rect(3, 3, T - 6, T - 6, BROWN[3])
        cv.rect(4, 4, T - 8, T - 8, BROWN[2])
        for i in range(T - 8):
            for w in range(3):
                cv.set(4 + i, 4 + min(T - 9, i + w - 1), BROWN[3])
                cv.set(4 + i, 5 + min(T - 10, i + w), BROWN[1])
    return cv



def deco(kind):
    if kind == "bush":
        cv = Canvas(64, 32)
        for cx, cy, r in ((16, 22, 10), (32, 16, 14), (48, 22, 11)):
            cv.circle(cx, cy, r, GREEN[1])
        for cx, cy, r in ((15, 21, 8), (31, 15, 12), (47, 21, 9)):
            cv.circle(cx, cy, r, GREEN[2])
        for cx, cy in ((12, 17), (27, 9), (44, 17)):
            cv.circle(cx, cy, 3, GREEN[3])
        cv.rect(0, 30, 64, 2, None)
        cv.outline(OUTLINE)
        return cv
    cv = Canvas(T, T)
    if kind.startswith("flower"):
        col = {"flower_red": RED, "flower_yellow": YELLOW, "flower_pink": PINK}[kind]
        cv.capsule(16, 31, 16, 18, 2, GREEN[1])
        cv.capsule(16, 26, 21, 22, 3, GREEN[2])
        for a in range(0, 360, 72):
            cv.circle(16 + 4 * math.cos(math.radians(a)), 15 + 4 * math.sin(math.radians(a)), 3, col[2])
        cv.circle(16, 15, 2.2, YELLOW[3] if col is not YELLOW else ORANGE[2])
    elif kind == "grass":
        for i, (x, h) in enumerate(((8, 8), (12, 12), (16, 9), (20, 13), (24, 7))):
            cv.poly([(x - 2, 32), (x + 2, 32), (x + (i - 2), 32 - h)], GREEN[2 + i % 2])
    elif kind == "rock":
        cv.ellipse(16, 24, 12, 8, STONE[1])
        cv.ellipse(15, 23, 10, 6.5, STONE[2])
        cv.ellipse(12, 20, 4, 2, STONE[3])
        cv.rect(0, 31, 32, 1, None)
    elif kind == "sign":
        cv.rect(14, 16, 4, 16, BROWN[1])
        cv.rect(4, 4, 24, 14, BROWN[2])
        cv.rect(4, 4, 24, 2, BROWN[3])
        cv.poly([(9, 11), (17, 11), (17, 8), (23, 12), (17, 16), (17, 13), (9, 13)], WHITE)
    elif kind == "fence":
        for x in (5, 25):
            cv.rect(x, 8, 4, 24, SAND[2])
            cv.poly([(x, 8), (x + 4, 8), (x + 2, 5)], SAND[2])
        cv.rect(0, 13, 32, 3, SAND[1])
        cv.rect(0, 22, 32, 3, SAND[1])
    elif kind == "mushroom":
        cv.rect(13, 20, 6, 12, SAND[3])
        cv.ellipse(16, 19, 11, 7, RED[2])
        cv.rect(4, 20, 24, 6, None)
        cv.rect(13, 20, 6, 12, SAND[3])
        cv.circle(12, 15, 2, WHITE)
        cv.circle(20, 14, 1.6, WHITE)
    cv.outline(OUTLINE)
    return cv


def build():
    sh = Sheet("tiles", max_width=512, extrude=True)
    for mask in range(16):
        exposed = [s for i, s in enumerate(SIDES) if mask & (1 << i)]
        sh.add("ground_" + ("_".join(exposed) if exposed else "fill"), ground(exposed))
    sh.add("slope_up", slope(T, 0))
    sh.add("slope_down", slope(0, T))
    sh.add("slope_up_low", slope(T, T // 2))
    sh.add("slope_up_high", slope(T // 2, 0))
    sh.add("slope_down_high", slope(0, T // 2))
    sh.add("slope_down_low", slope(T // 2, T))
    for part in ("left", "mid", "right"):
        sh.add("through_" + part, through(part))
    sh.add("ladder", ladder())
    sh.add("ladder_top", ladder(True))
    for i in range(4):
        sh.add("water_surface_%d" % i, water(True, i))
    sh.add("water_body", water(False))
    for i in range(4):
        sh.add("lava_surface_%d" % i, lava(True, i))
    sh.add("lava_body", lava(False))
    sh.add("spikes", spikes())
    sh.add("spikes_down", spikes(True))
    for kind in ("breakable", "question", "used", "brick", "stone", "crate"):
        sh.add("block_" + kind, block(kind))
    for kind in ("bush", "flower_red", "flower_yellow", "flower_pink", "grass", "rock", "sign", "fence",
                 "mushroom"):
        cv = deco(kind)
        sh.add("deco_" + kind, cv, (0.5, 0.0))
    sh.anim("water_surface", ["water_surface_%d" % i for i in range(4)], 6)
    sh.anim("lava_surface", ["lava_surface_%d" % i for i in range(4)], 6)
    return sh
