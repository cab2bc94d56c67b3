"""The castle look: pale limestone courses under a coping, dark oak beams for one-way ledges, an
oak ladder, a green moat, banners and windows, and a dusk parallax of sky, far towers and a
battlement wall.

Sheets: tiles_castle (32x32 tiles, centre pivot; decorations stand on (0.5, 0) or hang from
(0.5, 1)), bg_castle_sky (opaque), bg_castle_towers, bg_castle_wall (640x360).
The stone is pale and the dusk is blue and violet (no orange) so the silver spikes read by their dark
outline on the stone and by their light metal on the sky, and lava and fire stay the only warm glow.
"""
import random

from canvas import Canvas
from looks import (T, cut_slope, fill_columns, gradient, ground_family, plain_edges, slope_surface, water_family,
                   wave)
from palette import OUTLINE, BLUE, GRAY, YELLOW, WHITE, with_alpha, shade
from sheet import Sheet

LIME = [(92, 88, 110), (150, 144, 156), (190, 184, 182), (226, 220, 206)]
MORTAR = (112, 106, 124)
OAK = [(52, 32, 30), (84, 52, 40), (116, 76, 52), (150, 106, 70)]
BANNER = [(24, 34, 96), (36, 60, 150), (60, 96, 200)]
GOLD = [YELLOW[0], YELLOW[1], YELLOW[3]]


def _courses(seed=41, ramp=LIME, mortar=MORTAR):
    """Brick courses 8 px high, 16 px long, every other course shifted; each brick a shade apart."""
    rnd = random.Random(seed)
    cv = Canvas(T, T, mortar)
    for row in range(4):
        off = 0 if row % 2 == 0 else 8
        y = row * 8
        for b in range(-1, 2):
            x = b * 16 + off
            k = rnd.choice((0.96, 1.0, 1.0, 1.03))
            face = shade(ramp[2], k)
            for xx in range(x, x + 15):
                if 0 <= xx < T:
                    cv.set(xx, y, ramp[3])
                    for yy in range(y + 1, y + 6):
                        cv.set(xx, yy, face)
                    cv.set(xx, y + 6, ramp[1])
    return cv


def ground(exposed):
    cv = _courses()
    plain_edges(cv, exposed, LIME[0], LIME[3])
    if "top" in exposed:
        # a coping stone along the top: a light cap, a dark shadow line under its overhang
        for x in range(T):
            cv.set(x, 1, WHITE if x % 16 else LIME[3])
            for y in range(2, 6):
                cv.set(x, y, LIME[3] if x % 16 else MORTAR)
            cv.set(x, 6, LIME[1])
            cv.set(x, 7, LIME[0])
        if "left" in exposed:
            cv.vline(0, 1, 7, OUTLINE)
        if "right" in exposed:
            cv.vline(T - 1, 1, 7, OUTLINE)
    return cv


def slope(y_left, y_right):
    cv = _courses(43)
    surf = slope_surface(y_left, y_right)

    def band(x, d):
        if d == 0:
            return OUTLINE
        if d == 1:
            return WHITE
        if d <= 4:
            return LIME[3]
        if d == 5:
            return LIME[1]
        return LIME[0] if d == 6 else None
    cut_slope(cv, surf, band)
    return cv


def through(part):
    """A dark oak beam held by iron brackets: the top 11 px."""
    cv = Canvas(T, T)
    x0 = 2 if part == "left" else 0
    x1 = T - 2 if part == "right" else T
    inner0, inner1 = x0 + (part == "left"), x1 - (part == "right")
    cv.rect(x0, 0, x1 - x0, 11, OUTLINE)
    cv.rect(inner0, 1, inner1 - inner0, 9, OAK[2])
    cv.rect(inner0, 1, inner1 - inner0, 1, OAK[3])
    cv.rect(inner0, 8, inner1 - inner0, 2, OAK[1])
    for x in range(inner0, inner1):
        if (x * 5) % 9 == 0:
            cv.set(x, 4, OAK[1])
            cv.set(x + 1, 5, OAK[1])
    for bx in (4, 20):  # iron bands with rivets
        if x0 <= bx and bx + 4 <= x1:
            cv.rect(bx, 1, 4, 9, GRAY[1])
            cv.rect(bx, 1, 4, 1, GRAY[3])
            cv.set(bx + 1, 5, GRAY[3])
    if part in ("left", "right"):
        bx = 6 if part == "left" else T - 14
        cv.poly([(bx, 11), (bx + 8, 11), (bx + 1, 19)], OUTLINE)
        cv.poly([(bx + 1, 11), (bx + 7, 11), (bx + 2, 17)], GRAY[1])
    return cv


def ladder(top=False):
    cv = Canvas(T, T)
    for x in (5, 23):
        cv.rect(x, 0, 5, T, OUTLINE)
        cv.rect(x + 1, 0, 3, T, OAK[2])
        cv.vline(x + 1, 0, T - 1, OAK[3])
    for y in (4, 12, 20, 28):
        cv.rect(9, y - 1, 15, 4, OUTLINE)
        cv.rect(9, y, 15, 2, OAK[1])
        cv.hline(9, 23, y, OAK[3])
        for x in (7, 25):
            cv.set(x, y, GRAY[3])
    if top:
        for x in (5, 23):
            cv.rect(x, 0, 5, 3, None)
            cv.rect(x, 2, 5, 1, OUTLINE)
            cv.rect(x + 1, 3, 3, 1, OAK[3])
    return cv


def block(kind):
    if kind == "stone":
        # a large dressed block with a carved diamond
        cv = Canvas(T, T, OUTLINE)
        cv.rect(1, 1, T - 2, T - 2, LIME[2])
        cv.rect(1, 1, T - 2, 2, LIME[3])
        cv.rect(1, T - 3, T - 2, 2, LIME[1])
        cv.rect(T - 3, 1, 2, T - 2, LIME[1])
        cv.poly([(16, 7), (25, 16), (16, 25), (7, 16)], LIME[1])
        cv.poly([(16, 9), (23, 16), (16, 23), (9, 16)], LIME[3])
        cv.poly([(16, 11), (21, 16), (16, 21), (11, 16)], LIME[2])
        return cv
    # blue-grey wall bricks, darker than the floor courses
    slate = [(48, 50, 74), (74, 78, 106), (100, 106, 136), (134, 140, 170)]
    return _courses(47, slate, (40, 40, 60))


def deco(kind):
    if kind == "banner":
        cv = Canvas(T, 64)
        cv.rect(2, 0, 28, 3, OAK[2])  # the rod
        cv.poly([(6, 3), (26, 3), (26, 56), (16, 48), (6, 56)], BANNER[1])
        cv.poly([(6, 3), (10, 3), (10, 52), (6, 56)], BANNER[2])
        cv.poly([(22, 3), (26, 3), (26, 56), (22, 53)], BANNER[0])
        cv.rect(6, 6, 20, 2, GOLD[1])
        # a sprout on the banner, the hero's own crest
        cv.capsule(16, 38, 16, 25, 2.5, GOLD[1])
        for side in (-1, 1):
            cv.poly([(16, 25), (16 + side * 4, 19), (16 + side * 9, 18), (16 + side * 7, 23)], GOLD[1])
            cv.line(16, 25, 16 + side * 7, 20, GOLD[2])
        cv.rect(12, 38, 9, 2, GOLD[1])
        cv.outline(OUTLINE)
        return cv
    if kind == "window":
        cv = Canvas(T, 64)
        cv.rect(4, 14, 24, 50, LIME[1])
        cv.circle(16, 16, 12, LIME[1])
        cv.rect(7, 16, 18, 46, (26, 28, 70))
        cv.circle(16, 17, 9, (26, 28, 70))
        for y in range(8, 62):
            for x in range(7, 25):
                if cv.get(x, y)[:3] == (26, 28, 70) and y > 40:
                    cv.set(x, y, (44, 40, 96))
        cv.set(11, 22, WHITE)
        cv.set(20, 30, (220, 220, 255))
        cv.vline(16, 8, 61, LIME[0])
        cv.hline(7, 24, 38, LIME[0])
        cv.rect(2, 60, 28, 4, LIME[3])
        cv.outline(OUTLINE)
        return cv
    cv = Canvas(T, T)
    if kind == "lantern":
        cv.rect(14, 0, 4, 6, GRAY[0])
        glow = Canvas(T, T)
        glow.circle(16, 16, 13, with_alpha((255, 240, 190), 45))
        cv.blit(glow, 0, 0)
        cv.rect(10, 6, 12, 3, GRAY[1])
        cv.rect(11, 9, 10, 12, (250, 236, 186))
        cv.rect(11, 9, 2, 12, GRAY[1])
        cv.rect(19, 9, 2, 12, GRAY[1])
        cv.rect(10, 21, 12, 3, GRAY[1])
    elif kind == "shield":
        cv.poly([(6, 6), (26, 6), (26, 16), (16, 28), (6, 16)], BANNER[1])
        cv.poly([(16, 6), (26, 6), (26, 16), (16, 28)], WHITE)
        cv.rect(6, 6, 20, 2, GOLD[1])
        cv.vline(16, 6, 27, GOLD[1])
    elif kind == "urn":
        cv.ellipse(16, 22, 9, 9, BLUE[1])
        cv.ellipse(14, 20, 6, 6, BLUE[2])
        cv.rect(12, 9, 8, 6, BLUE[1])
        cv.rect(10, 8, 12, 2, BLUE[2])
        cv.rect(10, 30, 12, 2, BLUE[0])
        cv.hline(8, 23, 22, GOLD[1])
    elif kind == "column":
        cv.rect(8, 0, 16, T, LIME[2])
        cv.rect(8, 0, 3, T, LIME[3])
        cv.rect(21, 0, 3, T, LIME[1])
        for x in (13, 17):
            cv.vline(x, 0, T - 1, LIME[1])
        cv.outline(OUTLINE)
        cv.rect(0, 0, T, 1, None)  # columns stack: no outline at the seams
        cv.rect(0, T - 1, T, 1, None)
        return cv
    cv.outline(OUTLINE)
    return cv


HANGING = ("banner", "lantern", "shield")


def tiles():
    sh = Sheet("tiles_castle", max_width=512, extrude=True)
    ground_family(sh, "castle", ground)
    sh.add("castle_slope_up", slope(T, 0))
    sh.add("castle_slope_down", slope(0, T))
    for part in ("left", "mid", "right"):
        sh.add("castle_through_" + part, through(part))
    sh.add("castle_ladder", ladder())
    sh.add("castle_ladder_top", ladder(True))
    water_family(sh, "castle", body=with_alpha((34, 84, 78), 170), sparkle=with_alpha((76, 140, 120), 170),
                 line=with_alpha((200, 240, 220), 230), under=(with_alpha((120, 190, 160), 210),
                                                               with_alpha((60, 120, 104), 180)))
    sh.add("castle_brick", block("brick"))
    sh.add("castle_stone", block("stone"))
    for kind in ("banner", "window", "lantern", "shield", "urn", "column"):
        pivot = (0.5, 1.0) if kind in HANGING else ((0.5, 0.5) if kind == "column" else (0.5, 0.0))
        sh.add("castle_deco_" + kind, deco(kind), pivot)
    return sh


# --- the parallax: dusk sky, far towers, the battlement wall ------------------------------------
W, H = 640, 360


def sky():
    cv = Canvas(W, H)
    gradient(cv, [(0.0, (18, 22, 62)), (0.5, (56, 48, 116)), (0.85, (118, 84, 150)), (1.0, (150, 110, 164))])
    clear = list(cv.px)  # the moon's bite shows the sky again
    rnd = random.Random(51)
    for _ in range(90):  # stars, thinning towards the horizon
        x, y = rnd.randrange(W), int(rnd.random() ** 1.8 * 220)
        c = WHITE if rnd.random() < 0.3 else (200, 200, 240)
        cv.set(x, y, c)
        if rnd.random() < 0.15:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                cv.set((x + dx) % W, y + dy, shade(c, 0.6))
    # a crescent moon
    cv.circle(330, 104, 22, (240, 236, 214))
    cv.circle(341, 97, 19, None)
    for i, p in enumerate(cv.px):
        if p is None:
            cv.px[i] = clear[i]
    # long thin clouds
    for cx, cy, length in ((360, 150, 180), (560, 110, 120), (60, 200, 150)):
        for ox in (-W, 0, W):
            cv.ellipse(cx + ox, cy, length / 2, 5, (92, 76, 142))
            cv.ellipse(cx + ox - 10, cy - 2, length / 2.6, 3, (120, 100, 164))
    return cv



def towers():
    cv = Canvas(W, H)
    body = (62, 52, 108)
    lit = (78, 66, 128)
    hill = lambda x: 250 + wave(x, W, [(2, 12, 0.9), (5, 6, 2.1)])
    fill_columns(cv, hill, lambda x, y, t: lit if y - t < 2 else body)
    rnd = random.Random(53)
    for cx, w, h in ((70, 34, 120), (210, 26, 90), (260, 48, 150), (330, 28, 100), (470, 40, 130), (585, 30, 95)):
        base = int(hill(cx)) + 4
        top = base - h
        for ox in (-W, 0, W):
            cv.rect(cx - w // 2 + ox, top, w, base - top, body)
            cv.rect(cx - w // 2 + ox, top, 3, base - top, lit)
            cv.poly([(cx - w // 2 - 4 + ox, top), (cx + w // 2 + 4 + ox, top), (cx + ox, top - w * 0.9)], body)
            cv.vline(cx + ox, int(top - w * 0.9) - 10, int(top - w * 0.9), body)
            cv.rect(cx + 1 + ox, int(top - w * 0.9) - 10, 8, 5, (120, 60, 110))  # a pennant
            for wy in range(top + 14, base - 10, 26):  # a few lit windows, dim with distance
                cv.rect(cx - 2 + ox, wy, 4, 7, (196, 176, 140) if rnd.random() < 0.6 else (40, 34, 74))
    # walls between the towers
    fill_columns(cv, lambda x: hill(x) - 34 - (6 if (x // 8) % 2 == 0 else 0), lambda x, y, t: body, hill)
    return cv


def wall():
    cv = Canvas(W, H)
    body, lit, dark = (52, 50, 88), (70, 68, 110), (40, 38, 70)
    top = 252
    # battlements: merlons 24 px wide every 40 px
    fill_columns(cv, lambda x: top - (18 if x % 40 < 24 else 0),
                 lambda x, y, t: lit if y - t < 3 else (dark if (y - top) % 14 == 0 or
                                                           ((x + (y - top) // 14 * 16) % 32 == 0) else body))
    # arrow slits and a gate-like arch
    for x in range(20, W, 80):
        cv.rect(x, top + 24, 4, 22, (28, 26, 52))
    for ox in (-W, 0, W):
        cv.rect(380 + ox, top + 38, 44, 70, (28, 26, 52))
        cv.circle(402 + ox, top + 40, 22, (28, 26, 52))
    # a round tower breaking the wall line
    for cx in (150, 520):
        for ox in (-W, 0, W):
            cv.rect(cx - 30 + ox, top - 70, 60, H - top + 70, body)
            cv.rect(cx - 30 + ox, top - 70, 5, H - top + 70, lit)
            cv.rect(cx + 24 + ox, top - 70, 6, H - top + 70, dark)
            for k in range(3):
                cv.rect(cx - 30 + k * 24 + ox, top - 84, 14, 14, body)
                cv.rect(cx - 30 + k * 24 + ox, top - 84, 14, 3, lit)
            cv.rect(cx - 3 + ox, top - 44, 6, 16, (210, 190, 140))
    return cv


def build():
    out = [tiles()]
    for name, fn in (("bg_castle_sky", sky), ("bg_castle_towers", towers), ("bg_castle_wall", wall)):
        sh = Sheet(name, max_width=W, pad=0)
        sh.add(name, fn(), (0.5, 0.5))
        out.append(sh)
    return out
