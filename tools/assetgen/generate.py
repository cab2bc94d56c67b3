#!/usr/bin/env python3
"""Regenerates the game's sprites and sounds, deterministically.

    python3 tools/assetgen/generate.py [--only sprites|sounds] [--sheet NAME]

Writes assets/sprites/<sheet>.png + .json and assets/sounds/*.wav.
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
SPRITES = os.path.join(ROOT, "assets", "sprites")
SOUNDS = os.path.join(ROOT, "assets", "sounds")

SHEETS = ["player", "tiles", "items", "enemies", "bosses", "ui", "background", "cave", "castle"]


def build_sheets(only=None):
    import importlib
    os.makedirs(SPRITES, exist_ok=True)
    for name in SHEETS:
        if only and name not in only:
            continue
        t = time.time()
        result = importlib.import_module("sprites_" + name).build()
        for sh in (result if isinstance(result, list) else [result]):
            img = sh.write(SPRITES)
            print("sprites: %-16s %3d frames %4dx%-4d (%.1fs)" % (sh.name, len(sh.frames), img.w, img.h,
                                                                   time.time() - t))


def build_sounds():
    import sounds, music
    os.makedirs(SOUNDS, exist_ok=True)
    for name in sounds.write_all(SOUNDS) + music.write_all(SOUNDS):
        print("sounds: " + name)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--only", choices=["sprites", "sounds"])
    ap.add_argument("--sheet", action="append", help="build only these sheets (repeatable)")
    a = ap.parse_args()
    if a.only != "sounds":
        build_sheets(a.sheet)
    if a.only != "sprites" and not a.sheet:
        build_sounds()


if __name__ == "__main__":
    main()
