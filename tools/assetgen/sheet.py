"""Packs frames into a sprite sheet PNG and writes its JSON sidecar.

Sidecar format (see docs/sprites.md):
  {"image": "<sheet>.png", "pixelsPerUnit": N,
   "frames": {"name": {"x", "y", "w", "h", "pivotX", "pivotY"}},
   "animations": {"name": {"frames": [...], "fps": F, "loop": bool}}}
pivotY is measured from the bottom of the frame (0 = feet).
"""
import json
import os

from canvas import Canvas

PIXELS_PER_UNIT = 32
PAD = 2


class Sheet:
    def __init__(self, name, ppu=PIXELS_PER_UNIT, max_width=1024, extrude=False, pad=PAD):
        self.name, self.ppu, self.max_width, self.extrude, self.pad = name, ppu, max_width, extrude, pad
        self.frames = []  # (name, canvas, pivotX, pivotY)
        self.anims = {}

    def add(self, name, cv, pivot=(0.5, 0.5)):
        assert all(f[0] != name for f in self.frames), name
        self.frames.append((name, cv, pivot[0], pivot[1]))
        return name

    def anim(self, name, frames, fps, loop=True):
        self.anims[name] = {"frames": list(frames), "fps": fps, "loop": loop}

    def _layout(self):
        """Shelf packing in insertion order: frames of one animation stay together."""
        x = y = shelf_h = 0
        width = 0
        places = []
        for name, cv, _, _ in self.frames:
            if x + cv.w + self.pad > self.max_width and x > 0:
                x, y, shelf_h = 0, y + shelf_h + self.pad, 0
            places.append((x + self.pad, y + self.pad))
            x += cv.w + self.pad
            shelf_h = max(shelf_h, cv.h)
            width = max(width, x + self.pad)
        height = y + shelf_h + 2 * self.pad
        return places, width, height

    def write(self, out_dir):
        places, w, h = self._layout()
        img = Canvas(w, h)
        meta = {}
        for (name, cv, pvx, pvy), (x, y) in zip(self.frames, places):
            img.blit(cv, x, y, mode="set")
            if self.extrude:
                self._extrude(img, cv, x, y)
            meta[name] = {"x": x, "y": y, "w": cv.w, "h": cv.h,
                          "pivotX": round(pvx, 4), "pivotY": round(pvy, 4)}
        img.save(os.path.join(out_dir, self.name + ".png"))
        doc = {"image": self.name + ".png", "pixelsPerUnit": self.ppu, "frames": meta}
        if self.anims:
            doc["animations"] = self.anims
        with open(os.path.join(out_dir, self.name + ".json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        return img

    @staticmethod
    def _extrude(img, cv, x, y):
        """Copies the frame's edge pixels one pixel outwards so filtered tiles do not seam."""
        for i in range(cv.w):
            img.set(x + i, y - 1, cv.get(i, 0))
            img.set(x + i, y + cv.h, cv.get(i, cv.h - 1))
        for j in range(-1, cv.h + 1):
            jj = max(0, min(cv.h - 1, j))
            img.set(x - 1, y + j, cv.get(0, jj))
            img.set(x + cv.w, y + j, cv.get(cv.w - 1, jj))
