"""Enemies and creatures, 32 px per unit. Drawn facing LEFT (the game's enemies face
left at a positive horizontal scale). Walkers have their feet on the bottom row,
pivot (0.5, 0); flyers, swimmers and shots have the pivot at the centre.
"""
import math

from canvas import Canvas
from palette import (BLACK, BLUE, BROWN, GRAY, GREEN, OUTLINE, ORANGE, PINK, PURPLE, RED, SAND, SKY, STONE,
                     TEAL, WHITE, YELLOW, ball, blob, shade, with_alpha)
from shapes import flame, star_points
from sheet import Sheet

FEET, CENTER = (0.5, 0.0), (0.5, 0.5)


def angry_eye(cv, x, y, r=3.5, look=1, brow=True, state="open"):
    """An eye centred at (x, y) looking towards +x (the drawing faces right before the flip)."""
    if state == "x":
        for d in range(-2, 3):
            cv.set(int(x + d), int(y + d), BLACK)
            cv.set(int(x + d), int(y - d), BLACK)
        return
    if state == "shut":
        cv.rect(int(x - r), int(y), int(2 * r), 2, BLACK)
        return
    cv.circle(x, y, r + 1, OUTLINE)
    cv.circle(x, y, r, WHITE)
    cv.circle(x + look * r * 0.35, y + 0.5, r * 0.5, BLACK)
    if brow:
        cv.poly([(x - r - 0.5, y - r - 2.5), (x + r + 1, y - r - 0.5), (x + r + 1, y - r + 1.2),
                 (x - r - 0.5, y - r - 1)], OUTLINE)


def _finish(cv, outline=True):
    if outline:
        cv.outline(OUTLINE)
    return cv.flipped()


# --- grounded enemy: a purple horned grunt with a club -------------------------

def grunt(state, i=0):
    cv = Canvas(48, 48)
    step = [0, 1, 0, -1][i % 4] if state == "walk" else 0
    lunge = {"attack": [-2, 3, 1][i % 3], "hurt": -3}.get(state, 0)
    bob = abs(step)
    cx, cy = 22 + lunge, 30 - bob
    if state == "dead":
        cv.ellipse(24, 41, 16, 6, PURPLE[1])
        cv.ellipse(23, 40, 14, 4.5, PURPLE[2])
        for x in (14, 30):
            cv.poly([(x - 3, 37), (x + 3, 37), (x, 33)], SAND[3])
        angry_eye(cv, 20, 40, state="x")
        angry_eye(cv, 29, 40, state="x")
        cv.rect(0, 47, 48, 1, None)
        return _finish(cv)
    # feet
    for k, dx in enumerate((-6, 6)):
        fx = cx + dx + (step * 3 if k == 0 else -step * 3)
        cv.ellipse(fx, 45, 5, 3, PURPLE[0] if k == 0 else PURPLE[1])
    # club behind or in front
    club_ang = {"attack": [-35, 75, 110][i % 3]}.get(state, -30)
    hand = (cx + 12, cy + 2)

    def club():
        tip = (hand[0] + 16 * math.sin(math.radians(club_ang)), hand[1] - 16 * math.cos(math.radians(club_ang)))
        cv.capsule(hand[0], hand[1], tip[0], tip[1], 4, BROWN[2])
        cv.circle(tip[0], tip[1], 5, BROWN[2])
        cv.circle(tip[0] - 1, tip[1] - 1, 3, BROWN[3])

    if state == "attack" and i == 0:
        club()
    # horns
    for hx, d in ((cx - 7, -1), (cx + 7, 1)):
        cv.poly([(hx - 3, cy - 9), (hx + 3, cy - 9), (hx + d * 4, cy - 19)], SAND[2])
        cv.poly([(hx - 1, cy - 9), (hx + 2, cy - 9), (hx + d * 4, cy - 18)], SAND[3])
    blob(cv, cx, cy, 14, 13, PURPLE)
    cv.ellipse(cx + 3, cy + 6, 8, 5, PURPLE[3])  # belly
    eye_state = "shut" if state == "hurt" else "open"
    angry_eye(cv, cx + 4, cy - 3, 3.2, state=eye_state)
    angry_eye(cv, cx + 11, cy - 3, 2.6, state=eye_state)
    # mouth with tusks
    my = cy + 4
    if state in ("attack", "hurt"):
        cv.rect(int(cx + 4), int(my - 1), 9, 4, OUTLINE)
        cv.rect(int(cx + 5), int(my), 7, 2, RED[1])
    else:
        cv.rect(int(cx + 4), int(my), 9, 1, OUTLINE)
    cv.poly([(cx + 5, my), (cx + 7, my), (cx + 6, my - 3)], WHITE)
    cv.poly([(cx + 10, my), (cx + 12, my), (cx + 11, my - 3)], WHITE)
    if state == "attack" and i > 0:
        club()
    # hand
    cv.circle(hand[0], hand[1], 3.2, PURPLE[2])
    return _finish(cv)


# --- bird ------------------------------------------------------------------------

def bird(state, i=0):
    cv = Canvas(48, 48)
    cx, cy = 24, 24 + [0, -1, 0, 1][i % 4]
    wing = [-50, -10, 35, -10][i % 4] if state == "fly" else 20
    dead = state == "dead"
    # back wing
    def wing_poly(ang, col, dx=0):
        a = math.radians(ang)
        base = (cx - 2 + dx, cy - 2)
        tip = (base[0] - 10 * math.cos(a) - 4, base[1] + 16 * math.sin(a))
        mid = (base[0] + 6, base[1] + 8 * math.sin(a))
        cv.poly([base, tip, (tip[0] + 6, tip[1] + 3), mid], col)
    wing_poly(wing + 15, ORANGE[1], 3)
    # tail
    cv.poly([(cx - 10, cy + 1), (cx - 19, cy - 4), (cx - 18, cy + 5)], RED[1])
    blob(cv, cx, cy, 11, 9, RED)
    cv.ellipse(cx + 3, cy + 4, 6, 4, YELLOW[3])
    # beak
    cv.poly([(cx + 9, cy - 2), (cx + 17, cy + 1), (cx + 9, cy + 3)], ORANGE[2])
    cv.poly([(cx + 9, cy + 1), (cx + 15, cy + 1.5), (cx + 9, cy + 3)], ORANGE[1])
    angry_eye(cv, cx + 5, cy - 3, 3, state="x" if dead else ("shut" if state == "hurt" else "open"))
    # tuft
    cv.poly([(cx - 1, cy - 8), (cx + 2, cy - 14), (cx + 3, cy - 8)], RED[2])
    wing_poly(wing, ORANGE[2])
    cv = _finish(cv)
    return cv.flipped_v() if dead else cv


# --- simple monster: a pink slime ---------------------------------------------------

def slime(state, i=0):
    cv = Canvas(48, 48)
    if state == "dead":
        cv.ellipse(24, 44, 18, 4, PINK[1])
        cv.ellipse(23, 43, 15, 2.5, PINK[2])
        angry_eye(cv, 20, 43, state="x")
        angry_eye(cv, 28, 43, state="x")
        return _finish(cv)
    sq = [0, 3, 0, -3][i % 4] if state == "walk" else -4
    rx, ry = 14 + sq * 0.6, 12 - sq * 0.6
    cy = 47 - ry
    cv.ellipse(24, cy, rx, ry, PINK[1])
    cv.rect(0, 46, 48, 2, None)
    cv.rect(int(24 - rx), 44, int(2 * rx), 2, PINK[1])
    cv.ellipse(23, cy - 1, rx - 2, ry - 2, PINK[2])
    cv.ellipse(17, cy - ry * 0.5, 3, 2, PINK[3])
    cv.rect(14, int(cy - ry * 0.6), 2, 2, WHITE)
    st = "shut" if state == "hurt" else "open"
    angry_eye(cv, 25, cy - 2, 3.2, brow=False, state=st)
    angry_eye(cv, 33, cy - 2, 3.2, brow=False, state=st)
    cv.rect(27, int(cy + 4), 6, 2, OUTLINE)
    return _finish(cv)


# --- snail ---------------------------------------------------------------------------

def snail(state, i=0):
    cv = Canvas(48, 48)
    stretch = [0, 2, 3, 1][i % 4] if state == "walk" else 0
    if state == "walk" or state == "hurt":
        # body with stalk eyes
        cv.capsule(8, 42, 34 + stretch, 42, 8, TEAL[2])
        cv.capsule(30 + stretch, 42, 34 + stretch, 30, 8, TEAL[2])
        cv.hline(8, 34 + stretch, 44, TEAL[1])
        for ex, ey in ((33 + stretch, 22), (38 + stretch, 24)):
            cv.capsule(33 + stretch, 31, ex, ey, 2, TEAL[1])
            angry_eye(cv, ex, ey, 2.2, brow=False, state="shut" if state == "hurt" else "open")
        cv.rect(36 + stretch, 36, 3, 1, OUTLINE)
    sx = 20 if state in ("walk", "hurt") else 24
    sy = 30 + (([0, 1][i % 2]) if state == "shell" else 0)
    ball(cv, sx, sy, 12, ORANGE)
    # spiral
    pts = []
    for k in range(40):
        t = k / 40 * 4 * math.pi
        r = 9 - t * 0.65
        pts.append((sx + r * math.cos(t), sy + r * math.sin(t)))
    for a, b in zip(pts, pts[1:]):
        cv.line(a[0], a[1], b[0], b[1], ORANGE[0])
    if state == "shell":
        cv.rect(12, 41, 24, 2, TEAL[1])
    if state == "dead":
        cv = Canvas(48, 48)
        ball(cv, 24, 34, 12, SAND)
        for a, b in zip(pts, pts[1:]):
            cv.line(a[0] + 4, a[1] + 4, b[0] + 4, b[1] + 4, SAND[0])
        cv = cv.flipped_v()
        cv.outline(OUTLINE)
        x0, y0, x1, y1 = cv.bbox()
        out = Canvas(48, 48)
        out.blit(cv, 0, 47 - y1 + 1)
        return out.flipped()
    return _finish(cv)


# --- fish ------------------------------------------------------------------------------

def fish(state, i=0):
    cv = Canvas(48, 32)
    cx, cy = 26, 16
    tail = [0, 3, 0, -3][i % 4]
    cv.poly([(cx - 11, cy), (cx - 21, cy - 8 + tail), (cx - 19, cy + 8 + tail)], RED[1])
    cv.poly([(cx - 2, cy - 9), (cx + 6, cy - 14), (cx + 8, cy - 8)], RED[1])
    blob(cv, cx, cy, 14, 10, RED)
    cv.ellipse(cx + 2, cy + 5, 9, 4, SAND[3])
    dead = state == "dead"
    angry_eye(cv, cx + 6, cy - 3, 3.2, state="x" if dead else "open")
    # teeth
    cv.rect(cx + 7, cy + 3, 7, 3, OUTLINE)
    for x in range(cx + 8, cx + 14, 2):
        cv.set(x, cy + 3, WHITE)
        cv.set(x + 1, cy + 5, WHITE)
    cv.poly([(cx - 2, cy + 2), (cx - 8, cy + 7 - tail), (cx, cy + 6)], ORANGE[2])
    cv = _finish(cv)
    return cv.flipped_v() if dead else cv


# --- falling monster: a spiky dark ball that hangs from a spring -------------------

def faller(state, i=0):
    cv = Canvas(48, 48)
    cx, cy = 24, 26
    for k in range(10):
        a = k * 2 * math.pi / 10 + 0.3
        tip = (cx + math.cos(a) * 20, cy + math.sin(a) * 20)
        cv.poly([(cx + math.cos(a - 0.3) * 11, cy + math.sin(a - 0.3) * 11), tip,
                 (cx + math.cos(a + 0.3) * 11, cy + math.sin(a + 0.3) * 11)], GRAY[2])
    ball(cv, cx, cy, 13, PURPLE)
    cv.rect(22, 4, 4, 8, GRAY[1])  # hook to hang from
    st = {"dead": "x"}.get(state, "shut" if (state == "idle" and i == 1) else "open")
    angry_eye(cv, cx - 5, cy - 2, 3.5, state=st)
    angry_eye(cv, cx + 5, cy - 2, 3.5, state=st)
    if state == "fall":
        cv.ellipse(cx, cy + 7, 6, 4, OUTLINE)
        cv.ellipse(cx, cy + 7, 4.5, 2.5, RED[1])
        for x in (cx - 3, cx + 1):
            cv.rect(x, int(cy + 4), 2, 2, WHITE)
    else:
        cv.rect(cx - 4, cy + 6, 8, 2, OUTLINE)
    cv = _finish(cv)
    return cv.flipped_v() if state == "dead" else cv


# --- fire creatures --------------------------------------------------------------------

def fireball(i):
    cv = Canvas(32, 32)
    for k in range(3):
        a = math.radians(i * 90 + k * 120)
        cv.circle(16 + math.cos(a) * 7, 16 + math.sin(a) * 7, 5, ORANGE[2])
    cv.circle(16, 16, 9, ORANGE[2])
    cv.circle(15, 15, 6.5, YELLOW[2])
    cv.circle(14, 14, 3.5, YELLOW[3])
    cv.outline(RED[1])
    cv.outline(OUTLINE)
    return cv


def fire_walker(i):
    """The fire that runs straight ahead (FireEvil): a flame with eyes."""
    cv = Canvas(32, 48)
    flame(cv, 16, 46, 24, 40, i)
    angry_eye(cv, 13, 32, 2.5)
    angry_eye(cv, 20, 32, 2.5)
    cv.outline(OUTLINE)
    return cv.flipped()


def flame_jet(i):
    """The flame jet (FlameFire), 1 unit wide and 2 units tall, rising from its base."""
    cv = Canvas(32, 64)
    h = [34, 60, 56, 60][i] if i < 4 else 14
    flame(cv, 16, 63, 22, h, i)
    cv.outline(with_alpha(RED[0], 255))
    return cv


def flame_base():
    cv = Canvas(32, 16)
    cv.rect(4, 4, 24, 12, GRAY[1])
    cv.rect(4, 4, 24, 2, GRAY[3])
    cv.rect(10, 2, 12, 4, GRAY[0])
    cv.rect(12, 2, 8, 2, BLACK)
    cv.outline(OUTLINE)
    return cv


def stone(i):
    cv = Canvas(32, 32)
    pts = [(16 + 12 * math.cos(math.radians(a + i * 45)) * (1 + 0.12 * math.sin(a * 3)),
            16 + 12 * math.sin(math.radians(a + i * 45)) * (1 + 0.12 * math.sin(a * 3))) for a in range(0, 360, 30)]
    cv.poly(pts, STONE[1])
    cv.poly([(x * 0.85 + 2, y * 0.85 + 2) for x, y in pts], STONE[2])
    cv.circle(11, 10, 2.5, STONE[3])
    angry_eye(cv, 13, 16, 3)
    angry_eye(cv, 21, 16, 3)
    cv.rect(13, 22, 8, 2, OUTLINE)
    return _finish(cv)


def build():
    sh = Sheet("enemies", max_width=512)
    for i in range(4):
        sh.add("grunt_walk_%d" % i, grunt("walk", i), FEET)
    for i in range(3):
        sh.add("grunt_attack_%d" % i, grunt("attack", i), FEET)
    sh.add("grunt_hurt", grunt("hurt"), FEET)
    sh.add("grunt_dead", grunt("dead"), FEET)
    for i in range(4):
        sh.add("bird_fly_%d" % i, bird("fly", i), CENTER)
    sh.add("bird_hurt", bird("hurt"), CENTER)
    sh.add("bird_dead", bird("dead"), CENTER)
    for i in range(4):
        sh.add("monster_walk_%d" % i, slime("walk", i), FEET)
    sh.add("monster_hurt", slime("hurt"), FEET)
    sh.add("monster_dead", slime("dead"), FEET)
    for i in range(4):
        sh.add("snail_walk_%d" % i, snail("walk", i), FEET)
    sh.add("snail_hurt", snail("hurt"), FEET)
    for i in range(2):
        sh.add("snail_shell_%d" % i, snail("shell", i), FEET)
    sh.add("snail_dead", snail("dead"), FEET)
    for i in range(4):
        sh.add("fish_swim_%d" % i, fish("swim", i), CENTER)
    sh.add("fish_dead", fish("dead"), CENTER)
    for i in range(2):
        sh.add("faller_idle_%d" % i, faller("idle", i), CENTER)
    sh.add("faller_fall", faller("fall"), CENTER)
    sh.add("faller_dead", faller("dead"), CENTER)
    for i in range(4):
        sh.add("fireball_%d" % i, fireball(i), CENTER)
    for i in range(4):
        sh.add("fire_walker_%d" % i, fire_walker(i), FEET)
    for i in range(4):
        sh.add("flame_%d" % i, flame_jet(i), FEET)
    sh.add("flame_small", flame_jet(4), FEET)
    sh.add("flame_base", flame_base(), (0.5, 1.0))
    for i in range(2):
        sh.add("stone_%d" % i, stone(i), CENTER)
    for base, n, fps in (("grunt_walk", 4, 8), ("grunt_attack", 3, 10), ("bird_fly", 4, 10), ("monster_walk", 4, 8),
                         ("snail_walk", 4, 5), ("snail_shell", 2, 4), ("fish_swim", 4, 8), ("faller_idle", 2, 2),
                         ("fireball", 4, 12), ("fire_walker", 4, 10), ("flame", 4, 12), ("stone", 2, 8)):
        sh.anim(base, ["%s_%d" % (base, i) for i in range(n)], fps, base != "grunt_attack")
    return sh
