"""The player character: a red-capped hero, about 1 unit wide and 1.5 units tall.

Every frame is 64x64 px (2x2 units at 32 px per unit) with the feet on the bottom
row and centred horizontally, so every frame has the pivot (0.5, 0).
"""
import math

from palette import (BLACK, BLUE, BROWN, GRAY, GREEN, OUTLINE, ORANGE, PINK, RED, SKIN,
                     WHITE, YELLOW, shade)
from canvas import Canvas
from rig import Rig, limb, rot
from sheet import Sheet

W = H = 64
M = 24        # margin of the drawing canvas around the frame
HIP = 15      # hip height above the feet
THIGH, SHIN = 7, 7
TORSO = 11
HEAD_R = 9.5

CAP, JACKET, PANTS, BOOT = RED, RED, BLUE, BROWN
GLOVE = [(170, 170, 196), (214, 214, 232), WHITE, WHITE]

BASE = dict(x=0, y=0, rot=0, lean=0, tilt=0, lf=(0, 0), lb=(0, 0), af=(0, 0), ab=(0, 0),
            eyes="open", mouth="smile", item=None, jet=None, scarf=0, back=False, ground=False,
            center=(0, -22), smear=None, flash=False, bob=0, reach=1.0)


def pose(**kw):
    p = dict(BASE)
    p.update(kw)
    return p


def _leg(r, hip, thigh_deg, knee_deg, ramp, front):
    knee = limb(hip, thigh_deg, THIGH)
    shin = thigh_deg + knee_deg
    ankle = limb(knee, shin, SHIN)
    col = ramp[2] if front else ramp[1]
    r.capsule(hip, knee, 5.4, col, outline=front)
    r.capsule(knee, ankle, 5.0, col, outline=front)
    toe = limb(ankle, shin + 90, 3.5)
    heel = limb(ankle, shin - 90, 1.0)
    bc = BOOT[1] if front else BOOT[0]
    r.capsule(heel, toe, 4.6, bc, outline=front)
    if front:
        r.pixel(limb(toe, shin + 180, 1.5), BOOT[2])
    return ankle


def _arm(r, shoulder, up_deg, elbow_deg, front, reach=1.0):
    elbow = limb(shoulder, up_deg, 5.5 * reach)
    fore = up_deg + elbow_deg
    wrist = limb(elbow, fore, 5.0 * reach)
    col = JACKET[2] if front else JACKET[1]
    r.capsule(shoulder, elbow, 4.4, col, outline=front)
    r.capsule(elbow, wrist, 4.0, col, outline=front)
    hand = limb(wrist, fore, 1.2)
    r.circle(hand, 2.4, GLOVE[2] if front else GLOVE[1], outline=front)
    return hand, fore


def _head(r, neck, tilt, p):
    c = limb(neck, 180 + tilt, HEAD_R - 0.5)
    r.circle(c, HEAD_R, SKIN[2], outline=True)
    # hair: a crescent at the back of the head, below the cap
    hair = [rot((c[0] + (HEAD_R - 0.3) * math.cos(math.radians(a)),
                 c[1] + (HEAD_R - 0.3) * math.sin(math.radians(a))), tilt, c) for a in range(125, 235, 10)]
    hair += [rot((c[0] - 4.5, c[1] - 2), tilt, c), rot((c[0] - 3.5, c[1] + 4), tilt, c)]
    if not p["back"]:
        r.poly(hair, BROWN[2])
    # cap: upper part of the head plus a brim towards the front
    pts = []
    for i in range(0, 13):
        a = math.radians(200 + i * 12.5)
        pts.append((c[0] + (HEAD_R + 0.7) * math.cos(a), c[1] + (HEAD_R + 0.7) * math.sin(a) - 0.4))
    pts = [rot(q, tilt, c) for q in pts]
    if not p["back"]:
        brim = [rot(q, tilt, c) for q in [(c[0] + 3, c[1] - 2.2), (c[0] + 13, c[1] - 0.8),
                                          (c[0] + 12, c[1] - 3.2), (c[0] + 4, c[1] - 4.8)]]
        r.poly([(x - 0.6, y - 0.6) for x, y in brim], OUTLINE)
        r.poly(brim, CAP[1])
    r.poly(pts, CAP[2])
    r.poly([rot(q, tilt, c) for q in [(c[0] - 7, c[1] - 3), (c[0] - 4, c[1] - 8.5),
                                      (c[0] + 1, c[1] - 9.6), (c[0] - 3, c[1] - 6)]], CAP[3])
    if p["back"]:
        r.circle(rot((c[0], c[1] + 2.5), tilt, c), 8.0, BROWN[2])
        r.circle(rot((c[0] + 1, c[1] + 4), tilt, c), 5.0, BROWN[3])
        r.dot((c[0] - 6, c[1] + 5), SKIN[2], 2, 2)
        r.dot((c[0] + 5, c[1] + 5), SKIN[2], 2, 2)
        return c
    # cap emblem
    r.circle(rot((c[0] + 1, c[1] - 5.5), tilt, c), 1.9, WHITE)
    # face
    ex, ey = rot((c[0] + 4.2, c[1] - 0.5), tilt, c)
    e = p["eyes"]
    if e == "open":
        r.dot((ex, ey), BLACK, 2, 4)
        r.pixel((ex, ey), WHITE)
    elif e == "closed":
        r.dot((ex - 0.5, ey + 2), BLACK, 3, 1)
    elif e == "happy":
        r.dot((ex - 0.5, ey + 1), BLACK, 1, 1)
        r.dot((ex + 0.5, ey), BLACK, 1, 1)
        r.dot((ex + 1.5, ey + 1), BLACK, 1, 1)
    elif e == "hurt":
        r.dot((ex - 0.5, ey), BLACK, 1, 1)
        r.dot((ex + 0.5, ey + 1), BLACK, 1, 1)
        r.dot((ex - 0.5, ey + 2), BLACK, 1, 1)
    elif e == "x":
        for d in range(3):
            r.dot((ex - 1 + d, ey + d), BLACK)
            r.dot((ex + 1 - d, ey + d), BLACK)
    r.dot(rot((c[0] + 2.2, c[1] + 3.0), tilt, c), PINK[2], 2, 1)
    mx, my = rot((c[0] + 6.2, c[1] + 4.6), tilt, c)
    m = p["mouth"]
    if m == "smile":
        r.dot((mx - 1, my), BLACK, 2, 1)
    elif m == "open":
        r.dot((mx - 1.5, my - 0.5), BLACK, 3, 2)
        r.dot((mx - 0.5, my + 0.5), RED[2], 1, 1)
    elif m == "o":
        r.dot((mx - 1, my - 0.5), BLACK, 2, 2)
    elif m == "grit":
        r.dot((mx - 2, my), BLACK, 3, 1)
    return c


def _jetpack(r, hip, neck, flame):
    back = (hip[0] - 7.5, hip[1] - 6)
    r.capsule((back[0], back[1] - 4), (back[0], back[1] + 4), 7.5, GRAY[2], outline=True)
    r.capsule((back[0] - 1, back[1] - 4), (back[0] - 1, back[1] + 3), 2, GRAY[3])
    r.dot((back[0] - 2, back[1] - 1), RED[2], 4, 2)
    noz = (back[0], back[1] + 8)
    r.capsule((back[0], back[1] + 5), noz, 3.5, GRAY[0], outline=True)
    if flame is not None:
        ln = [9, 13, 10, 14][flame % 4]
        wob = [0, 0.6, -0.6, 0.3][flame % 4]
        tip = (noz[0] + wob, noz[1] + ln)
        r.poly([(noz[0] - 2.6, noz[1] + 0.5), (noz[0] + 2.6, noz[1] + 0.5), tip], ORANGE[2])
        r.poly([(noz[0] - 1.5, noz[1] + 0.5), (noz[0] + 1.5, noz[1] + 0.5),
                (tip[0], noz[1] + ln * 0.65)], YELLOW[3])
        r.dot((noz[0] - 0.5, noz[1] + 0.5), WHITE, 1, 2)


def _item(r, p, hand, fore):
    it = p["item"]
    if it == "sword":
        tip = limb(hand, fore, 15)
        guard_a, guard_b = limb(hand, fore + 90, 3), limb(hand, fore - 90, 3)
        r.capsule(limb(hand, fore, 2), tip, 3.2, GRAY[3], outline=True)
        r.capsule(limb(hand, fore, 3), limb(tip, fore + 180, 1.5), 1, WHITE)
        r.capsule(guard_a, guard_b, 2.2, YELLOW[2], outline=True)
        r.circle(hand, 2.4, GLOVE[2], outline=True)
    elif it == "gun":
        muzzle = limb(hand, fore, 8)
        r.capsule(hand, muzzle, 4.2, GRAY[1], outline=True)
        r.capsule(limb(hand, fore, 1), limb(muzzle, fore, -1), 1.5, GRAY[3])
        r.capsule(hand, limb(hand, fore - 90, 3.5), 3, GRAY[0], outline=True)
        r.circle(hand, 2.4, GLOVE[2], outline=True)
        if p["flash"]:
            f = limb(muzzle, fore, 4)
            pts = []
            for i in range(10):
                a = fore + i * 36
                pts.append(limb(f, a, 4.5 if i % 2 == 0 else 2))
            r.poly(pts, YELLOW[2])
            r.circle(f, 1.6, WHITE)
    elif it == "grenade":
        g = limb(hand, fore, 2.5)
        r.circle(g, 3.2, GREEN[2], outline=True)
        r.dot((g[0] - 1.5, g[1] - 1.5), GREEN[3], 1, 1)
        r.dot((g[0] - 1, g[1] - 4.5), GRAY[1], 2, 2)
        r.circle(hand, 2.4, GLOVE[2], outline=True)


def draw(p):
    r = Rig(W + 2 * M, H + 2 * M, (M + W / 2 + p["x"], M + H + p["y"]), p["rot"], p["center"])
    leg_hip = (0.0, -HIP)
    hip = (0.0, -HIP + p["bob"])
    neck = limb(hip, 180 + p["lean"], TORSO)
    shoulder = limb(hip, 180 + p["lean"], TORSO - 2)
    if p["back"]:
        return _draw_back(r, p, hip, neck)
    if p["scarf"]:
        s = p["scarf"]
        base = limb(neck, 0, 1)
        tip1 = (base[0] - 8 - s, base[1] + 2 - s * 0.4)
        tip2 = (base[0] - 9 - s, base[1] + 5 + s * 0.2)
        r.poly([base, tip1, tip2, (base[0], base[1] + 3)], OUTLINE)
        r.poly([(base[0] - 0.5, base[1] + 0.7), (tip1[0] + 1, tip1[1] + 1),
                (tip2[0] + 1, tip2[1] - 0.5), (base[0] - 0.5, base[1] + 2.3)], YELLOW[2])
    hand_b, fore_b = _arm(r, (shoulder[0] - 1, shoulder[1]), p["ab"][0], p["ab"][1], False, p["reach"])
    _leg(r, (hip[0] - 1.5, leg_hip[1]), p["lb"][0], p["lb"][1], PANTS, False)
    if p["jet"] is not None:
        _jetpack(r, hip, neck, p["jet"] if p["jet"] >= 0 else None)
    # torso: jacket with a belt and a yellow zip line
    r.capsule(hip, neck, 11.5, OUTLINE)
    r.capsule(hip, neck, 9.5, JACKET[2])
    r.capsule(limb(hip, 180 + p["lean"], 1), limb(hip, 180 + p["lean"], 3.5), 9.5, PANTS[2])
    r.capsule(limb(hip, 180 + p["lean"], 4), limb(hip, 180 + p["lean"], 4.6), 9.6, BROWN[0])
    r.capsule(limb((hip[0] + 2.6, hip[1]), 180 + p["lean"], 6), limb((hip[0] + 2.6, hip[1]), 180 + p["lean"], 10),
              1, JACKET[3])
    r.capsule(limb((hip[0] - 3, hip[1]), 180 + p["lean"], 6), limb((hip[0] - 3, hip[1]), 180 + p["lean"], 9),
              1.5, JACKET[1])
    _leg(r, (hip[0] + 1.5, leg_hip[1]), p["lf"][0], p["lf"][1], PANTS, True)
    _head(r, neck, p["lean"] * 0.5 + p["tilt"], p)
    if p["smear"] is not None:
        a0, a1 = p["smear"]
        c = shoulder
        pts = [limb(c, a0 + (a1 - a0) * i / 8, 19) for i in range(9)]
        pts += [limb(c, a1 - (a1 - a0) * i / 8, 13) for i in range(9)]
        r.poly(pts, (255, 255, 255, 150), mode="blend")
    hand_f, fore_f = _arm(r, (shoulder[0] + 1, shoulder[1]), p["af"][0], p["af"][1], True, p["reach"])
    _item(r, p, hand_f, fore_f)
    return _finish(r.cv, p)


def _draw_back(r, p, hip, neck):
    """Seen from behind (ladder climbing): symmetric body, no face."""
    for side, (arm, leg) in ((-1, (p["ab"], p["lb"])), (1, (p["af"], p["lf"]))):
        sh = (side * 5, neck[1] + 2)
        hand = (side * 6, sh[1] - arm[0])
        r.capsule(sh, ((sh[0] + hand[0]) / 2 + side * 1.5, (sh[1] + hand[1]) / 2), 4.4, JACKET[2], outline=True)
        r.capsule(((sh[0] + hand[0]) / 2 + side * 1.5, (sh[1] + hand[1]) / 2), hand, 4.0, JACKET[2], outline=True)
        r.circle(hand, 2.4, GLOVE[2], outline=True)
        knee = (side * 3.5, hip[1] + 7 - leg[0])
        foot = (side * 3, min(-1.5, knee[1] + 7))
        r.capsule((side * 2.5, hip[1]), knee, 5.4, PANTS[2], outline=True)
        r.capsule(knee, foot, 5.0, PANTS[2], outline=True)
        r.capsule((foot[0], foot[1]), (foot[0], foot[1] + 0.5), 5, BOOT[1], outline=True)
    r.capsule((0, hip[1]), neck, 12.5, OUTLINE)
    r.capsule((0, hip[1]), neck, 10.5, JACKET[2])
    r.capsule((0, hip[1] - 1), (0, hip[1] - 3), 10.5, PANTS[2])
    r.capsule((0, hip[1] - 4), (0, hip[1] - 4.6), 10.6, BROWN[0])
    r.capsule((-3, neck[1] + 2), (-3, neck[1] + 6), 1.4, JACKET[1])
    _head(r, neck, 0, p)
    return _finish(r.cv, p)


def _finish(cv, p):
    cv.outline(OUTLINE)
    ox, oy = M, M
    if p["ground"]:
        # lying poses: centre the drawing and put its lowest pixel on the bottom row
        x0, y0, x1, y1 = cv.bbox()
        ox, oy = (x0 + x1) // 2 - W // 2, y1 - H
    out = Canvas(W, H)
    for y in range(H):
        for x in range(W):
            out.px[y * W + x] = cv.get(x + ox, y + oy)
    return out


# --- the poses ------------------------------------------------------------

RUN = [(35, -40, -30, -15), (15, -70, -25, -5), (-10, -60, 0, -40), (-30, -15, 35, -40),
       (-25, -5, 15, -70), (0, -40, -10, -60)]


def frames():
    """Returns a list of (name, canvas) in animation order."""
    out = []

    def add(name, **kw):
        out.append((name, draw(pose(**kw))))

    for i in range(4):
        b = [0, 0, 1, 0][i]
        add("player_idle_%d" % i, bob=b, af=(8 - b * 3, 10), ab=(-8 + b * 3, 10), lf=(4, -4), lb=(-4, 4),
            eyes="closed" if i == 3 else "open")
    for i, (f1, k1, b1, k2) in enumerate(RUN):
        bob = [1, 0, 0, 1, 0, 0][i]
        add("player_run_%d" % i, y=-bob + 1, lean=8, lf=(f1, k1), lb=(b1, k2),
            af=(-f1 * 1.1, 60), ab=(-b1 * 1.1, 60), scarf=1 + i % 2)
    for i, (f1, k1, b1, k2) in enumerate(RUN):
        bob = [1, 0, 0, 1, 0, 0][i]
        add("player_sprint_%d" % i, y=-bob + 1, lean=20, tilt=-8, lf=(f1 * 1.4, k1 * 1.2), lb=(b1 * 1.4, k2 * 1.2),
            af=(-f1 * 2, 80), ab=(-b1 * 2, 80), scarf=4 + (i % 2) * 2, mouth="grit")
    add("player_jump", y=-2, lean=5, lf=(70, -80), lb=(-20, -40), af=(160, 10), ab=(-40, 30), mouth="open", scarf=1)
    add("player_fall", y=-2, lean=-5, lf=(20, -30), lb=(-15, -15), af=(140, 30), ab=(120, 40), mouth="o",
        scarf=-2)
    add("player_wallslide", x=6, lean=-8, tilt=-10, lf=(30, -60), lb=(-10, -20), af=(110, 50), ab=(130, 30),
        mouth="grit")
    for i in range(4):
        up = [12, 6, 0, 6][i]
        add("player_climb_%d" % i, back=True, af=(8 + up, 0), ab=(20 - up, 0), lf=(up * 0.5, 0), lb=(6 - up * 0.5, 0))
    for i in range(4):
        k = [0, 1, 2, 1][i]
        add("player_swim_%d" % i, rot=72, center=(0, -22), y=-6, lf=(-10 + k * 15, -20), lb=(15 - k * 15, -20),
            af=(160 - k * 40, 20), ab=(60 + k * 40, 20), tilt=-60, mouth="o", eyes="open")
    for i in range(4):
        add("player_jetpack_%d" % i, y=-3, lean=8, lf=(30, -60), lb=(10, -50), af=(70, 40), ab=(60, 50),
            jet=i, mouth="open", scarf=-2 - i % 2)
    add("player_slide", y=9, lean=-55, tilt=38, ground=True, lf=(84, 0), lb=(60, -140), af=(95, 10),
        ab=(-25, 15), mouth="open", scarf=3)
    for i in range(2):
        s = [0, 1][i]
        add("player_hang_%d" % i, x=s - 0.5, lean=-2 + s * 3, af=(152, 8), ab=(178, 4), reach=1.9, lf=(8 + s * 10, -10),
            lb=(-8 - s * 6, -12), mouth="grit")
    add("player_hurt", lean=-20, tilt=-15, lf=(20, -30), lb=(-25, 0), af=(-60, -40), ab=(120, 30), eyes="hurt",
        mouth="o")
    add("player_dead", rot=-90, center=(0, -20), ground=True, lf=(10, 0), lb=(-5, 0), af=(160, 20), ab=(190, 20),
        eyes="x", mouth="o")
    for i in range(4):
        hop = [0, 3, 5, 2][i]
        add("player_finish_%d" % i, y=-hop, lf=(10 + hop * 3, -hop * 8), lb=(-10, -hop * 5),
            af=(170 - (i % 2) * 25, 0), ab=(-30, 40), eyes="happy", mouth="open")
    add("player_melee_0", lean=-8, lf=(25, -20), lb=(-20, 0), af=(-130, 70), ab=(20, 60), item="sword",
        mouth="grit")
    add("player_melee_1", lean=12, lf=(35, -30), lb=(-30, 0), af=(60, 20), ab=(-30, 50), item="sword",
        smear=(200, 90), mouth="open")
    add("player_melee_2", lean=14, lf=(35, -30), lb=(-30, 0), af=(30, 20), ab=(-40, 50), item="sword",
        mouth="grit")
    add("player_shoot_0", lf=(15, -15), lb=(-15, 5), af=(90, 0), ab=(40, 60), item="gun")
    add("player_shoot_1", x=-1, lean=-4, lf=(15, -15), lb=(-15, 5), af=(96, 0), ab=(40, 60), item="gun",
        flash=True, mouth="grit")
    add("player_throw_0", lean=-10, lf=(25, -20), lb=(-20, 0), af=(-150, 60), ab=(70, 40), item="grenade",
        mouth="grit")
    add("player_throw_1", lean=12, lf=(30, -25), lb=(-25, 0), af=(110, -10), ab=(-40, 40), mouth="open")
    return out


ANIMS = [("player_idle", 4, 5, True), ("player_run", 6, 12, True), ("player_sprint", 6, 16, True),
         ("player_climb", 4, 8, True), ("player_swim", 4, 7, True), ("player_jetpack", 4, 14, True),
         ("player_hang", 2, 3, True), ("player_finish", 4, 8, True), ("player_melee", 3, 14, False),
         ("player_shoot", 2, 12, False), ("player_throw", 2, 8, False)]


def build():
    sh = Sheet("player", max_width=640)
    for name, cv in frames():
        sh.add(name, cv, (0.5, 0.0))
    names = [f[0] for f in sh.frames]
    for base, n, fps, loop in ANIMS:
        sh.anim(base, [base + "_%d" % i for i in range(n)], fps, loop)
    for single in ("player_jump", "player_fall", "player_wallslide", "player_slide", "player_hurt", "player_dead"):
        assert single in names
        sh.anim(single, [single], 1, False)
    return sh
