"""The player character, Sprout: a seedling kid about 1 unit wide and 1.5 units tall.

Sprout wears a round chestnut seed-coat helmet with a dark band at its rim and a seedling growing
out of its top (a short stem and two lime leaves that sweep back as it runs), an ochre jacket with
a lime collar and scarf, earth-brown trousers and bark-brown boots, and goes bare-handed. The warm
jacket stands out against the green tree lines and the blue sky; the two leaves on the round helmet
are the silhouette that no creature in the game shares.

Every frame is 64x64 px (2x2 units at 32 px per unit) with the feet on the bottom
row and centred horizontally, so every frame has the pivot (0.5, 0).
"""
import math

from palette import BLACK, GRAY, GREEN, OUTLINE, ORANGE, PINK, RED, SKIN, WHITE, YELLOW
from canvas import Canvas
from rig import Rig, limb, rot
from sheet import Sheet

W = H = 64
M = 24        # margin of the drawing canvas around the frame
HIP = 15      # hip height above the feet
THIGH, SHIN = 7, 7
TORSO = 11
HEAD_R = 9.5

# Sprout's own ramps (dark -> light), kept here so the shared palette stays the other sheets'.
OCHRE = [(150, 90, 20), (212, 138, 28), (246, 186, 48), (255, 224, 124)]  # jacket
SPROUT = [(30, 96, 36), (76, 164, 44), (140, 214, 58), (204, 244, 120)]  # the seedling, the collar
HUSK = [(96, 56, 34), (142, 84, 46), (184, 116, 62), (222, 160, 96)]      # helmet
SOIL = [(54, 38, 34), (84, 60, 46), (118, 86, 62), (154, 120, 86)]       # trousers
BARK = [(44, 28, 26), (76, 50, 38), (112, 78, 54)]                        # boots, belt, helmet band
JACKET, PANTS, BOOT = OCHRE, SOIL, BARK
HAND = SKIN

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


def _hand(r, hand, front):
    r.circle(hand, 2.4, HAND[2] if front else HAND[1], outline=front)


def _arm(r, shoulder, up_deg, elbow_deg, front, reach=1.0):
    elbow = limb(shoulder, up_deg, 5.5 * reach)
    fore = up_deg + elbow_deg
    wrist = limb(elbow, fore, 5.0 * reach)
    col = JACKET[2] if front else JACKET[1]
    r.capsule(shoulder, elbow, 4.4, col, outline=front)
    r.capsule(elbow, wrist, 4.0, col, outline=front)
    hand = limb(wrist, fore, 1.2)
    _hand(r, hand, front)
    return hand, fore


def _leaf(r, base, deg, length, width, ramp):
    """One leaf from `base` along limb angle `deg`: outlined, lit on its upper half, with a vein."""
    def side(k, grow):
        pts = []
        for i in range(9):
            t = i / 8
            half = (width / 2 + grow) * math.sin(math.pi * t) ** 0.7
            pts.append(limb(limb(base, deg, t * (length + grow)), deg + 90 * k, half))
        return pts
    r.poly(side(1, 0.9) + side(-1, 0.9)[::-1], OUTLINE)
    r.poly(side(1, 0) + side(-1, 0)[::-1], ramp[2])
    r.poly(side(-1, -0.6)[1:-1] + [limb(base, deg, length * 0.9)], ramp[3])
    r.capsule(limb(base, deg, 1.0), limb(base, deg, length * 0.7), 0.8, ramp[1])


def _sprout(r, c, tilt, sway):
    """The seedling on top of the helmet; `sway` (degrees) bends it back, as wind does at speed."""
    def at(q):
        return rot(q, tilt, c)
    root = at((c[0] - 0.5, c[1] - HEAD_R + 0.5))
    up = 180 - tilt + sway * 0.4
    stem = limb(root, up, 4.2)
    r.capsule(root, stem, 3.4, OUTLINE)
    r.capsule(root, stem, 1.6, SPROUT[1])
    _leaf(r, stem, up + 62 + sway, 7.6, 5.2, SPROUT)
    _leaf(r, stem, up - 50 + sway, 9.0, 5.6, SPROUT)


def _helmet_pts(c, tilt, a0, a1, grow):
    pts = []
    for i in range(15):
        a = math.radians(a0 + (a1 - a0) * i / 14)
        pts.append((c[0] + (HEAD_R + grow) * math.cos(a), c[1] + (HEAD_R + grow) * math.sin(a) - 0.5))
    return [rot(q, tilt, c) for q in pts]


def _head(r, neck, tilt, p):
    c = limb(neck, 180 + tilt, HEAD_R - 0.5)
    r.circle(c, HEAD_R, SKIN[2], outline=True)
    sway = max(-8.0, min(24.0, -p["scarf"] * 5.0))
    if p["back"]:
        # from behind: the helmet hides all but the ears and the nape
        r.circle(rot((c[0], c[1] - 1.2), tilt, c), HEAD_R + 0.3, HUSK[2])
        r.capsule(rot((c[0] - 7.6, c[1] + 2.6), tilt, c), rot((c[0] + 7.6, c[1] + 2.6), tilt, c), 2.4, BARK[1])
        r.circle(rot((c[0] - 2.5, c[1] - 5.5), tilt, c), 2.2, HUSK[3])
        r.dot((c[0] - 9.6, c[1] + 3), SKIN[2], 2, 3)
        r.dot((c[0] + 8.4, c[1] + 3), SKIN[2], 2, 3)
        _sprout(r, c, tilt, 0)
        return c
    # helmet: a dome from the nape over the crown down to the brow, with a band along its rim
    dome = _helmet_pts(c, tilt, 158, 318, 0.9)
    r.poly(dome, HUSK[2])
    a, b = dome[0], dome[-1]
    r.capsule(a, b, 2.2, BARK[1])
    r.capsule(rot((c[0] - 2, c[1] - 8.2), tilt, c), rot((c[0] + 3, c[1] - 8.4), tilt, c), 1.6, HUSK[3])
    r.capsule(rot((c[0] - 7.5, c[1] - 1.5), tilt, c), rot((c[0] - 6, c[1] - 5.5), tilt, c), 1.4, HUSK[1])
    _sprout(r, c, tilt, sway)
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
    r.dot((back[0] - 2, back[1] - 1), ORANGE[2], 4, 2)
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
        _hand(r, hand, True)
    elif it == "gun":
        muzzle = limb(hand, fore, 8)
        r.capsule(hand, muzzle, 4.2, GRAY[1], outline=True)
        r.capsule(limb(hand, fore, 1), limb(muzzle, fore, -1), 1.5, GRAY[3])
        r.capsule(hand, limb(hand, fore - 90, 3.5), 3, GRAY[0], outline=True)
        _hand(r, hand, True)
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
        _hand(r, hand, True)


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
                (tip2[0] + 1, tip2[1] - 0.5), (base[0] - 0.5, base[1] + 2.3)], SPROUT[2])
    hand_b, fore_b = _arm(r, (shoulder[0] - 1, shoulder[1]), p["ab"][0], p["ab"][1], False, p["reach"])
    _leg(r, (hip[0] - 1.5, leg_hip[1]), p["lb"][0], p["lb"][1], PANTS, False)
    if p["jet"] is not None:
        _jetpack(r, hip, neck, p["jet"] if p["jet"] >= 0 else None)
    # torso: the trousers' waist, a belt, then the jacket up to a lime collar under the chin
    def at(u, v):
        return limb(limb(hip, 180 + p["lean"], u), 90 + p["lean"], v)

    def band(u0, u1, half, color):
        r.poly([at(u0, -half), at(u1, -half), at(u1, half), at(u0, half)], color)
    r.capsule(hip, neck, 11.5, OUTLINE)
    r.capsule(hip, neck, 9.5, PANTS[2])
    band(4.2, TORSO + 1, 4.75, JACKET[2])
    r.capsule(at(TORSO - 2, 0), neck, 9.5, JACKET[2])
    band(2.6, 4.2, 4.9, BARK[0])
    r.dot(at(3.9, 1.2), HUSK[3], 2, 1)
    r.capsule(at(5.4, 2.6), at(9.5, 2.6), 1, JACKET[3])
    r.capsule(at(5.4, -3), at(8.5, -3), 1.5, JACKET[1])
    r.capsule(at(TORSO - 1.2, 3.6), at(TORSO - 1.2, -3.6), 2.6, SPROUT[2])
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
        _hand(r, hand, True)
        knee = (side * 3.5, hip[1] + 7 - leg[0])
        foot = (side * 3, min(-1.5, knee[1] + 7))
        r.capsule((side * 2.5, hip[1]), knee, 5.4, PANTS[2], outline=True)
        r.capsule(knee, foot, 5.0, PANTS[2], outline=True)
        r.capsule((foot[0], foot[1]), (foot[0], foot[1] + 0.5), 5, BOOT[1], outline=True)
    r.capsule((0, hip[1]), neck, 12.5, OUTLINE)
    r.capsule((0, hip[1]), neck, 10.5, PANTS[2])
    top = hip[1] - 4.2
    r.poly([(-5.25, top), (5.25, top), (5.25, neck[1]), (-5.25, neck[1])], JACKET[2])
    r.capsule((0, neck[1] + 3), neck, 10.5, JACKET[2])
    r.poly([(-5.4, hip[1] - 2.6), (5.4, hip[1] - 2.6), (5.4, top), (-5.4, top)], BARK[0])
    r.capsule((-3, neck[1] + 2), (-3, neck[1] + 6), 1.4, JACKET[1])
    r.capsule((-4, neck[1] + 1.4), (4, neck[1] + 1.4), 3.0, SPROUT[2])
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


def life_icon(size=32):
    """The HUD's lives icon: Sprout's head, drawn by the same code as the frames."""
    r = Rig(size, size, (size / 2 - 1, size - 1), 0, (0, 0))
    neck = (0.0, -2.0)
    _head(r, neck, 0, pose())
    r.cv.outline(OUTLINE)
    return r.cv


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
