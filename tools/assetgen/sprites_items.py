"""Pickups, shots, effects and level devices, 32 px per unit.

Pivots: pickups, shots and effects at the centre (0.5, 0.5); things that stand on
the ground (flags, spring, teleporter) at the bottom centre (0.5, 0); the moving
platforms at the centre; the swinging ball at its centre, the chain link too.
"""
import math
import random

from canvas import Canvas
from palette import (BLUE, BROWN, GRAY, GREEN, OUTLINE, ORANGE, PINK, PURPLE, RED, SAND, SKY, STONE, TEAL,
                     WHITE, YELLOW, BLACK, ball, blob, box, shade, with_alpha)
from shapes import coin, flame, heart, puff, star, star_points
from sheet import Sheet

CENTER, FEET = (0.5, 0.5), (0.5, 0.0)


def _coin(i):
    cv = Canvas(32, 32)
    sq = [1.0, 0.72, 0.32, 0.08, 0.32, 0.72][i]
    coin(cv, 16, 16, 10, sq)
    return cv


def _gem(ramp, i):
    cv = Canvas(32, 32)
    top, mid, bot = 7, 13, 27
    pts = [(9, top + 1), (23, top + 1), (27, mid), (16, bot), (5, mid)]
    cv.poly([(x + (1 if x > 16 else -1 if x < 16 else 0), y + (1 if y == bot else -1 if y < mid else 0))
             for x, y in pts], OUTLINE)
    cv.poly(pts, ramp[1])
    cv.poly([(9, top + 1), (23, top + 1), (27, mid), (5, mid)], ramp[3])
    cv.poly([(12, mid), (20, mid), (16, bot)], ramp[2])
    cv.poly([(9, top + 1), (13, top + 1), (12, mid), (5, mid)], WHITE)
    if i % 2:
        for x, y in star_points(24, 8, 4, 1, 4)[::2]:
            cv.line(24, 8, x, y, WHITE)
    return cv


def _bullet_box():
    cv = Canvas(32, 32)
    for k, x in enumerate((9, 14, 19, 24)):
        cv.capsule(x, 5, x, 14, 4, YELLOW[2])
        cv.rect(x - 2, 10, 4, 5, ORANGE[1])
    box(cv, 3, 13, 26, 15, GREEN, 2)
    cv.rect(3, 18, 26, 3, GREEN[0])
    cv.rect(11, 16, 10, 7, SAND[3])
    cv.rect(13, 18, 6, 1, BLACK)
    cv.rect(13, 20, 4, 1, BLACK)
    cv.outline(OUTLINE)
    return cv


def _heart(i):
    cv = Canvas(32, 32)
    heart(cv, 16, 16, [11, 12.5, 11, 10][i])
    return cv


def _fuel():
    cv = Canvas(32, 32)
    cv.rect(9, 4, 8, 4, GRAY[1])
    cv.rect(18, 3, 5, 3, GRAY[1])
    box(cv, 7, 7, 18, 22, RED, 2)
    cv.poly([(17, 11), (11, 19), (15, 19), (13, 26), (21, 16), (17, 16), (19, 11)], YELLOW[2])
    cv.outline(OUTLINE)
    return cv


def _god_star(i):
    cv = Canvas(32, 32)
    star(cv, 16, 17, 12 if i % 2 == 0 else 11, YELLOW)
    cv.rect(12, 13, 2, 4, BLACK)
    cv.rect(18, 13, 2, 4, BLACK)
    sparkle = [(4, 5), (27, 6), (27, 26), (4, 25)][i]
    for x, y in star_points(sparkle[0], sparkle[1], 3, 0.8, 4)[::2]:
        cv.line(sparkle[0], sparkle[1], x, y, WHITE)
    return cv


def _grenade(size=32):
    cv = Canvas(16, 16)
    cv.circle(8, 9.5, 5.5, GREEN[1])
    cv.circle(7.5, 9, 4.5, GREEN[2])
    cv.rect(5, 5, 2, 2, GREEN[3])
    cv.rect(6, 2, 4, 3, GRAY[2])
    cv.rect(10, 2, 3, 1, GRAY[3])
    cv.hline(3, 13, 10, GREEN[1])
    cv.outline(OUTLINE)
    return cv


def _shot(ramp, i, w=16, h=10):
    cv = Canvas(w, h)
    cx, cy = w - 6, h / 2
    cv.capsule(2 + i, cy, cx, cy, 4, with_alpha(ramp[2], 160), "blend")
    cv.circle(cx, cy, 4, ramp[2])
    cv.circle(cx, cy, 2.5, ramp[3])
    cv.circle(cx - 0.5, cy - 0.5, 1.2, WHITE)
    return cv


def _enemy_shot(i):
    cv = Canvas(16, 16)
    r = 6 if i == 0 else 5.5
    cv.circle(8, 8, r + 1, OUTLINE)
    cv.circle(8, 8, r, PURPLE[2])
    cv.circle(7, 7, r - 2, PINK[2])
    cv.circle(6, 6, 1.5, WHITE)
    return cv


def _cloud(cv, cx, cy, r, colors, seed, n=10):
    """An irregular cloud of overlapping circles within radius r, darkest first."""
    rnd = random.Random(seed)
    blobs = [(cx, cy, r * 0.62)]
    for k in range(n):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(0.25, 0.6) * r
        blobs.append((cx + math.cos(a) * d, cy + math.sin(a) * d * 0.9, r * rnd.uniform(0.3, 0.45)))
    mx = sum(b[0] for b in blobs) / len(blobs) - cx
    my = sum(b[1] for b in blobs) / len(blobs) - cy
    blobs = [(x - mx, y - my, rr) for x, y, rr in blobs]
    for x, y, rr in blobs:
        cv.circle(x, y, rr + 1, OUTLINE)
    for layer, c in enumerate(colors):
        k = 1 - layer * 0.28
        for x, y, rr in blobs:
            cv.circle(x - layer * rr * 0.25, y - layer * rr * 0.3, rr * k, c)


def _explosion(i):
    cv = Canvas(64, 64)
    fire = [(WHITE, YELLOW[3]), (ORANGE[2], YELLOW[2], WHITE), (RED[2], ORANGE[2], YELLOW[3]),
            (RED[1], ORANGE[2], YELLOW[2]), (GRAY[1], RED[2], ORANGE[2]), (GRAY[1], GRAY[2], GRAY[3]),
            (GRAY[2], GRAY[3])][i]
    r = [9, 17, 24, 27, 27, 25, 20][i]
    if i == 6:
        for k, (dx, dy) in enumerate(((-14, -8), (12, -12), (-6, 12), (14, 9))):
            cv.circle(32 + dx, 32 + dy, 5 - k % 2 + 1, OUTLINE)
            cv.circle(32 + dx, 32 + dy, 5 - k % 2, GRAY[3])
        return cv
    _cloud(cv, 32, 32 + i * 0.5, r, fire, 40 + i, n=8 + i)
    if i >= 3:
        rnd = random.Random(90 + i)
        for k in range(3 + i):
            a = rnd.uniform(0, 2 * math.pi)
            d = r * rnd.uniform(0.6, 0.95)
            rr = rnd.uniform(2, 4)
            x, y = 32 + math.cos(a) * d, 32 + math.sin(a) * d
            cv.circle(x, y, rr + 1, OUTLINE)
            cv.circle(x, y, rr, GRAY[2] if i < 5 else GRAY[3])
    return cv


def _dust(i):
    cv = Canvas(32, 32)
    r = [5, 7, 8, 7][i]
    c = [SAND[3], SAND[3], SAND[2], with_alpha(SAND[2], 150)][i]
    for k, (dx, dy) in enumerate(((-6 - i * 2, 2), (0, -1 - i), (6 + i * 2, 2))):
        rr = r * (0.8 if k != 1 else 1.0) * (1 - i * 0.15)
        cv.circle(16 + dx, 20 + dy, rr, c, "blend")
    return cv


def _spark(i):
    cv = Canvas(32, 32)
    r = [6, 12, 10][i]
    pts = star_points(16, 16, r, r * 0.3, 4, rot=-90 + i * 20)
    cv.poly(pts, YELLOW[2] if i < 2 else with_alpha(YELLOW[2], 160), "blend")
    cv.poly(star_points(16, 16, r * 0.6, r * 0.2, 4, rot=-90 + i * 20), WHITE if i < 2 else YELLOW[3])
    return cv


def _debris(i, ramp):
    cv = Canvas(12, 12)
    pts = [[(1, 3), (8, 1), (10, 7), (4, 10)], [(2, 1), (10, 3), (7, 10)], [(1, 2), (10, 2), (10, 8), (3, 10)],
           [(3, 1), (9, 4), (8, 10), (1, 7)]][i]
    cv.poly(pts, ramp[2])
    cv.poly([(x * 0.6 + 1, y * 0.6 + 1) for x, y in pts], ramp[3])
    cv.outline(OUTLINE)
    return cv


def _pole(cv, x, top, bottom, ramp=GRAY):
    cv.rect(x - 2, top, 4, bottom - top, ramp[2])
    cv.vline(x - 1, top, bottom - 1, ramp[3])
    cv.circle(x, top, 3, YELLOW[2])


def _flag_shape(cv, x0, y0, w, h, phase, colors, checker=False):
    for yy in range(h):
        for xx in range(w):
            wave = math.sin(xx * 0.35 - phase * 1.6) * 2.2 * (xx / w)
            y = int(round(y0 + yy + wave))
            if checker:
                c = colors[((xx // 5) + (yy // 5)) % 2]
            else:
                c = colors[0] if yy > 1 else colors[1]
            if xx > w - 3 and not checker:
                c = shade(colors[0], 0.8)
            cv.set(x0 + xx, y, c)


def _checkpoint(up, phase=0):
    cv = Canvas(32, 64)
    cv.ellipse(16, 61, 9, 3, STONE[1])
    cv.rect(7, 61, 18, 3, STONE[1])
    cv.rect(8, 59, 16, 3, STONE[2])
    _pole(cv, 11, 8, 60)
    if up:
        _flag_shape(cv, 13, 9, 16, 13, phase, (GREEN[2], GREEN[3]))
        star(cv, 20, 15, 3.5, YELLOW, outline=False)
    else:
        flag = Canvas(32, 64)
        _flag_shape(flag, 13, 44, 14, 11, 0, (RED[2], RED[3]))
        cv.blit(flag, 0, 0)
    cv.outline(OUTLINE)
    return cv


def _finish_flag(phase):
    cv = Canvas(48, 96)
    cv.rect(8, 90, 20, 6, STONE[1])
    cv.rect(9, 88, 18, 3, STONE[2])
    _pole(cv, 18, 6, 89)
    _flag_shape(cv, 20, 8, 24, 20, phase, (WHITE, BLACK), checker=True)
    cv.outline(OUTLINE)
    return cv


def _spring(i):
    cv = Canvas(32, 48)
    coil = [4, 10, 20][i]
    base_y, top_y = 47, 47 - 5 - coil - 4
    cv.rect(3, base_y - 5, 26, 5, GRAY[1])
    cv.hline(3, 28, base_y - 5, GRAY[2])
    n = 4
    for k in range(n):
        y = base_y - 5 - (k + 0.5) * coil / n
        cv.capsule(8, y, 24, y - coil / n / 2, 2.5, GRAY[3] if k % 2 == 0 else GRAY[2])
    cv.rect(2, top_y, 28, 5, RED[2])
    cv.hline(2, 29, top_y, RED[3])
    cv.hline(2, 29, top_y + 4, RED[1])
    cv.outline(OUTLINE)
    return cv


def _teleporter(i):
    cv = Canvas(64, 64)
    cv.ellipse(32, 56, 26, 7, OUTLINE)
    cv.ellipse(32, 55, 25, 6, GRAY[1])
    cv.ellipse(32, 53, 22, 4.5, TEAL[2])
    cv.ellipse(32, 53, 16, 2.5, TEAL[3])
    # a swirl of light rising above the pad
    for k in range(14):
        t = k / 14.0
        a = t * 6 + i * math.pi / 2
        x = 32 + math.cos(a) * 18 * (1 - t * 0.5)
        y = 52 - t * 44
        r = 2.5 * (1 - t * 0.6)
        cv.circle(x, y, r, with_alpha(TEAL[3] if k % 2 else WHITE, 220), "blend")
    cv.ellipse(32, 36, 13, 18, with_alpha(TEAL[3], 70), "blend")
    return cv


def _platform(units):
    w = units * 32
    cv = Canvas(w, 16)
    box(cv, 1, 1, w - 2, 14, STONE, 2)
    cv.rect(1, 1, w - 2, 3, YELLOW[2])
    for x in range(4, w - 4, 8):
        cv.rect(x, 1, 4, 3, BLACK)
    for x in (6, w - 8):
        cv.rect(x, 7, 2, 2, STONE[0])
    cv.outline(OUTLINE)
    return cv


def _spiked_ball():
    cv = Canvas(48, 48)
    for k in range(8):
        a = k * math.pi / 4
        tip = (24 + math.cos(a) * 22, 24 + math.sin(a) * 22)
        l = (24 + math.cos(a - 0.35) * 13, 24 + math.sin(a - 0.35) * 13)
        r = (24 + math.cos(a + 0.35) * 13, 24 + math.sin(a + 0.35) * 13)
        cv.poly([l, tip, r], GRAY[3])
        cv.poly([l, tip, (24 + math.cos(a) * 13, 24 + math.sin(a) * 13)], GRAY[2])
    ball(cv, 24, 24, 14, GRAY)
    cv.outline(OUTLINE)
    return cv


def _chain():
    cv = Canvas(16, 16)
    cv.ellipse(8, 8, 4, 6.5, GRAY[3])
    cv.ellipse(8, 8, 2, 4, None)
    cv.outline(OUTLINE)
    return cv


def build():
    sh = Sheet("items", max_width=512)
    seq = []

    def add(name, cv, pivot=CENTER):
        sh.add(name, cv, pivot)

    for i in range(6):
        add("coin_%d" % i, _coin(i))
    for kind, ramp in (("red", RED), ("blue", BLUE), ("green", GREEN)):
        for i in range(2):
            add("gem_%s_%d" % (kind, i), _gem(ramp, i))
    add("bullet_box", _bullet_box())
    for i in range(4):
        add("heart_%d" % i, _heart(i))
    add("jetpack_fuel", _fuel())
    for i in range(4):
        add("god_star_%d" % i, _god_star(i))
    add("grenade", _grenade())
    for i in range(2):
        add("bullet_%d" % i, _shot(YELLOW, i))
    for i in range(2):
        add("enemy_shot_%d" % i, _enemy_shot(i))
    for i in range(7):
        add("explosion_%d" % i, _explosion(i))
    for i in range(4):
        add("dust_%d" % i, _dust(i))
    for i in range(3):
        add("hit_spark_%d" % i, _spark(i))
    for kind, ramp in (("sand", SAND), ("brick", RED), ("stone", STONE), ("wood", BROWN)):
        for i in range(4):
            add("debris_%s_%d" % (kind, i), _debris(i, ramp))
    add("checkpoint_down", _checkpoint(False), FEET)
    for i in range(3):
        add("checkpoint_up_%d" % i, _checkpoint(True, i), FEET)
    for i in range(4):
        add("finish_flag_%d" % i, _finish_flag(i), FEET)
    for i in range(3):
        add("spring_%d" % i, _spring(i), FEET)
    for i in range(4):
        add("teleporter_%d" % i, _teleporter(i), FEET)
    for u in (1, 2, 3):
        add("platform_%d" % u, _platform(u))
    add("spiked_ball", _spiked_ball())
    add("chain_link", _chain())
    sh.anim("coin", ["coin_%d" % i for i in range(6)], 10)
    for kind in ("red", "blue", "green"):
        sh.anim("gem_" + kind, ["gem_%s_%d" % (kind, i) for i in range(2)], 3)
    sh.anim("heart", ["heart_%d" % i for i in range(4)], 6)
    sh.anim("god_star", ["god_star_%d" % i for i in range(4)], 8)
    sh.anim("bullet", ["bullet_0", "bullet_1"], 12)
    sh.anim("enemy_shot", ["enemy_shot_0", "enemy_shot_1"], 10)
    sh.anim("explosion", ["explosion_%d" % i for i in range(7)], 16, False)
    sh.anim("dust", ["dust_%d" % i for i in range(4)], 12, False)
    sh.anim("hit_spark", ["hit_spark_%d" % i for i in range(3)], 16, False)
    sh.anim("checkpoint_up", ["checkpoint_up_%d" % i for i in range(3)], 6)
    sh.anim("finish_flag", ["finish_flag_%d" % i for i in range(4)], 6)
    sh.anim("spring", ["spring_1", "spring_0", "spring_2", "spring_1"], 16, False)
    sh.anim("teleporter", ["teleporter_%d" % i for i in range(4)], 8)
    return sh
