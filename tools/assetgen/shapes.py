"""Shared shapes used by several sheets: stars, hearts, coins, flames, puffs."""
import math

from canvas import Canvas
from palette import OUTLINE, ORANGE, RED, WHITE, YELLOW, PINK, shade


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cv, cx, cy, r, ramp, outline=True, rot=-90):
    if outline:
        cv.poly(star_points(cx, cy, r + 1.4, r * 0.5 + 1.1, rot=rot), OUTLINE)
    cv.poly(star_points(cx, cy, r, r * 0.5, rot=rot), ramp[2])
    cv.poly(star_points(cx - 0.5, cy - 0.5, r * 0.55, r * 0.28, rot=rot), ramp[3])


def heart_points(cx, cy, s):
    pts = []
    for i in range(48):
        t = i * 2 * math.pi / 48
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * s / 16, cy + y * s / 16))
    return pts


def heart(cv, cx, cy, s, ramp=RED, outline=True):
    if outline:
        cv.poly(heart_points(cx, cy + 0.3, s + 1.6), OUTLINE)
    cv.poly(heart_points(cx, cy, s), ramp[1])
    cv.poly(heart_points(cx - s * 0.08, cy - s * 0.1, s * 0.86), ramp[2])
    cv.circle(cx - s * 0.5, cy - s * 0.45, max(1.2, s * 0.2), ramp[3])


def coin(cv, cx, cy, r, squeeze, ramp=YELLOW):
    """A coin seen at an angle: squeeze 1 = face on, 0 = edge on."""
    rx = max(1.0, r * squeeze)
    cv.ellipse(cx, cy, rx + 1, r + 1, OUTLINE)
    cv.ellipse(cx, cy, rx, r, ramp[1])
    if squeeze > 0.3:
        cv.ellipse(cx - 0.5, cy - 0.5, rx - 1.2, r - 1.2, ramp[2])
        cv.ellipse(cx, cy, rx * 0.55, r * 0.6, ramp[1])
        cv.rect(int(cx - rx * 0.15), int(cy - r * 0.4), max(1, int(rx * 0.3)), int(r * 0.8), ramp[3])
        cv.ellipse(cx - rx * 0.55, cy - r * 0.5, max(0.8, rx * 0.2), r * 0.22, WHITE)
    else:
        cv.rect(int(cx - rx + 1), int(cy - r + 2), max(1, int(rx * 2 - 2)), int(r * 2 - 4), ramp[3])


def flame(cv, cx, base_y, w, h, phase, ramps=(RED, ORANGE, YELLOW)):
    """A flickering flame rising from (cx, base_y): round at the base, pointed at the top."""
    for k, (ramp, sc) in enumerate(zip(ramps, (1.0, 0.7, 0.42))):
        ww, hh = w * sc, h * sc
        n = 16
        right, left = [], []
        for i in range(n + 1):
            t = i / n
            y = base_y - 1 - hh * t
            half = ww / 2 * (1 - t) ** 0.9 * math.sqrt(min(1.0, (t + 0.04) / 0.3))
            wob = math.sin(t * 6 - phase * 1.9 + k) * w * 0.1 * t
            right.append((cx + half + wob, y))
            left.append((cx - half + wob, y))
        cv.poly(right + left[::-1], ramp[2] if k < 2 else ramp[3])


def puff(cv, cx, cy, r, color, n=5, spread=0.6, seed=0):
    import random
    rnd = random.Random(seed)
    for i in range(n):
        a = i * 2 * math.pi / n + rnd.uniform(-0.3, 0.3)
        cv.circle(cx + math.cos(a) * r * spread, cy + math.sin(a) * r * spread * 0.8, r * rnd.uniform(0.5, 0.7),
                  color)
