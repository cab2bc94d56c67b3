"""Screen widgets: round buttons, on-screen pad, icons, panel, bars, level buttons.

Pivots are all at the centre, except the bars (pivot at the left end, so a fill
scaled horizontally shrinks towards the left) and the panel, which is meant to be
drawn 9-sliced with a 24 px border on every side (see docs/sprites.md).
"""
import math

from canvas import Canvas
from palette import (BLACK, BLUE, BROWN, GRAY, GREEN, OUTLINE, ORANGE, PINK, PURPLE, RED, SAND, SKY, TEAL,
                     WHITE, YELLOW, shade, with_alpha)
import icons
import shapes
import sprites_player
from sheet import Sheet

CENTER = (0.5, 0.5)


def _icon_on(cv, ic, dx=0, dy=0, shadow=True):
    """Composites a white pictogram with a dark outline and a drop shadow."""
    ic.outline(OUTLINE)
    if shadow:
        sh = Canvas(ic.w, ic.h)
        sh.px = [None if p is None else with_alpha(OUTLINE, 120) for p in ic.px]
        cv.blit(sh, dx + 1, dy + 2)
    cv.blit(ic, dx, dy)


def round_button(ramp, icon_fn, size=64, pressed=False):
    cv = Canvas(size, size)
    c = size / 2
    r = c - 1.5
    cv.circle(c, c, r + 1, OUTLINE)
    cv.circle(c, c, r, ramp[0])
    top = 2 if pressed else 0
    cv.circle(c, c - 2 + top, r - 2, ramp[1])
    cv.circle(c, c - 3 + top, r - 4, ramp[2])
    cv.ellipse(c - r * 0.35, c - r * 0.55 + top, r * 0.3, r * 0.16, ramp[3])
    ic = icon_fn(int(size * 0.8), WHITE)
    off = (size - ic.w) // 2
    _icon_on(cv, ic, off, off - 3 + top)
    return cv


def pad_button(icon_fn, size=96, tint=BLUE):
    cv = Canvas(size, size)
    c = size / 2
    cv.circle(c, c, c - 1, with_alpha(OUTLINE, 170))
    cv.circle(c, c, c - 4, with_alpha(tint[1], 140))
    cv.circle(c, c - 2, c - 7, with_alpha(tint[2], 140))
    ic = icon_fn(int(size * 0.7), with_alpha(WHITE, 230))
    off = (size - ic.w) // 2
    ic.outline(with_alpha(OUTLINE, 200))
    cv.blit(ic, off, off - 2)
    return cv


def icon(kind, size=32):
    cv = Canvas(size, size)
    if kind == "coin":
        shapes.coin(cv, 16, 16, 12, 1.0)
    elif kind == "heart":
        shapes.heart(cv, 16, 16, 12)
    elif kind == "life":
        cv = sprites_player.life_icon(size)
    elif kind == "bullet":
        cv.capsule(10, 9, 10, 26, 7, YELLOW[2])
        cv.rect(7, 18, 7, 9, ORANGE[1])
        cv.capsule(21, 9, 21, 26, 7, YELLOW[2])
        cv.rect(18, 18, 7, 9, ORANGE[1])
        cv.rect(8, 8, 2, 6, YELLOW[3])
        cv.rect(19, 8, 2, 6, YELLOW[3])
        cv.outline(OUTLINE)
    elif kind == "bomb":
        cv.circle(15, 19, 10, GRAY[0])
        cv.circle(14, 18, 8, GRAY[1])
        cv.circle(11, 15, 2.5, GRAY[3])
        cv.rect(13, 6, 5, 4, GRAY[2])
        cv.capsule(17, 6, 23, 3, 2, SAND[2])
        shapes.star(cv, 25, 4, 3, YELLOW, outline=False)
        cv.outline(OUTLINE)
    elif kind == "star":
        shapes.star(cv, 16, 17, 13, YELLOW)
    elif kind == "star_empty":
        shapes.star(cv, 16, 17, 13, [GRAY[0], GRAY[0], GRAY[1], GRAY[1]])
    elif kind in ("timer", "lock"):
        ic = getattr(icons, kind)(size, WHITE if kind == "timer" else YELLOW[2])
        if kind == "timer":
            ic.circle(16, 17.6, 8, SKY[2])
            ic = getattr(icons, kind)(size, WHITE)
            cv.circle(16, 17.6, 8.5, SKY[2])
        _icon_on(cv, ic, 0, 0, shadow=False)
        if kind == "timer":
            cv.capsule(16, 17.6, 16, 12, 2, OUTLINE)
            cv.capsule(16, 17.6, 20, 19, 2, OUTLINE)
    elif kind == "jetpack":
        cv.capsule(11, 8, 11, 20, 8, GRAY[2])
        cv.capsule(21, 8, 21, 20, 8, GRAY[2])
        cv.rect(9, 11, 14, 3, RED[2])
        shapes.flame(cv, 11, 30, 6, 8, 0)
        shapes.flame(cv, 21, 30, 6, 8, 1)
        cv.outline(OUTLINE)
    elif kind == "points":
        cv.poly([(9, 8), (23, 8), (28, 14), (16, 28), (4, 14)], BLUE[2])
        cv.poly([(9, 8), (23, 8), (28, 14), (4, 14)], BLUE[3])
        cv.poly([(9, 8), (13, 8), (11, 14), (4, 14)], WHITE)
        cv.outline(OUTLINE)
    return cv


def panel(size=96, border=24):
    cv = Canvas(size, size)
    r = 14
    def rounded(x0, y0, x1, y1, rr, c):
        cv.rect(x0 + rr, y0, x1 - x0 - 2 * rr, y1 - y0, c)
        cv.rect(x0, y0 + rr, x1 - x0, y1 - y0 - 2 * rr, c)
        for cx, cy in ((x0 + rr, y0 + rr), (x1 - rr, y0 + rr), (x0 + rr, y1 - rr), (x1 - rr, y1 - rr)):
            cv.circle(cx, cy, rr, c)
    rounded(0, 0, size, size, r, OUTLINE)
    rounded(2, 2, size - 2, size - 2, r - 2, BROWN[1])
    rounded(4, 3, size - 4, size - 6, r - 3, BROWN[3])
    rounded(10, 10, size - 10, size - 10, r - 7, BROWN[0])
    rounded(11, 11, size - 11, size - 11, r - 8, SAND[3])
    cv.rect(12, 12, size - 24, 3, SAND[2])
    return cv


def bar_frame(w=128, h=20):
    cv = Canvas(w, h)
    cv.rect(0, 0, w, h, OUTLINE)
    cv.rect(1, 1, w - 2, h - 2, GRAY[3])
    cv.rect(3, 3, w - 6, h - 6, BLACK)
    for x, y in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        cv.set(x, y, None)
    return cv


def bar_fill(ramp, w=122, h=14):
    cv = Canvas(w, h)
    cv.rect(0, 0, w, h, ramp[2])
    cv.rect(0, 0, w, 3, ramp[3])
    cv.rect(0, h - 3, w, 3, ramp[1])
    return cv


def level_button(locked, size=80):
    cv = Canvas(size, size)
    ramp = GRAY if locked else TEAL
    cv.rect(2, 0, size - 4, size, OUTLINE)
    cv.rect(0, 2, size, size - 4, OUTLINE)
    cv.rect(2, 2, size - 4, size - 4, ramp[0])
    cv.rect(2, 2, size - 4, size - 10, ramp[1])
    cv.rect(4, 4, size - 8, size - 14, ramp[2])
    cv.rect(6, 6, size - 12, 4, ramp[3])
    if locked:
        ic = icons.lock(int(size * 0.6), GRAY[3])
        _icon_on(cv, ic, (size - ic.w) // 2, (size - ic.h) // 2 - 4)
    return cv


BUTTONS = [("play", GREEN, icons.play), ("resume", GREEN, icons.play), ("next", GREEN, icons.next_),
           ("pause", BLUE, icons.pause), ("restart", BLUE, icons.restart), ("home", BLUE, icons.home),
           ("menu", BLUE, icons.menu), ("sound_on", BLUE, lambda s, c: icons.speaker(s, c, True)),
           ("sound_off", GRAY, lambda s, c: icons.speaker(s, c, False)),
           ("music_on", BLUE, lambda s, c: icons.music(s, c, True)),
           ("music_off", GRAY, lambda s, c: icons.music(s, c, False)), ("close", RED, icons.close),
           ("help", ORANGE, icons.help_), ("reset", RED, icons.reset)]

PAD = [("left", lambda s, c: icons.arrow(s, c, "left")), ("right", lambda s, c: icons.arrow(s, c, "right")),
       ("up", lambda s, c: icons.arrow(s, c, "up")), ("down", lambda s, c: icons.arrow(s, c, "down")),
       ("jump", icons.jump), ("fire", icons.fire), ("melee", icons.melee), ("grenade", icons.grenade),
       ("jetpack", icons.jetpack), ("sprint", icons.sprint), ("slide", icons.slide)]


def build():
    sh = Sheet("ui", max_width=1024)
    for name, ramp, fn in BUTTONS:
        sh.add("button_" + name, round_button(ramp, fn), CENTER)
        sh.add("button_%s_pressed" % name, round_button(ramp, fn, pressed=True), CENTER)
    for name, fn in PAD:
        sh.add("pad_" + name, pad_button(fn, tint=ORANGE if name in ("jump", "fire", "melee", "grenade") else BLUE),
               CENTER)
    for kind in ("coin", "heart", "life", "bullet", "bomb", "star", "star_empty", "timer", "lock", "jetpack",
                 "points"):
        sh.add("icon_" + kind, icon(kind), CENTER)
    big = Canvas(64, 64)
    shapes.star(big, 32, 34, 27, YELLOW)
    sh.add("star_big", big, CENTER)
    big = Canvas(64, 64)
    shapes.star(big, 32, 34, 27, [GRAY[0], GRAY[0], GRAY[1], GRAY[2]])
    sh.add("star_big_empty", big, CENTER)
    sh.add("panel", panel(), CENTER)
    sh.add("bar_frame", bar_frame(), (0.0, 0.5))
    for name, ramp in (("health", RED), ("jetpack", ORANGE), ("running", GREEN)):
        sh.add("bar_fill_" + name, bar_fill(ramp), (0.0, 0.5))
    sh.add("level_button", level_button(False), CENTER)
    sh.add("level_button_locked", level_button(True), CENTER)
    return sh
