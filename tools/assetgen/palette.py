"""The one palette every sprite is drawn from, plus small shading helpers.

Ramps run dark -> light. OUTLINE is the dark border drawn around sprites.
"""
OUTLINE = (38, 26, 48)
WHITE = (255, 255, 255)
BLACK = (20, 14, 28)

SKIN = [(196, 112, 86), (236, 160, 120), (255, 206, 164), (255, 232, 204)]
RED = [(120, 24, 48), (178, 38, 58), (232, 64, 64), (255, 124, 104)]
ORANGE = [(168, 72, 30), (224, 112, 36), (255, 160, 52), (255, 204, 110)]
YELLOW = [(196, 120, 24), (240, 172, 30), (255, 216, 56), (255, 246, 150)]
GREEN = [(28, 84, 64), (44, 138, 62), (96, 190, 60), (168, 232, 88)]
TEAL = [(20, 88, 106), (30, 144, 150), (60, 204, 190), (150, 242, 224)]
BLUE = [(32, 46, 110), (40, 84, 176), (56, 138, 232), (120, 200, 255)]
SKY = [(98, 178, 240), (134, 206, 250), (178, 228, 255), (220, 244, 255)]
PURPLE = [(60, 30, 96), (100, 54, 150), (150, 86, 204), (204, 146, 240)]
PINK = [(150, 40, 100), (214, 72, 140), (255, 124, 180), (255, 190, 220)]
BROWN = [(70, 40, 36), (112, 66, 46), (160, 100, 62), (206, 146, 92)]
SAND = [(170, 120, 70), (214, 164, 100), (240, 204, 136), (255, 232, 180)]
GRAY = [(58, 58, 84), (94, 98, 128), (146, 152, 176), (204, 210, 224)]
STONE = [(72, 66, 86), (108, 102, 120), (150, 144, 160), (192, 188, 200)]


def shade(c, k):
    """Scales a colour towards black (k < 1) or white (k > 1)."""
    if k < 1:
        return tuple(int(v * k) for v in c[:3])
    return tuple(int(v + (255 - v) * (k - 1)) for v in c[:3])


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def ball(cv, cx, cy, r, ramp, light=True):
    """A shaded sphere lit from the upper left: dark rim, base body, highlight."""
    cv.circle(cx, cy, r, ramp[1])
    cv.circle(cx - r * 0.15, cy - r * 0.15, r * 0.82, ramp[2])
    if light:
        cv.circle(cx - r * 0.38, cy - r * 0.4, max(1.0, r * 0.28), ramp[3])


def blob(cv, cx, cy, rx, ry, ramp, light=True):
    """A shaded ellipse lit from the upper left."""
    cv.ellipse(cx, cy, rx, ry, ramp[1])
    cv.ellipse(cx - rx * 0.12, cy - ry * 0.15, rx * 0.85, ry * 0.8, ramp[2])
    if light:
        cv.ellipse(cx - rx * 0.4, cy - ry * 0.45, max(1.0, rx * 0.25), max(1.0, ry * 0.2), ramp[3])


def box(cv, x, y, w, h, ramp, bevel=2):
    """A bevelled box: light top/left edge, dark bottom/right edge."""
    cv.rect(x, y, w, h, ramp[2])
    cv.rect(x, y, w, bevel, ramp[3])
    cv.rect(x, y, bevel, h, ramp[3])
    cv.rect(x, y + h - bevel, w, bevel, ramp[1])
    cv.rect(x + w - bevel, y, bevel, h, ramp[1])


def eye(cv, x, y, look=1, big=False):
    """A cartoon eye: white with a dark pupil looking towards `look` (-1 left, 1 right)."""
    if big:
        cv.rect(x, y, 4, 5, WHITE)
        cv.rect(x + (2 if look > 0 else 0), y + 1, 2, 3, BLACK)
    else:
        cv.rect(x, y, 2, 3, WHITE)
        cv.rect(x + (1 if look > 0 else 0), y + 1, 1, 2, BLACK)
