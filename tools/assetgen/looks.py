"""What the world looks (cave, castle) share: the tile families the tile drawing picks from, the
slope and surface shapes, and the parallax helpers. Each look gives its own painters; the grass
look keeps its own code in sprites_tiles.py and sprites_background.py.

Frame names of a look are "<look>_<family>" so a level's tile legend picks them by one name:
  <look>_ground_<exposed sides>  16 edge variants (sides in the order top, left, right, bottom)
  <look>_through_left/mid/right  a one-way platform run
  <look>_slope_up, <look>_slope_down, <look>_ladder, <look>_ladder_top
  <look>_water_surface (animation of _0.._3), <look>_water_body
  <look>_brick, <look>_stone, <look>_deco_*
"""
import math

from canvas import Canvas
from palette import OUTLINE, mix

T = 32
SIDES = ("top", "left", "right", "bottom")
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def ground_family(sheet, look, ground):
    """Adds the 16 edge variants; ground(exposed) paints one tile."""
    for mask in range(16):
        exposed = [s for i, s in enumerate(SIDES) if mask & (1 << i)]
        sheet.add("%s_ground_%s" % (look, "_".join(exposed) if exposed else "fill"), ground(exposed))


def plain_edges(cv, exposed, side_dark, side_light):
    """An outline on each exposed side with a rim one pixel in, and cut corners where two meet."""
    top, left, right, bottom = (s in exposed for s in SIDES)
    if bottom:
        cv.hline(0, T - 1, T - 2, side_dark)
        cv.hline(0, T - 1, T - 1, OUTLINE)
    if left:
        cv.vline(1, 0, T - 1, side_light)
        cv.vline(0, 0, T - 1, OUTLINE)
    if right:
        cv.vline(T - 2, 0, T - 1, side_dark)
        cv.vline(T - 1, 0, T - 1, OUTLINE)
    if top:
        cv.hline(0, T - 1, 0, OUTLINE)
    for on, x, y, xi, yi in ((top and left, 0, 0, 1, 1), (top and right, T - 1, 0, T - 2, 1),
                             (bottom and left, 0, T - 1, 1, T - 2), (bottom and right, T - 1, T - 1, T - 2, T - 2)):
        if on:
            cv.set(x, y, None)
            cv.set(xi, yi, OUTLINE)


def slope_surface(y_left, y_right):
    """The surface row of a slope tile at each column: the line from (0, y_left) to (T, y_right)."""
    return [int(math.floor(y_left + (y_right - y_left) * (x + 0.5) / T)) for x in range(T)]


def cut_slope(cv, surf, band):
    """Clears above the surface, then paints band(depth) (a colour or None) along it, with the
    outline thickened so a steep line stays continuous."""
    for x in range(T):
        for y in range(0, surf[x]):
            cv.set(x, y, None)
        for d in range(T):
            c = band(x, d)
            if c is None:
                break
            cv.set(x, surf[x] + d, c)
        cv.set(x, surf[x], OUTLINE)
    for x in range(T):
        for xn in (x - 1, x + 1):
            if 0 <= xn < T and surf[xn] < surf[x] - 1:
                for y in range(surf[xn] + 1, surf[x]):
                    cv.set(xn, y, OUTLINE)


def wave_height(x, phase):
    return 4 + int(round(1.5 * math.sin((x + phase * 4) * 2 * math.pi / 16)))


def water(body, sparkle, line, under, phase, surface):
    """Semi-transparent water; a surface tile has a rolling top (4 phases loop)."""
    cv = Canvas(T, T, body)
    for y in range(T):
        for x in range(T):
            if (x * 3 + y * 5 + phase * 2) % 23 == 0 and y > 6:
                cv.set(x, y, sparkle)
    if surface:
        for x in range(T):
            h = wave_height(x, phase)
            for y in range(0, h):
                cv.set(x, y, None)
            cv.set(x, h, line)
            cv.set(x, h + 1, under[0])
            cv.set(x, h + 2, under[1])
    return cv


def water_family(sheet, look, **colors):
    for i in range(4):
        sheet.add("%s_water_surface_%d" % (look, i), water(phase=i, surface=True, **colors))
    sheet.add("%s_water_body" % look, water(phase=0, surface=False, **colors))
    sheet.anim("%s_water_surface" % look, ["%s_water_surface_%d" % (look, i) for i in range(4)], 6)


def gradient(cv, stops, dither=0.9, bands=12):
    """Fills an opaque vertical gradient through stops [(t, colour)...] in ordered-dither bands."""
    W, H = cv.w, cv.h
    for y in range(H):
        v = y / (H - 1) * bands
        for x in range(W):
            b = int(v + (BAYER[y % 4][x % 4] / 16.0 - 0.5) * dither)
            t = max(0, min(bands, b)) / bands
            for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
                if t <= t1:
                    c = mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0)
                    break
            cv.px[y * W + x] = c + (255,)


def wave(x, w, terms):
    return sum(a * math.sin(2 * math.pi * k * x / w + ph) for k, a, ph in terms)


def fill_columns(cv, top_of, color_of, bottom_of=None):
    """For each column x paints rows top_of(x)..bottom_of(x) (default: to the bottom) with
    color_of(x, y, top)."""
    for x in range(cv.w):
        top = int(top_of(x))
        bottom = cv.h if bottom_of is None else int(bottom_of(x))
        for y in range(max(0, top), min(cv.h, bottom)):
            cv.px[y * cv.w + x] = color_of(x, y, top) + (255,)


def spike_shape(cv, x, base_y, width, length, color, down=True):
    """A wrapped triangle (a stalactite when down, a spire when up) from base_y."""
    tip = base_y + length if down else base_y - length
    for ox in (-cv.w, 0, cv.w):
        cv.poly([(x - width / 2 + ox, base_y), (x + width / 2 + ox, base_y), (x + ox, tip)], color)
