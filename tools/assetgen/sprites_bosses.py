"""The three bosses, 128x128 px frames (4x4 units), drawn facing LEFT, plus the
boss health bar.

boss1 (walker, an armoured brute with a hammer) and boss2 (a rock golem that
throws stones) stand on the bottom row: pivot (0.5, 0). boss3 (a flying bat
king) and the thrown rock have the pivot at the centre.
"""
import math

from canvas import Canvas
from palette import (BLACK, BLUE, BROWN, GRAY, GREEN, OUTLINE, ORANGE, PINK, PURPLE, RED, SAND, STONE, TEAL,
                     WHITE, YELLOW, ball, blob, box, shade)
from sheet import Sheet

S = 128
FEET, CENTER = (0.5, 0.0), (0.5, 0.5)


def _done(cv, flip=True):
    cv.outline(OUTLINE)
    return cv.flipped() if flip else cv


def _hurt_tint(cv):
    cv.map(lambda p: tuple(min(255, int(v * 0.6 + 255 * 0.4)) for v in p[:3]) + (p[3],))


def _glow_eye(cv, x, y, w, h, col=YELLOW):
    cv.rect(x - 1, y - 1, w + 2, h + 2, OUTLINE)
    cv.rect(x, y, w, h, col[2])
    cv.rect(x, y, max(1, w // 2), max(1, h // 2), col[3])


# --- boss 1: the armoured brute ------------------------------------------------------

def boss1(state, i=0):
    cv = Canvas(S, S)
    step = [0, 1, 0, -1][i % 4] if state == "walk" else 0
    bob = abs(step) * 2 + ([0, 1][i % 2] if state == "idle" else 0)
    lean = {"attack": [-6, 2, 0][i % 3], "hurt": -8}.get(state, 0)
    cx, cy = 60 + lean, 72 + bob
    if state == "dead":
        cx, cy = 64, 100
    ham = {"attack": [-20, 70, 125][i % 3]}.get(state, 150 if state != "dead" else 100)
    hand = (cx + 26, cy + 4) if state != "attack" else [(cx + 14, cy - 22), (cx + 26, cy - 4), (cx + 26, cy + 6)][i % 3]

    def hammer():
        a = math.radians(ham)
        tip = (hand[0] + 26 * math.sin(a), hand[1] - 26 * math.cos(a))
        cv.capsule(hand[0], hand[1], tip[0], tip[1], 6, BROWN[1])
        cv.capsule(hand[0], hand[1], tip[0], tip[1], 3, BROWN[3])
        # the head of the hammer, perpendicular to the handle
        px, py = math.cos(a), math.sin(a)
        hw, hd = 12, 18
        pts = [(tip[0] + px * hw - math.sin(a) * hd * 0.2, tip[1] + py * hw + math.cos(a) * hd * 0.2),
               (tip[0] + px * hw + math.sin(a) * hd, tip[1] + py * hw - math.cos(a) * hd),
               (tip[0] - px * hw + math.sin(a) * hd, tip[1] - py * hw - math.cos(a) * hd),
               (tip[0] - px * hw - math.sin(a) * hd * 0.2, tip[1] - py * hw + math.cos(a) * hd * 0.2)]
        cv.poly([(x + 0, y + 0) for x, y in pts], GRAY[1])
        cv.poly([((x + tip[0]) / 2 + 0.5 * (x - tip[0]) * 0.6, (y + tip[1]) / 2 - 1) for x, y in pts], GRAY[3])

    if state == "dead":
        cv.rect(cx + 24, cy + 10, 30, 8, BROWN[1])
        cv.rect(cx + 50, cy + 2, 12, 24, GRAY[1])
        blob(cv, cx + 4, cy + 8, 34, 18, GRAY)
        cv.rect(int(cx + 2), int(cy - 10), 6, 36, BROWN[1])
        cv.poly([(cx - 50, cy - 4), (cx - 44, cy - 22), (cx - 36, cy - 10), (cx - 30, cy - 24), (cx - 24, cy - 6)],
                RED[2])
        blob(cv, cx - 36, cy + 8, 16, 15, GRAY)
        cv.rect(int(cx - 46), int(cy + 2), 20, 8, OUTLINE)
        for dx in (-42, -33):
            for d in range(-2, 3):
                cv.set(int(cx + dx + d), int(cy + 6 + d), YELLOW[2])
                cv.set(int(cx + dx + d), int(cy + 6 - d), YELLOW[2])
        cv.rect(0, S - 1, S, 1, None)
        return _done(cv)
    # legs
    for k, dx in enumerate((-16, 14)):
        fx = cx + dx + (step * 6 if k == 0 else -step * 6)
        col = GRAY[0] if k == 0 else GRAY[1]
        cv.rect(int(fx - 7), int(cy + 26), 14, int(S - 8 - (cy + 26)), col)
        cv.ellipse(fx + 3, S - 7, 13, 7, BROWN[1] if k == 0 else BROWN[2])
        cv.rect(int(fx - 10), S - 4, 27, 4, BROWN[1] if k == 0 else BROWN[2])
    # back arm
    cv.capsule(cx - 26, cy - 8, cx - 34, cy + 16, 14, GRAY[1])
    cv.circle(cx - 34, cy + 20, 8, BROWN[1])
    # body: a round cuirass
    blob(cv, cx, cy, 36, 34, GRAY)
    cv.rect(int(cx - 34), int(cy + 16), 68, 6, BROWN[1])
    cv.rect(int(cx - 4), int(cy + 15), 10, 8, YELLOW[2])
    for k in range(3):
        cv.hline(cx - 20 + k * 4, cx + 8 - k * 2, cy - 8 + k * 8, GRAY[1])
    # helmet with a visor and a red plume
    hx, hy = cx + 10, cy - 36
    cv.poly([(hx - 20, hy - 6), (hx - 34, hy - 30), (hx - 14, hy - 20), (hx - 8, hy - 34), (hx, hy - 14)], RED[1])
    cv.poly([(hx - 18, hy - 8), (hx - 28, hy - 26), (hx - 13, hy - 18), (hx - 8, hy - 28), (hx - 2, hy - 14)],
            RED[2])
    blob(cv, hx, hy, 20, 18, GRAY)
    cv.rect(int(hx - 2), int(hy - 4), 24, 10, OUTLINE)
    eye_h = 2 if state == "hurt" else 4
    _glow_eye(cv, int(hx + 6), int(hy - 1), 5, eye_h, RED if state == "attack" else YELLOW)
    _glow_eye(cv, int(hx + 15), int(hy - 1), 4, eye_h, RED if state == "attack" else YELLOW)
    cv.poly([(hx + 2, hy - 20), (hx + 8, hy - 30), (hx + 10, hy - 17)], SAND[3])
    # front arm
    cv.capsule(cx + 20, cy - 10, hand[0], hand[1], 15, GRAY[2])
    cv.circle(cx + 20, cy - 12, 11, GRAY[3])
    cv.circle(cx + 20, cy - 13, 7, GRAY[2])
    hammer()
    cv.circle(hand[0], hand[1], 8, BROWN[2])
    cv.circle(hand[0] - 2, hand[1] - 2, 4, BROWN[3])
    if state == "hurt":
        _hurt_tint(cv)
    return _done(cv)


# --- boss 2: the rock golem ----------------------------------------------------------

def boss2(state, i=0):
    cv = Canvas(S, S)
    breathe = [0, 2][i % 2] if state == "idle" else 0
    cx, cy = 64, 70 + breathe
    # arm pose: rock held low, raised above, thrown forward
    arm = {"attack": [(-20, 10), (-10, -46), (30, -30), (34, 4)][i % 4]}.get(state, (12, 24))
    holding = state == "attack" and i in (0, 1)
    if state == "dead":
        for k, (x, y, r) in enumerate(((40, 108, 16), (66, 112, 14), (90, 106, 18), (58, 94, 12), (80, 92, 10))):
            ball(cv, x, y, r, STONE)
        for x, y in ((58, 96), (66, 96)):
            for d in range(-2, 3):
                cv.set(x + d, y + d, BLACK)
                cv.set(x + d, y - d, BLACK)
        cv.rect(0, S - 1, S, 1, None)
        return _done(cv)
    # legs: two short boulders
    for k, dx in enumerate((-22, 20)):
        ball(cv, cx + dx, S - 14, 14, STONE if k else [shade(c, 0.85) for c in STONE])
    cv.rect(0, S - 1, S, 1, None)
    # back arm
    ball(cv, cx - 40, cy + 12, 12, [shade(c, 0.85) for c in STONE])
    # body
    blob(cv, cx, cy, 42, 38, STONE)
    for (x, y, r) in ((cx - 18, cy + 12, 5), (cx + 14, cy + 20, 4), (cx - 4, cy - 20, 3), (cx + 24, cy - 6, 3)):
        cv.circle(x, y, r, STONE[1])
        cv.circle(x - 1, y - 1, r - 1.5, STONE[2])
    # moss on top
    for k in range(9):
        x = cx - 30 + k * 7.5
        cv.circle(x, cy - 32 + abs(k - 4) * 1.6, 7, GREEN[1])
        cv.circle(x - 1, cy - 33 + abs(k - 4) * 1.6, 5, GREEN[2])
    cv.circle(cx - 14, cy - 36, 2, GREEN[3])
    # face
    fx, fy = cx + 10, cy - 16
    cv.rect(fx - 12, fy - 4, 30, 12, STONE[0])
    eh = 2 if state == "hurt" else 6
    _glow_eye(cv, fx - 8, fy - 1, 6, eh, ORANGE if state != "attack" else RED)
    _glow_eye(cv, fx + 6, fy - 1, 6, eh, ORANGE if state != "attack" else RED)
    cv.rect(fx - 6, fy + 14, 20, 4 if state in ("attack", "hurt") else 2, OUTLINE)
    # front arm and the rock
    shoulder = (cx + 30, cy + 10)
    hand = (shoulder[0] + arm[0], shoulder[1] + arm[1])
    cv.capsule(shoulder[0], shoulder[1], hand[0], hand[1], 16, STONE[1])
    ball(cv, shoulder[0], shoulder[1], 11, STONE)
    if holding:
        rock(cv, hand[0] + 2, hand[1] - 16, 15)
    ball(cv, hand[0], hand[1], 11, STONE)
    if state == "hurt":
        _hurt_tint(cv)
    return _done(cv)


def rock(cv, cx, cy, r):
    pts = [(cx + r * math.cos(math.radians(a)) * (1 + 0.1 * math.sin(a * 0.11)),
            cy + r * math.sin(math.radians(a)) * (0.9 + 0.1 * math.cos(a * 0.07))) for a in range(0, 360, 30)]
    cv.poly(pts, BROWN[1])
    cv.poly([(cx + (x - cx) * 0.8 - 1.5, cy + (y - cy) * 0.8 - 1.5) for x, y in pts], BROWN[2])
    cv.circle(cx - r * 0.35, cy - r * 0.35, r * 0.2, BROWN[3])
    cv.line(cx - 2, cy + 2, cx + r * 0.5, cy + r * 0.2, BROWN[0])


def thrown_rock(i):
    cv = Canvas(40, 40)
    rock(cv, 20, 20, 15)
    cv.outline(OUTLINE)
    return cv if i == 0 else cv.flipped().flipped_v()


# --- boss 3: the bat king -------------------------------------------------------------

def boss3(state, i=0):
    cv = Canvas(S, S)
    flap = [-30, 0, 30, 0][i % 4] if state in ("fly", "attack") else 10
    dive = state == "attack"
    cx, cy = 64, 62 + [0, -2, 0, 2][i % 4]
    if state == "dead":
        flap = 60

    def wing(side, col, dark):
        a = math.radians(flap)
        base = (cx + side * 8, cy - 6)
        tip = (cx + side * 58, cy - 20 + 34 * math.sin(a))
        mid = (cx + side * 36, cy - 34 + 22 * math.sin(a))
        lower = [(cx + side * (58 - k * 12), cy + 12 + 16 * math.sin(a) * (1 - k * 0.25) - (k % 2) * 8)
                 for k in range(5)]
        cv.poly([base, mid, tip] + lower + [(cx + side * 8, cy + 14)], col)
        for k in (0, 2, 4):
            cv.line(base[0], base[1], lower[k][0], lower[k][1], dark)
        cv.line(base[0], base[1], mid[0], mid[1], dark)
        cv.line(mid[0], mid[1], tip[0], tip[1], dark)

    wing(-1, PURPLE[1], PURPLE[0])
    # body and head
    blob(cv, cx, cy + 12, 24, 28, PURPLE)
    cv.ellipse(cx + 4, cy + 18, 14, 16, PINK[3])
    blob(cv, cx + 6, cy - 20, 20, 17, PURPLE)
    for side in (-1, 1):  # ears
        ex = cx + 6 + side * 12
        cv.poly([(ex - 6, cy - 30), (ex + side * 6, cy - 56), (ex + 7, cy - 32)], PURPLE[2])
        cv.poly([(ex - 3, cy - 32), (ex + side * 5, cy - 50), (ex + 4, cy - 33)], PINK[2])
    # crown
    cv.poly([(cx - 6, cy - 34), (cx - 8, cy - 46), (cx - 1, cy - 40), (cx + 6, cy - 50), (cx + 12, cy - 40),
             (cx + 19, cy - 46), (cx + 18, cy - 34)], YELLOW[2])
    cv.rect(cx - 6, cy - 37, 24, 3, YELLOW[1])
    cv.circle(cx + 6, cy - 41, 2, RED[2])
    # eyes and fangs
    hurt = state == "hurt"
    for ex in (cx + 4, cx + 17):
        if state == "dead":
            for d in range(-3, 4):
                cv.set(ex + d, cy - 20 + d, BLACK)
                cv.set(ex + d, cy - 20 - d, BLACK)
        else:
            _glow_eye(cv, ex - 3, cy - 23, 6, 2 if hurt else 6, RED if dive else YELLOW)
    mouth_h = 8 if (dive or hurt) else 3
    cv.rect(cx + 2, cy - 11, 20, mouth_h, OUTLINE)
    if mouth_h > 3:
        cv.rect(cx + 4, cy - 9, 16, mouth_h - 3, RED[1])
    cv.poly([(cx + 5, cy - 11), (cx + 9, cy - 11), (cx + 7, cy - 5)], WHITE)
    cv.poly([(cx + 15, cy - 11), (cx + 19, cy - 11), (cx + 17, cy - 5)], WHITE)
    # feet with claws
    for fx in (cx - 8, cx + 12):
        cv.capsule(fx, cy + 36, fx + 2, cy + 46, 5, PURPLE[1])
        for c in (-3, 0, 3):
            cv.capsule(fx + 2, cy + 46, fx + 2 + c + 2, cy + 50, 2, SAND[3])
    wing(1, PURPLE[2], PURPLE[1])
    if hurt:
        _hurt_tint(cv)
    cv = _done(cv)
    if state == "dead":
        cv = cv.flipped_v()
    return cv


# --- boss health bar -------------------------------------------------------------------

def bar_frame():
    cv = Canvas(100, 16)
    cv.rect(0, 0, 100, 16, OUTLINE)
    cv.rect(1, 1, 98, 14, GRAY[3])
    cv.rect(3, 3, 94, 10, BLACK)
    # a small skull on the left end
    cv.rect(0, 0, 16, 16, OUTLINE)
    cv.circle(8, 7, 5.5, WHITE)
    cv.rect(5, 10, 6, 3, WHITE)
    cv.rect(5, 6, 2, 2, BLACK)
    cv.rect(9, 6, 2, 2, BLACK)
    return cv


def bar_fill():
    cv = Canvas(80, 10)
    cv.rect(0, 0, 80, 10, RED[2])
    cv.rect(0, 0, 80, 3, RED[3])
    cv.rect(0, 8, 80, 2, RED[1])
    return cv


def build():
    sh = Sheet("bosses", max_width=1024)
    for i in range(2):
        sh.add("boss1_idle_%d" % i, boss1("idle", i), FEET)
    for i in range(4):
        sh.add("boss1_walk_%d" % i, boss1("walk", i), FEET)
    for i in range(3):
        sh.add("boss1_attack_%d" % i, boss1("attack", i), FEET)
    sh.add("boss1_hurt", boss1("hurt"), FEET)
    sh.add("boss1_dead", boss1("dead"), FEET)
    for i in range(2):
        sh.add("boss2_idle_%d" % i, boss2("idle", i), FEET)
    for i in range(4):
        sh.add("boss2_attack_%d" % i, boss2("attack", i), FEET)
    sh.add("boss2_hurt", boss2("hurt"), FEET)
    sh.add("boss2_dead", boss2("dead"), FEET)
    for i in range(2):
        sh.add("boss2_rock_%d" % i, thrown_rock(i), CENTER)
    for i in range(4):
        sh.add("boss3_fly_%d" % i, boss3("fly", i), CENTER)
    for i in range(2):
        sh.add("boss3_attack_%d" % i, boss3("attack", i * 2), CENTER)
    sh.add("boss3_hurt", boss3("hurt"), CENTER)
    sh.add("boss3_dead", boss3("dead"), CENTER)
    sh.add("boss_bar_frame", bar_frame(), (0.0, 0.5))
    sh.add("boss_bar_fill", bar_fill(), (0.0, 0.5))
    for base, n, fps, loop in (("boss1_idle", 2, 3, True), ("boss1_walk", 4, 6, True), ("boss1_attack", 3, 8, False),
                               ("boss2_idle", 2, 2, True), ("boss2_attack", 4, 6, False), ("boss2_rock", 2, 8, True),
                               ("boss3_fly", 4, 8, True), ("boss3_attack", 2, 8, True)):
        sh.anim(base, ["%s_%d" % (base, i) for i in range(n)], fps, loop)
    return sh
