"""The cave look: indigo rock with a pale lilac rim, rope-lashed plank ledges, a rope ladder, teal
pools, crystals, and a dark parallax of stalactites and rock columns.

Sheets: tiles_cave (32x32 tiles, centre pivot; decorations stand on (0.5, 0) or hang from
(0.5, 1)), bg_cave_far (opaque), bg_cave_mid, bg_cave_near (640x360, transparent between shapes).
The rock stays cool and dark so the silver spikes, orange lava and warm enemy shots stand out.
"""
import random

from canvas import Canvas
from looks import (T, cut_slope, fill_columns, gradient, ground_family, plain_edges, slope_surface,
                   spike_shape, water_family, wave)
from palette import OUTLINE, TEAL, PURPLE, with_alpha, mix, shade
from sheet import Sheet

ROCK = [(34, 30, 54), (52, 46, 80), (72, 64, 106), (98, 90, 138)]
RIM = [(124, 114, 170), (160, 150, 204)]
WOOD = [(56, 44, 46), (88, 70, 64), (122, 98, 84), (156, 130, 106)]
ROPE = [(150, 122, 82), (196, 168, 116)]
CRYSTAL = [TEAL[1], TEAL[2], TEAL[3], (220, 255, 246)]
AMETHYST = [PURPLE[1], PURPLE[2], PURPLE[3], (236, 212, 255)]


def _rock(seed=21):
    """Cobbled rock: rounded stones, lit from the upper left, wrapped so the tile repeats."""
    rnd = random.Random(seed)
    cv = Canvas(T, T, ROCK[1])
    for _ in range(7):
        cx, cy = rnd.randrange(T), rnd.randrange(T)
        rx, ry = rnd.uniform(4, 7), rnd.uniform(3, 5)
        for dy in range(-8, 9):
            for dx in range(-8, 9):
                u, v = dx / rx, dy / ry
                d = u * u + v * v
                if d <= 1.0:
                    c = ROCK[2]
                    if d > 0.6 and (dx + dy) > 0:
                        c = ROCK[0]
                    elif d > 0.55 and (dx + dy) < -1:
                        c = ROCK[3]
                    cv.set((cx + dx) % T, (cy + dy) % T, c)
    for _ in range(3):  # crystal specks
        x, y = rnd.randrange(T), rnd.randrange(T)
        cv.set(x, y, CRYSTAL[2])
        cv.set((x + 1) % T, y, CRYSTAL[1])
    return cv


def ground(exposed):
    cv = _rock()
    plain_edges(cv, exposed, ROCK[0], ROCK[3])
    if "top" in exposed:
        # a pale rim under the surface line, its lower edge uneven
        for x in range(T):
            depth = 3 + (1 if (x * 7) % 11 < 4 else 0) + (1 if (x * 5) % 13 < 2 else 0)
            for y in range(1, depth + 1):
                cv.set(x, y, RIM[1] if y <= 2 else RIM[0])
            cv.set(x, depth + 1, ROCK[0])
        if "left" in exposed:
            cv.vline(0, 1, 6, OUTLINE)
        if "right" in exposed:
            cv.vline(T - 1, 1, 6, OUTLINE)
    if "bottom" in exposed:
        # little drips under a ceiling
        for x in (5, 14, 25):
            cv.vline(x, T - 5, T - 3, ROCK[0])
    return cv


def slope(y_left, y_right):
    cv = _rock(23)
    surf = slope_surface(y_left, y_right)

    def band(x, d):
        if d == 0:
            return OUTLINE
        if d <= 2:
            return RIM[1]
        if d <= 4:
            return RIM[0]
        return ROCK[0] if d == 5 else None
    cut_slope(cv, surf, band)
    return cv


def through(part):
    """Weathered planks lashed with rope: the top 11 px, like every one-way platform."""
    cv = Canvas(T, T)
    x0 = 2 if part == "left" else 0
    x1 = T - 2 if part == "right" else T
    cv.rect(x0, 0, x1 - x0, 11, OUTLINE)
    cv.rect(x0 + (part == "left"), 1, x1 - x0 - (part == "left") - (part == "right"), 9, WOOD[2])
    cv.rect(x0 + (part == "left"), 1, x1 - x0 - (part == "left") - (part == "right"), 1, WOOD[3])
    cv.rect(x0 + (part == "left"), 7, x1 - x0 - (part == "left") - (part == "right"), 3, WOOD[1])
    for x in range(x0, x1):
        if x % 8 == 7:
            cv.vline(x, 1, 9, WOOD[0])
    for rx in (10, 26):  # rope lashings
        if x0 <= rx < x1 - 1:
            for y in range(0, 11):
                cv.set(rx, y, ROPE[(y // 2) % 2])
                cv.set(rx + 1, y, ROPE[(y // 2 + 1) % 2])
    if part in ("left", "right"):  # a rope hanging from the end
        rx = 5 if part == "left" else T - 7
        for y in range(11, 20):
            cv.set(rx, y, ROPE[(y // 2) % 2])
            cv.set(rx + 1, y, ROPE[(y // 2 + 1) % 2])
        cv.rect(rx - 1, 19, 4, 2, ROPE[0])
    return cv


def ladder(top=False):
    """A rope ladder: twisted rope sides, plank rungs."""
    cv = Canvas(T, T)
    for x in (6, 24):
        for y in range(T):
            cv.set(x - 1, y, OUTLINE)
            cv.set(x, y, ROPE[(y // 2) % 2])
            cv.set(x + 1, y, ROPE[(y // 2 + 1) % 2])
            cv.set(x + 2, y, OUTLINE)
    for y in (5, 13, 21, 29):
        cv.rect(4, y - 1, 24, 4, OUTLINE)
        cv.rect(5, y, 22, 2, WOOD[2])
        cv.hline(5, 26, y, WOOD[3])
    if top:
        cv.rect(0, 0, T, 3, None)
        for x in (6, 24):
            cv.rect(x - 2, 2, 6, 3, OUTLINE)
            cv.rect(x - 1, 3, 4, 1, ROPE[1])
    return cv


def block(kind):
    if kind == "stone":
        cv = Canvas(T, T, OUTLINE)
        cv.rect(1, 1, T - 2, T - 2, ROCK[2])
        cv.rect(1, 1, T - 2, 2, ROCK[3])
        cv.rect(1, 1, 2, T - 2, ROCK[3])
        cv.rect(1, T - 3, T - 2, 2, ROCK[0])
        cv.rect(T - 3, 1, 2, T - 2, ROCK[0])
        for a, b in (((8, 6), (12, 12)), ((12, 12), (10, 18)), ((20, 20), (25, 26))):
            cv.line(a[0], a[1], b[0], b[1], ROCK[0])
        return cv
    # rubble masonry: irregular stones in dark mortar
    cv = Canvas(T, T, ROCK[0])
    rows = ((0, 9, (0, 11, 20)), (10, 10, (0, 7, 17, 26)), (21, 11, (0, 13, 22)))
    for y, h, xs in rows:
        edges = list(xs) + [T]
        for x, xe in zip(edges, edges[1:]):
            w = xe - x - 1
            cv.rect(x, y, w, h - 1, ROCK[2])
            cv.rect(x, y, w, 1, ROCK[3])
            cv.rect(x, y + h - 2, w, 1, ROCK[1])
    return cv


def deco(kind):
    cv = Canvas(T, T)
    if kind == "stalagmite":
        cv.poly([(5, 32), (27, 32), (17, 4)], ROCK[2])
        cv.poly([(5, 32), (13, 32), (17, 4)], ROCK[3])
        cv.poly([(20, 32), (27, 32), (17, 4)], ROCK[1])
    elif kind == "stalactite":
        cv.poly([(6, 0), (26, 0), (15, 28)], ROCK[2])
        cv.poly([(6, 0), (12, 0), (15, 28)], ROCK[3])
        cv.poly([(20, 0), (26, 0), (15, 28)], ROCK[1])
        cv.set(15, 29, CRYSTAL[2])  # a drop about to fall
    elif kind in ("crystal", "amethyst"):
        ramp = CRYSTAL if kind == "crystal" else AMETHYST
        for cx, h, w, lean in ((10, 16, 6, -3), (17, 24, 8, 1), (24, 13, 6, 4)):
            pts = [(cx - w / 2, 32), (cx + w / 2, 32), (cx + w / 2 + lean, 32 - h + 3), (cx + lean, 32 - h),
                   (cx - w / 2 + lean, 32 - h + 3)]
            cv.poly(pts, ramp[1])
            cv.poly([(cx - w / 2, 32), (cx, 32), (cx + lean, 32 - h), (cx - w / 2 + lean, 32 - h + 3)], ramp[2])
            cv.line(cx - 1 + lean * 0.5, 30, cx + lean - 1, 32 - h + 2, ramp[3])
    elif kind == "mushroom":
        for cx, cy, r, stem in ((11, 20, 6, 12), (22, 14, 7, 18)):
            glow = Canvas(T, T)
            glow.circle(cx, cy, r + 4, with_alpha(TEAL[3], 60))
            cv.blit(glow, 0, 0)
        for cx, cy, r, stem in ((11, 20, 6, 12), (22, 14, 7, 18)):
            cv.rect(cx - 1, cy, 3, 32 - cy, (196, 206, 220))
            cv.ellipse(cx, cy, r, r * 0.6, TEAL[2])
            cv.rect(cx - r, cy, 2 * r + 1, r, None)
            cv.rect(cx - 1, cy, 3, 32 - cy, (196, 206, 220))
            cv.set(cx - 2, cy - 2, CRYSTAL[3])
            cv.set(cx + 2, cy - 3, CRYSTAL[3])
    elif kind == "roots":
        for x, length, sway in ((7, 22, 2), (13, 14, -1), (19, 27, 1), (25, 17, -2)):
            for y in range(0, length):
                cv.set(x + int(round(sway * (y / length) ** 2)), y, (70, 96, 84) if y % 5 else (96, 128, 104))
    elif kind == "pebbles":
        for cx, cy, rx, ry in ((8, 28, 5, 3), (18, 29, 4, 2.5), (25, 27, 5, 4)):
            cv.ellipse(cx, cy, rx, ry, ROCK[2])
            cv.ellipse(cx - 1, cy - 1, rx * 0.5, ry * 0.5, ROCK[3])
        cv.rect(0, 31, 32, 1, None)
    cv.outline(OUTLINE)
    return cv


HANGING = ("stalactite", "roots")


def tiles():
    sh = Sheet("tiles_cave", max_width=512, extrude=True)
    ground_family(sh, "cave", ground)
    sh.add("cave_slope_up", slope(T, 0))
    sh.add("cave_slope_down", slope(0, T))
    for part in ("left", "mid", "right"):
        sh.add("cave_through_" + part, through(part))
    sh.add("cave_ladder", ladder())
    sh.add("cave_ladder_top", ladder(True))
    water_family(sh, "cave", body=with_alpha(TEAL[0], 160), sparkle=with_alpha(TEAL[2], 160),
                 line=with_alpha((210, 255, 248), 235), under=(with_alpha(TEAL[3], 210), with_alpha(TEAL[1], 180)))
    sh.add("cave_brick", block("brick"))
    sh.add("cave_stone", block("stone"))
    for kind in ("stalagmite", "stalactite", "crystal", "amethyst", "mushroom", "roots", "pebbles"):
        sh.add("cave_deco_" + kind, deco(kind), (0.5, 1.0) if kind in HANGING else (0.5, 0.0))
    return sh


# --- the parallax: far wall, stalactites and mounds, near columns -----------------------------
W, H = 640, 360


def far():
    cv = Canvas(W, H)
    gradient(cv, [(0.0, (12, 10, 24)), (0.45, (30, 26, 52)), (1.0, (20, 18, 38))])
    rnd = random.Random(31)
    for _ in range(40):  # soft patches of the far wall
        cx, cy, r = rnd.randrange(W), rnd.randrange(H), rnd.uniform(20, 60)
        col = mix((30, 26, 52), (44, 38, 72), rnd.random()) + (255,)
        for ox in (-W, 0, W):
            for y in range(int(cy - r), int(cy + r)):
                for x in range(int(cx - r + ox), int(cx + r + ox)):
                    if 0 <= x < W and 0 <= y < H and ((x - cx - ox) ** 2 + (y - cy) ** 2) < r * r \
                            and (x + y) % 4 == 0:
                        cv.px[y * W + x] = col
    for _ in range(26):  # far glints of crystal
        x, y = rnd.randrange(W), rnd.randrange(40, H - 40)
        c = (60, 130, 140) if rnd.random() < 0.6 else (110, 80, 150)
        cv.set(x, y, c)
        cv.set(x + 1, y, shade(c, 0.7))
        cv.set(x, y + 1, shade(c, 0.7))
    return cv


def mid():
    cv = Canvas(W, H)
    body, lit = (38, 34, 62), (52, 46, 82)
    rnd = random.Random(33)
    x = 0
    while x < W:  # stalactites along the roof
        w, length = rnd.uniform(14, 30), rnd.uniform(30, 110)
        spike_shape(cv, x, 0, w, length, body)
        spike_shape(cv, x - w * 0.2, 0, w * 0.4, length * 0.8, lit)
        x += w * rnd.uniform(0.8, 1.8)
    # a ragged roof band
    fill_columns(cv, lambda x: 0, lambda x, y, t: body,
                 lambda x: 18 + wave(x, W, [(3, 6, 0.2), (7, 4, 1.1), (13, 2, 2.0)]))
    # mounds and spires on the floor
    fill_columns(cv, lambda x: 262 + wave(x, W, [(2, 18, 1.7), (5, 10, 0.3), (9, 5, 2.2)]),
                 lambda x, y, t: lit if y - t < 2 else body)
    x = 20
    while x < W:
        w, length = rnd.uniform(16, 26), rnd.uniform(40, 90)
        base = 262 + wave(x, W, [(2, 18, 1.7), (5, 10, 0.3), (9, 5, 2.2)]) + 6
        spike_shape(cv, x, base, w, length, body, down=False)
        x += rnd.uniform(60, 140)
    return cv


def near():
    cv = Canvas(W, H)
    body, rim = (24, 20, 42), (44, 38, 72)
    rnd = random.Random(35)
    # two thick columns joining roof and floor, and big stalactites between
    for cx, half in ((120, 26), (430, 34)):
        def col_x(y, cx=cx, half=half):
            return half * (0.75 + 0.35 * ((2 * y / H - 1) ** 2))
        for y in range(H):
            hw = col_x(y)
            for x in range(int(cx - hw), int(cx + hw)):
                cv.set(x % W, y, rim if x < cx - hw + 3 else body)
    x = 200
    while x < W + 180:
        w, length = rnd.uniform(28, 46), rnd.uniform(60, 120)
        if not (90 < x % W < 150 or 390 < x % W < 470):
            spike_shape(cv, x % W, 0, w, length, body)
            spike_shape(cv, x % W - w * 0.3, 0, w * 0.25, length * 0.7, rim)
        x += rnd.uniform(70, 130)
    fill_columns(cv, lambda x: 0, lambda x, y, t: body, lambda x: 10 + wave(x, W, [(4, 5, 0.7), (11, 3, 0.1)]))
    # the floor ledge that ends the layer
    fill_columns(cv, lambda x: 308 + wave(x, W, [(3, 6, 0.5), (8, 4, 1.4), (17, 2, 0.2)]),
                 lambda x, y, t: rim if y - t < 2 else body)
    return cv


def build():
    out = [tiles()]
    for name, fn in (("bg_cave_far", far), ("bg_cave_mid", mid), ("bg_cave_near", near)):
        sh = Sheet(name, max_width=W, pad=0)
        sh.add(name, fn(), (0.5, 0.5))
        out.append(sh)
    return out
