"""White pictograms for buttons and the pad, drawn into a square of size s.

Each function paints on a fresh canvas with the colour given; callers outline
and composite them.
"""
import math

from canvas import Canvas
from shapes import heart_points, star_points


def _cv(s):
    return Canvas(s, s)


def play(s, c):
    cv = _cv(s)
    cv.poly([(s * 0.36, s * 0.24), (s * 0.76, s * 0.5), (s * 0.36, s * 0.76)], c)
    return cv


def pause(s, c):
    cv = _cv(s)
    cv.rect(int(s * 0.3), int(s * 0.26), int(s * 0.14), int(s * 0.48), c)
    cv.rect(int(s * 0.56), int(s * 0.26), int(s * 0.14), int(s * 0.48), c)
    return cv


def next_(s, c):
    cv = _cv(s)
    cv.poly([(s * 0.22, s * 0.28), (s * 0.5, s * 0.5), (s * 0.22, s * 0.72)], c)
    cv.poly([(s * 0.5, s * 0.28), (s * 0.78, s * 0.5), (s * 0.5, s * 0.72)], c)
    return cv


def restart(s, c, ccw=False):
    cv = _cv(s)
    cx = cy = s / 2
    r0, r1 = s * 0.17, s * 0.3
    for y in range(s):
        for x in range(s):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            ang = math.degrees(math.atan2(dy, dx)) % 360
            if r0 <= d <= r1 and not (270 < ang < 340):
                cv.set(x, y, c)
    a = math.radians(-90)
    tip = (cx + (r0 + r1) / 2 * math.cos(a), cy + (r0 + r1) / 2 * math.sin(a))
    cv.poly([(tip[0] - 1, tip[1] - s * 0.17), (tip[0] + s * 0.17, tip[1]), (tip[0] - 1, tip[1] + s * 0.17)], c)
    return cv.flipped() if ccw else cv


def home(s, c):
    cv = _cv(s)
    cv.poly([(s * 0.5, s * 0.2), (s * 0.82, s * 0.5), (s * 0.18, s * 0.5)], c)
    cv.rect(int(s * 0.28), int(s * 0.48), int(s * 0.44), int(s * 0.3), c)
    cv.rect(int(s * 0.44), int(s * 0.58), int(s * 0.12), int(s * 0.2), None)
    return cv


def menu(s, c):
    cv = _cv(s)
    for k in range(3):
        cv.rect(int(s * 0.26), int(s * (0.28 + k * 0.17)), int(s * 0.48), int(s * 0.1), c)
    return cv


def speaker(s, c, on=True):
    cv = _cv(s)
    cv.rect(int(s * 0.2), int(s * 0.4), int(s * 0.14), int(s * 0.2), c)
    cv.poly([(s * 0.3, s * 0.4), (s * 0.48, s * 0.24), (s * 0.48, s * 0.76), (s * 0.3, s * 0.6)], c)
    if on:
        for r in (0.16, 0.28):
            for y in range(s):
                for x in range(s):
                    dx, dy = x + 0.5 - s * 0.48, y + 0.5 - s * 0.5
                    d = math.hypot(dx, dy)
                    if abs(d - s * r) < s * 0.04 and dx > 0 and abs(dy) < dx * 1.1:
                        cv.set(x, y, c)
    else:
        _cross(cv, s * 0.66, s * 0.5, s * 0.11, s * 0.06, c)
    return cv


def _cross(cv, cx, cy, r, w, c):
    cv.capsule(cx - r, cy - r, cx + r, cy + r, w * 2, c)
    cv.capsule(cx - r, cy + r, cx + r, cy - r, w * 2, c)


def music(s, c, on=True):
    cv = _cv(s)
    cv.ellipse(s * 0.34, s * 0.7, s * 0.1, s * 0.08, c)
    cv.ellipse(s * 0.66, s * 0.62, s * 0.1, s * 0.08, c)
    cv.rect(int(s * 0.4), int(s * 0.26), int(s * 0.06), int(s * 0.44), c)
    cv.rect(int(s * 0.72), int(s * 0.2), int(s * 0.06), int(s * 0.42), c)
    cv.poly([(s * 0.4, s * 0.26), (s * 0.78, s * 0.18), (s * 0.78, s * 0.3), (s * 0.4, s * 0.38)], c)
    if not on:
        cv.capsule(s * 0.2, s * 0.2, s * 0.8, s * 0.8, s * 0.1, None)
        cv.capsule(s * 0.22, s * 0.22, s * 0.78, s * 0.78, s * 0.07, c)
    return cv


def close(s, c):
    cv = _cv(s)
    _cross(cv, s / 2, s / 2, s * 0.19, s * 0.06, c)
    return cv


def help_(s, c):
    cv = _cv(s)
    cx = s / 2
    for y in range(s):
        for x in range(s):
            dx, dy = x + 0.5 - cx, y + 0.5 - s * 0.38
            d = math.hypot(dx, dy)
            if abs(d - s * 0.14) < s * 0.055 and not (dx < 0 and dy > -s * 0.02):
                cv.set(x, y, c)
    cv.rect(int(cx - s * 0.05), int(s * 0.5), int(s * 0.1), int(s * 0.12), c)
    cv.rect(int(cx - s * 0.05), int(s * 0.68), int(s * 0.1), int(s * 0.1), c)
    return cv


def reset(s, c):
    cv = _cv(s)
    # a bin: progress is thrown away
    cv.rect(int(s * 0.3), int(s * 0.34), int(s * 0.4), int(s * 0.44), c)
    cv.rect(int(s * 0.24), int(s * 0.24), int(s * 0.52), int(s * 0.07), c)
    cv.rect(int(s * 0.42), int(s * 0.18), int(s * 0.16), int(s * 0.07), c)
    for k in range(3):
        cv.rect(int(s * (0.37 + k * 0.1)), int(s * 0.4), max(1, int(s * 0.04)), int(s * 0.3), None)
    return cv


def arrow(s, c, direction):
    cv = _cv(s)
    pts = [(0.5, 0.2), (0.8, 0.52), (0.62, 0.52), (0.62, 0.8), (0.38, 0.8), (0.38, 0.52), (0.2, 0.52)]
    ang = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    out = []
    for x, y in pts:
        a = math.radians(ang)
        dx, dy = x - 0.5, y - 0.5
        out.append((s * (0.5 + dx * math.cos(a) - dy * math.sin(a)), s * (0.5 + dx * math.sin(a) + dy * math.cos(a))))
    cv.poly(out, c)
    return cv


def jump(s, c):
    cv = _cv(s)
    for k in range(2):
        y = s * (0.3 + k * 0.22)
        cv.poly([(s * 0.2, y + s * 0.2), (s * 0.5, y - s * 0.02), (s * 0.8, y + s * 0.2), (s * 0.8, y + s * 0.3),
                 (s * 0.5, y + s * 0.1), (s * 0.2, y + s * 0.3)], c)
    return cv


def fire(s, c):
    cv = _cv(s)
    cv.capsule(s * 0.28, s * 0.5, s * 0.62, s * 0.5, s * 0.22, c)
    cv.poly([(s * 0.62, s * 0.39), (s * 0.8, s * 0.5), (s * 0.62, s * 0.61)], c)
    for k in range(3):
        cv.rect(int(s * 0.1), int(s * (0.38 + k * 0.1)), int(s * 0.1), max(1, int(s * 0.05)), c)
    return cv


def melee(s, c):
    cv = _cv(s)
    cv.capsule(s * 0.3, s * 0.7, s * 0.76, s * 0.24, s * 0.11, c)
    cv.capsule(s * 0.2, s * 0.58, s * 0.42, s * 0.8, s * 0.08, c)
    cv.capsule(s * 0.28, s * 0.72, s * 0.18, s * 0.82, s * 0.09, c)
    return cv


def grenade(s, c):
    cv = _cv(s)
    cv.circle(s * 0.5, s * 0.58, s * 0.24, c)
    cv.rect(int(s * 0.4), int(s * 0.24), int(s * 0.2), int(s * 0.12), c)
    cv.capsule(s * 0.6, s * 0.28, s * 0.72, s * 0.2, s * 0.05, c)
    return cv


def jetpack(s, c):
    cv = _cv(s)
    cv.capsule(s * 0.38, s * 0.24, s * 0.38, s * 0.5, s * 0.16, c)
    cv.capsule(s * 0.62, s * 0.24, s * 0.62, s * 0.5, s * 0.16, c)
    for x in (0.38, 0.62):
        cv.poly([(s * (x - 0.07), s * 0.62), (s * (x + 0.07), s * 0.62), (s * x, s * 0.84)], c)
    return cv


def sprint(s, c):
    cv = _cv(s)
    for k in range(2):
        x = s * (0.22 + k * 0.26)
        cv.poly([(x, s * 0.24), (x + s * 0.28, s * 0.5), (x, s * 0.76), (x + s * 0.1, s * 0.76),
                 (x + s * 0.38, s * 0.5), (x + s * 0.1, s * 0.24)], c)
    return cv


def slide(s, c):
    cv = _cv(s)
    cv.rect(int(s * 0.16), int(s * 0.74), int(s * 0.68), int(s * 0.07), c)
    cv.capsule(s * 0.26, s * 0.3, s * 0.6, s * 0.62, s * 0.12, c)
    cv.poly([(s * 0.56, s * 0.44), (s * 0.8, s * 0.66), (s * 0.5, s * 0.7)], c)
    return cv


def lock(s, c):
    cv = _cv(s)
    cv.rect(int(s * 0.24), int(s * 0.48), int(s * 0.52), int(s * 0.36), c)
    for y in range(s):
        for x in range(s):
            dx, dy = x + 0.5 - s / 2, y + 0.5 - s * 0.36
            if dy < 0 and abs(math.hypot(dx, dy) - s * 0.17) < s * 0.05:
                cv.set(x, y, c)
    for sx in (-1, 1):
        x = s / 2 + sx * s * 0.17
        cv.rect(int(round(x - s * 0.05)), int(s * 0.35), int(round(s * 0.1)), int(s * 0.14), c)
    cv.rect(int(s * 0.46), int(s * 0.58), max(1, int(s * 0.08)), int(s * 0.14), None)
    return cv


def timer(s, c):
    cv = _cv(s)
    cv.circle(s / 2, s * 0.55, s * 0.34, c)
    cv.circle(s / 2, s * 0.55, s * 0.25, None)
    cv.rect(int(s * 0.44), int(s * 0.1), int(s * 0.12), int(s * 0.1), c)
    cv.capsule(s / 2, s * 0.55, s / 2, s * 0.38, s * 0.07, c)
    cv.capsule(s / 2, s * 0.55, s * 0.62, s * 0.6, s * 0.07, c)
    return cv


def heart(s, c):
    cv = _cv(s)
    cv.poly(heart_points(s / 2, s / 2, s * 0.32), c)
    return cv


def star(s, c):
    cv = _cv(s)
    cv.poly(star_points(s / 2, s * 0.53, s * 0.36, s * 0.17), c)
    return cv
