"""An RGBA pixel canvas with hard-edged drawing primitives (no anti-aliasing).

Coordinates: x to the right, y downwards, (0, 0) is the top-left pixel. Shapes
are filled where the pixel centre (x + 0.5, y + 0.5) lies inside them.
Colours are (r, g, b) or (r, g, b, a) tuples; None is transparent.
"""
import math

import png


def rgba(c):
    if c is None:
        return None
    return c if len(c) == 4 else (c[0], c[1], c[2], 255)


class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [rgba(fill)] * (w * h)

    # --- pixels ---------------------------------------------------------
    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return None

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = rgba(c)

    def blend(self, x, y, c):
        """Paints c over the pixel with its alpha (source-over)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or c is None:
            return
        c = rgba(c)
        d = self.px[y * self.w + x]
        if d is None or c[3] == 255:
            self.px[y * self.w + x] = c
            return
        sa, da = c[3] / 255.0, d[3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        col = tuple(int(round((c[i] * sa + d[i] * da * (1 - sa)) / oa)) for i in range(3))
        self.px[y * self.w + x] = col + (int(round(oa * 255)),)

    def paint(self, x, y, c, mode):
        if mode == "blend":
            self.blend(x, y, c)
        elif mode == "over":  # only paint where something is already opaque
            if self.get(x, y) is not None:
                self.set(x, y, c)
        else:
            self.set(x, y, c)

    # --- shapes ---------------------------------------------------------
    def rect(self, x, y, w, h, c, mode="set"):
        for yy in range(int(y), int(y + h)):
            for xx in range(int(x), int(x + w)):
                self.paint(xx, yy, c, mode)

    def hline(self, x0, x1, y, c, mode="set"):
        for x in range(int(x0), int(x1) + 1):
            self.paint(x, int(y), c, mode)

    def vline(self, x, y0, y1, c, mode="set"):
        for y in range(int(y0), int(y1) + 1):
            self.paint(int(x), y, c, mode)

    def ellipse(self, cx, cy, rx, ry, c, mode="set"):
        if rx <= 0 or ry <= 0:
            return
        for y in range(int(math.floor(cy - ry)), int(math.ceil(cy + ry)) + 1):
            for x in range(int(math.floor(cx - rx)), int(math.ceil(cx + rx)) + 1):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.paint(x, y, c, mode)

    def circle(self, cx, cy, r, c, mode="set"):
        self.ellipse(cx, cy, r, r, c, mode)

    def capsule(self, x0, y0, x1, y1, width, c, mode="set"):
        """A thick line with round ends (distance to the segment <= width / 2)."""
        r = width / 2.0
        vx, vy = x1 - x0, y1 - y0
        ll = vx * vx + vy * vy
        for y in range(int(math.floor(min(y0, y1) - r)), int(math.ceil(max(y0, y1) + r)) + 1):
            for x in range(int(math.floor(min(x0, x1) - r)), int(math.ceil(max(x0, x1) + r)) + 1):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                t = 0.0 if ll == 0 else max(0.0, min(1.0, (px * vx + py * vy) / ll))
                dx, dy = px - t * vx, py - t * vy
                if dx * dx + dy * dy <= r * r:
                    self.paint(x, y, c, mode)

    def line(self, x0, y0, x1, y1, c, mode="set"):
        """A 1-pixel Bresenham line between integer points."""
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.paint(x0, y0, c, mode)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def poly(self, pts, c, mode="set"):
        """Fills a polygon (even-odd rule) given as a list of (x, y)."""
        ys = [p[1] for p in pts]
        n = len(pts)
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            yc = y + 0.5
            xs = []
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                    self.paint(x, y, c, mode)

    # --- whole-canvas operations -----------------------------------------
    def outline(self, c, diagonal=False, skip=None):
        """Adds a 1-pixel border of colour c around all opaque pixels."""
        c = rgba(c)
        src = list(self.px)
        nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nb += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if src[y * self.w + x] is not None:
                    continue
                for dx, dy in nb:
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h:
                        p = src[yy * self.w + xx]
                        if p is not None and p[3] > 100 and (skip is None or p[:3] not in skip):
                            self.px[y * self.w + x] = c
                            break

    def blit(self, src, dx, dy, mode="blend"):
        for y in range(src.h):
            for x in range(src.w):
                p = src.px[y * src.w + x]
                if p is not None:
                    self.paint(x + dx, y + dy, p, mode)

    def flipped(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            out.px[y * self.w:(y + 1) * self.w] = self.px[y * self.w:(y + 1) * self.w][::-1]
        return out

    def flipped_v(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            out.px[y * self.w:(y + 1) * self.w] = self.px[(self.h - 1 - y) * self.w:(self.h - y) * self.w]
        return out

    def replace(self, mapping):
        for i, p in enumerate(self.px):
            if p is not None and p[:3] in mapping:
                self.px[i] = rgba(mapping[p[:3]])[:3] + (p[3],)

    def map(self, fn):
        self.px = [None if p is None else fn(p) for p in self.px]

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for y in range(out.h):
            row = self.px[(y // k) * self.w:(y // k + 1) * self.w]
            out.px[y * out.w:(y + 1) * out.w] = [p for p in row for _ in range(k)]
        return out

    def bbox(self):
        xs = [i % self.w for i, p in enumerate(self.px) if p is not None]
        ys = [i // self.w for i, p in enumerate(self.px) if p is not None]
        if not xs:
            return (0, 0, 0, 0)
        return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)

    def rows(self):
        out = []
        for y in range(self.h):
            b = bytearray()
            for p in self.px[y * self.w:(y + 1) * self.w]:
                b += bytes(p) if p is not None else b"\x00\x00\x00\x00"
            out.append(bytes(b))
        return out

    def save(self, path):
        png.write(path, self.w, self.h, self.rows())


def load(path):
    w, h, rows = png.read(path)
    cv = Canvas(w, h)
    for y, r in enumerate(rows):
        for x in range(w):
            p = tuple(r[x * 4:x * 4 + 4])
            cv.px[y * w + x] = p if p[3] else None
    return cv
