"""A small 2D rig for drawing characters from poses (side view, facing right).

Local coordinates are in pixels relative to the feet (0, 0), y downwards, so the
head is at negative y. Limb angles are in degrees from straight down, positive
towards the facing direction (90 = pointing forward, 180 = straight up).
"""
import math

from canvas import Canvas
from palette import OUTLINE


def rot(p, deg, c=(0.0, 0.0)):
    a = math.radians(deg)
    x, y = p[0] - c[0], p[1] - c[1]
    # positive degrees turn clockwise on screen (y is down)
    return (c[0] + x * math.cos(a) - y * math.sin(a), c[1] + x * math.sin(a) + y * math.cos(a))


def limb(start, deg, length):
    a = math.radians(deg)
    return (start[0] + length * math.sin(a), start[1] + length * math.cos(a))


class Rig:
    """Draws primitives in local coordinates onto a canvas, through a rotation and offset."""

    def __init__(self, w, h, origin, rotation=0.0, center=(0.0, -22.0), flip=False):
        self.cv = Canvas(w, h)
        self.origin, self.rotation, self.center, self.flip = origin, rotation, center, flip

    def T(self, p):
        x, y = rot(p, self.rotation, self.center)
        if self.flip:
            x = -x
        return (self.origin[0] + x, self.origin[1] + y)

    def capsule(self, a, b, width, color, outline=False):
        (ax, ay), (bx, by) = self.T(a), self.T(b)
        if outline:
            self.cv.capsule(ax, ay, bx, by, width + 2, OUTLINE)
        self.cv.capsule(ax, ay, bx, by, width, color)

    def circle(self, p, r, color, outline=False):
        x, y = self.T(p)
        if outline:
            self.cv.circle(x, y, r + 1, OUTLINE)
        self.cv.circle(x, y, r, color)

    def ellipse(self, p, rx, ry, color):
        x, y = self.T(p)
        if abs(math.sin(math.radians(self.rotation))) > 0.7:
            rx, ry = ry, rx
        self.cv.ellipse(x, y, rx, ry, color)

    def poly(self, pts, color, mode="set"):
        self.cv.poly([self.T(p) for p in pts], color, mode)

    def dot(self, p, color, w=1, h=1):
        """A small axis-aligned rectangle of pixels whose top-left is at p."""
        x, y = self.T(p)
        self.cv.rect(int(math.floor(x)), int(math.floor(y)), w, h, color)

    def pixel(self, p, color):
        x, y = self.T(p)
        self.cv.set(int(math.floor(x)), int(math.floor(y)), color)
