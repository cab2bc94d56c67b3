#!/usr/bin/env python3
"""Composes a 1280x720 mock game screen from the generated sheets (for review only).

    python3 tools/assetgen/mockup.py [--out /tmp/mockup.png] [--ppu 44]

Backgrounds are drawn at 2x, world sprites at --ppu screen pixels per unit.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import canvas  # noqa: E402

SPRITES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets", "sprites")
SW, SH = 1280, 720


class Sheets:
    def __init__(self):
        self.meta, self.img = {}, {}

    def frame(self, sheet, name):
        if sheet not in self.meta:
            self.meta[sheet] = json.load(open(os.path.join(SPRITES, sheet + ".json")))
            self.img[sheet] = canvas.load(os.path.join(SPRITES, self.meta[sheet]["image"]))
        return self.img[sheet], self.meta[sheet]["frames"][name]


def draw(out, sheets, sheet, name, wx, wy, k, cam_h, flip=False):
    """Draws a frame with its pivot at world (wx, wy) (units, y up)."""
    img, f = sheets.frame(sheet, name)
    w, h = int(round(f["w"] * k / 32)), int(round(f["h"] * k / 32))
    sx = int(round(wx * k - f["pivotX"] * w))
    sy = int(round(SH - wy * k - (1 - f["pivotY"]) * h))
    for y in range(h):
        for x in range(w):
            fx = int(x * f["w"] / w)
            fx = f["w"] - 1 - fx if flip else fx
            p = img.get(f["x"] + fx, f["y"] + int(y * f["h"] / h))
            if p is not None:
                out.blend(sx + x, sy + y, p)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="/tmp/mockup.png")
    ap.add_argument("--ppu", type=int, default=44)
    a = ap.parse_args()
    k = a.ppu
    s = Sheets()
    out = canvas.Canvas(SW, SH)
    for layer in ("bg_sky", "bg_hills", "bg_trees"):
        img, f = s.frame(layer, layer)
        big = img.scaled(2)
        out.blit(big, 0, 0)
    cols = SW // k + 2
    # ground: 3 rows, with a gap, a slope and a raised block
    for x in range(cols):
        if x in (12, 13):
            continue
        top = 3 if x < 17 else 4
        for y in range(top):
            name = "ground_fill"
            sides = []
            if y == top - 1:
                sides.append("top")
            if x == 11:
                sides.append("right")
            if x == 14:
                sides.append("left")
            if sides:
                name = "ground_" + "_".join(sides)
            draw(out, s, "tiles", name, x + 0.5, y + 0.5, k, SH)
        if x == 16:
            draw(out, s, "tiles", "slope_up", x + 0.5, 3.5, k, SH)
    for x, name in ((4, "block_question"), (5, "block_breakable"), (6, "block_question"), (7, "block_brick")):
        draw(out, s, "tiles", name, x + 0.5, 7.5, k, SH)
    for x, name in ((19, "through_left"), (20, "through_mid"), (21, "through_right")):
        draw(out, s, "tiles", name, x + 0.5, 7.5, k, SH)
    for y in range(4, 9):
        draw(out, s, "tiles", "ladder_top" if y == 8 else "ladder", 23.5, y + 0.5, k, SH)
    for x in (12, 13):
        draw(out, s, "tiles", "spikes", x + 0.5, 0.5, k, SH)
    draw(out, s, "tiles", "deco_bush", 2, 3, k, SH)
    draw(out, s, "tiles", "deco_flower_red", 9.5, 3, k, SH)
    draw(out, s, "tiles", "deco_sign", 15.5, 3, k, SH)
    draw(out, s, "player", "player_run_1", 3.5, 3, k, SH)
    draw(out, s, "player", "player_jump", 12.5, 5, k, SH)
    draw(out, s, "player", "player_shoot_1", 20, 7.5, k, SH)
    draw(out, s, "items", "bullet_0", 21.2, 8.4, k, SH)
    draw(out, s, "enemies", "grunt_walk_0", 9, 3, k, SH)
    draw(out, s, "enemies", "snail_walk_1", 18.5, 4, k, SH)
    draw(out, s, "enemies", "bird_fly_0", 14, 9, k, SH)
    draw(out, s, "enemies", "monster_walk_1", 26, 4, k, SH)
    for i in range(4):
        draw(out, s, "items", "coin_%d" % i, 4.5 + i, 9, k, SH)
    draw(out, s, "items", "heart_0", 17, 7, k, SH)
    draw(out, s, "items", "checkpoint_up_0", 1.0, 3, k, SH)
    draw(out, s, "items", "spring_1", 27.5, 4, k, SH)
    draw(out, s, "items", "platform_3", 10, 11, k, SH)
    draw(out, s, "items", "god_star_0", 24, 11, k, SH)
    draw(out, s, "bosses", "boss3_fly_1", 24.5, 12.5, k, SH)
    draw(out, s, "bosses", "boss_bar_frame", 21.5, 15.2, k, SH)
    draw(out, s, "bosses", "boss_bar_fill", 21.5 + 17 / 32, 15.2, k, SH)
    draw(out, s, "tiles", "water_surface_0", 12.5, 1.5, k, SH)
    draw(out, s, "tiles", "water_surface_0", 13.5, 1.5, k, SH)
    draw(out, s, "enemies", "fish_swim_0", 13, 1, k, SH)
    draw(out, s, "ui", "bar_frame", 0.3, 15.6, 32, SH)
    draw(out, s, "ui", "bar_fill_health", 0.3 + 3 / 32, 15.6, 32, SH)
    draw(out, s, "ui", "icon_coin", 5.5, 15.6, 32, SH)
    draw(out, s, "ui", "icon_heart", 6.6, 15.6, 32, SH)
    draw(out, s, "ui", "button_pause", 38.5, 21.5, 32, SH)
    draw(out, s, "ui", "pad_left", 2, 2, 32, SH)
    draw(out, s, "ui", "pad_right", 5.3, 2, 32, SH)
    draw(out, s, "ui", "pad_jump", 38, 2, 32, SH)
    draw(out, s, "ui", "pad_fire", 34.7, 2, 32, SH)
    out.save(a.out)
    print(a.out)


if __name__ == "__main__":
    main()
