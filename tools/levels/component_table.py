#!/usr/bin/env python3
"""Prints the table of which level uses which component type, for docs/levels.md.

Reads assets/project.json's scene list, follows every template a scene places (by an object's
"template" or a tile legend's template=), and lists every type registered in game/ and engine/.
Usage: python3 tools/levels/component_table.py [--missing]
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")


def registered_types():
    types = {}
    for area in ("game", "engine"):
        for folder, _, files in os.walk(os.path.join(ROOT, area)):
            for name in files:
                if not name.endswith(".cpp"):
                    continue
                text = open(os.path.join(folder, name), encoding="utf-8").read()
                for t in re.findall(r"REGISTER_COMPONENT\((\w+)\)", text):
                    types[t] = os.path.relpath(folder, ROOT)
    return types


def template_types(name, seen):
    if name in seen:
        return set()
    seen.add(name)
    path = os.path.join(ASSETS, "templates", name + ".json")
    if not os.path.exists(path):
        return set()
    doc = json.load(open(path, encoding="utf-8"))
    return object_types(doc.get("object", {}), seen)


def object_types(obj, seen):
    found = set()
    if "template" in obj:
        found |= template_types(obj["template"], seen)
    for c in obj.get("components", []):
        if "type" in c:
            found.add(c["type"])
        if c.get("type") == "TileMap":
            for entry in c.get("legend", []):
                m = re.search(r"template=(\S+)", entry)
                if m:
                    found |= template_types(m.group(1), seen)
        # Templates named by fields (shots, effects, treasures) are part of what the level uses.
        for key, value in c.items():
            values = value if isinstance(value, list) else [value]
            for v in values:
                if isinstance(v, str) and "/" in v and os.path.exists(os.path.join(ASSETS, "templates", v + ".json")):
                    found |= template_types(v, seen)
    for child in obj.get("children", []):
        found |= object_types(child, seen)
    return found


def scene_types(name):
    path = os.path.join(ASSETS, "scenes", name + ".json")
    if not os.path.exists(path):
        return None
    doc = json.load(open(path, encoding="utf-8"))
    found = set()
    for obj in doc.get("objects", []):
        found |= object_types(obj, set())
    return found


def main():
    scenes = json.load(open(os.path.join(ASSETS, "project.json"), encoding="utf-8"))["scenes"]
    levels = [s for s in scenes if re.fullmatch(r"Lv\d+|MainMenu", s)]
    used = {s: scene_types(s) or set() for s in levels}
    types = registered_types()
    if "--missing" in sys.argv:
        for t in sorted(types):
            if not any(t in u for u in used.values()):
                print(t, types[t])
        return
    short = [s.replace("MainMenu", "Menu") for s in levels]
    print("| type | " + " | ".join(short) + " |")
    print("|---|" + "---|" * len(levels))
    for t in sorted(types, key=lambda t: (types[t], t)):
        marks = ["x" if t in used[s] else "" for s in levels]
        if not any(marks):
            continue
        print(f"| `{t}` | " + " | ".join(marks) + " |")


if __name__ == "__main__":
    main()
