#!/usr/bin/env python3
"""Renders a contact sheet of generated sprites for review (not a game asset).

    python3 tools/assetgen/contact.py SHEET [SHEET...] [--out /tmp/contact.png] [--scale 3]
        [--bg R,G,B[;R,G,B...]]

Frames are laid out in a grid over a checker-free sky colour, each on a thin ground
line at its pivot, so alignment problems show. Several --bg colours give one grid per
colour, stacked, to see the frames on the light and the dark parts of a level at once.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import canvas  # noqa: E402

SPRITES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets", "sprites")


def crop(img, f):
    cv = canvas.Canvas(f["w"], f["h"])
    for y in range(f["h"]):
        for x in range(f["w"]):
            cv.px[y * f["w"] + x] = img.get(f["x"] + x, f["y"] + y)
    return cv


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sheets", nargs="+")
    ap.add_argument("--out", default="/tmp/contact.png")
    ap.add_argument("--scale", type=int, default=3)
    ap.add_argument("--width", type=int, default=600)
    ap.add_argument("--bg", default="150,210,250")
    ap.add_argument("--filter", default="", help="only frames whose name contains this")
    a = ap.parse_args()
    bgs = [tuple(int(v) for v in c.split(",")) for c in a.bg.split(";")]
    cells = []
    for s in a.sheets:
        meta = json.load(open(os.path.join(SPRITES, s + ".json")))
        img = canvas.load(os.path.join(SPRITES, meta["image"]))
        for name, f in meta["frames"].items():
            if a.filter and a.filter not in name:
                continue
            cells.append((crop(img, f), f))
    x = y = rowh = 0
    places = []
    for cv, f in cells:
        if x + cv.w + 6 > a.width:
            x, y, rowh = 0, y + rowh + 6, 0
        places.append((x + 3, y + 3))
        x += cv.w + 6
        rowh = max(rowh, cv.h)
    band_h = y + rowh + 6
    out = canvas.Canvas(a.width, band_h * len(bgs))
    for i, bg in enumerate(bgs):
        top = i * band_h
        out.rect(0, top, a.width, band_h, bg)
        for (cv, f), (px, py) in zip(cells, places):
            gy = top + py + int(round(cv.h * (1 - f["pivotY"])))
            out.rect(px - 2, gy, cv.w + 4, 1, (60, 120, 60))
            out.blit(cv, px, top + py)
    out.scaled(a.scale).save(a.out)
    print(a.out, out.w * a.scale, out.h * a.scale)


if __name__ == "__main__":
    main()
