#!/usr/bin/env python3
"""Draws level 1 (assets/scenes/Lv1.json) again as the Tiled map assets/scenes/Lv1Tiled.tmx.

Lv1Tiled is level 1 as a designer would draw it in Tiled, and the tests play the level 1 replays
on both and expect the same path frame for frame (tests/app/lv1_tiled_test.cpp). Run this after
changing Lv1.json:

    python3 tools/tiled/draw_lv1.py

The grid's symbols become tiles of assets/tilesets/tiles.tsx and items.tsx; the objects become
points and rectangles whose class is their template (or component type) and whose properties are
their component fields ("LevelManager.timer"). Only what level 1 uses is handled, and anything
else stops the script rather than drawing a different level.
"""
import json
import os
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
TILE = 32

# Grid symbols of level 1 -> gid (tiles.tsx from 1, items.tsx from 61).
GIDS = {'#': 1, '/': 17, '\\': 18, '=': 24, 'H': 26, 'w': 28, '~': 32, 'O': 43, 'W': 44,
        'c': 61, 'r': 67, 'b': 69, 'g': 71}
# What the grid's symbols mean (the default legend, and the entries level 1 adds).
EXPECTED_LEGEND = ['O solid tag=ClimbOnTop layer=Ground sprite=block_brick', 'c template template=items/Coin',
                   'g template template=items/GemGreen', 'r template template=items/GemRed',
                   'b template template=items/GemBlue']


def fail(why):
    sys.exit('draw_lv1: ' + why + ' (teach tools/tiled/draw_lv1.py about it)')


def prop_xml(name, value):
    if isinstance(value, bool):
        return f'    <property name={quoteattr(name)} type="bool" value="{str(value).lower()}"/>\n'
    if isinstance(value, int):
        return f'    <property name={quoteattr(name)} type="int" value="{value}"/>\n'
    if isinstance(value, float):
        return f'    <property name={quoteattr(name)} type="float" value="{value!r}"/>\n'
    if isinstance(value, str):
        return f'    <property name={quoteattr(name)} value={quoteattr(value)}/>\n'
    if isinstance(value, list) and all(isinstance(v, str) and ',' not in v for v in value):
        # A list of words (a tip's lines) is one comma-separated string in Tiled.
        return prop_xml(name, ', '.join(value))
    fail(f'a property {name} of value {value!r}')


class Objects:
    def __init__(self):
        self.next_id = 1
        self.ids = {}
        self.xml = []

    def add(self, name, klass, x, y, w=None, h=None, props=()):
        oid = self.next_id
        self.next_id += 1
        self.ids[name] = oid
        attrs = f' id="{oid}" name={quoteattr(name)}' + (f' type={quoteattr(klass)}' if klass else '')
        attrs += f' x="{x:.10g}" y="{y:.10g}"'
        if w is not None:
            attrs += f' width="{w:.10g}" height="{h:.10g}"'
        body = ''
        if props:
            body += '\n   <properties>\n' + ''.join(props) + '   </properties>'
        if w is None:
            body += '\n   <point/>'
        self.xml.append(f'  <object{attrs}>{body}\n  </object>\n')


def main():
    scene = json.load(open(os.path.join(ROOT, 'scenes', 'Lv1.json')))
    objects = scene['objects']
    level = next(o for o in objects if o['name'] == 'Level')
    grid = level['components'][0]
    if grid.get('legend') != EXPECTED_LEGEND or grid.get('tileSize', 1) != 1 or 'transform' in level:
        fail('a tile legend, size or place of its own')
    rows = grid['rows']
    height, width = len(rows), max(len(r) for r in rows)
    csv = []
    for r in rows:
        for c in r:
            if c != ' ' and c not in GIDS:
                fail(f'grid symbol {c!r}')
        csv.append(','.join(str(GIDS.get(c, 0)) for c in r.ljust(width)))

    def px(x):
        return x * TILE

    def py(y):
        return (height - y) * TILE

    layers = {'Managers': Objects(), 'Objects': Objects()}
    # Ids are counted across layers, as Tiled does.
    layers['Objects'].next_id = 100
    # References are drawn after every name is known: bounds first.
    pending = []
    for o in objects:
        if o['name'] == 'Level':
            continue
        target = layers['Managers'] if o['name'] == 'GameManager' else layers['Objects']
        t = o.get('transform', {})
        pos = t.get('position', [0, 0])
        scale = t.get('scale', [1, 1])
        comps = o.get('components', [])
        klass = o.get('template')
        props = []
        if klass is None:
            # A plain object: a rectangle of its box, classed by its behaviour if it has one.
            box = [c for c in comps if c['type'] == 'BoxCollider2D']
            rest = [c for c in comps if c['type'] != 'BoxCollider2D']
            if len(box) != 1 or len(rest) > 1 or o.get('layer') != 'Trigger' or not box[0].get('isTrigger'):
                fail(f'object {o["name"]}')
            w, h = box[0]['size']
            target.add(o['name'], rest[0]['type'] if rest else '', px(pos[0] - w / 2), py(pos[1] + h / 2), w * TILE, h * TILE)
            continue
        for c in comps:
            for k, v in c.items():
                if k == 'type':
                    continue
                if isinstance(v, str) and c['type'] == 'CameraFollow' and k == 'Bounds':
                    pending.append((o, f'{c["type"]}.{k}', v))
                    continue
                props.append(prop_xml(f'{c["type"]}.{k}', v))
        if scale != [1, 1]:
            # A scaled trigger zone: a rectangle of that size.
            w, h = scale
            target.add(o['name'], klass, px(pos[0] - w / 2), py(pos[1] + h / 2), w * TILE, h * TILE, props)
        else:
            target.add(o['name'], klass, px(pos[0]), py(pos[1]), props=props)
    for o, name, path in pending:
        layer = layers['Objects']
        # The reference is the only property: redraw the object with it.
        index = layer.ids[o['name']] - 100
        ref = f'    <property name={quoteattr(name)} type="object" value="{layer.ids[path]}"/>\n'
        layer.xml[index] = layer.xml[index].replace('>\n   <point/>', '>\n   <properties>\n' + ref + '   </properties>\n   <point/>', 1)

    tmx = f'''<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="{width}" height="{height}" tilewidth="{TILE}" tileheight="{TILE}" infinite="0" nextlayerid="4" nextobjectid="{layers['Objects'].next_id}">
 <properties>
  <property name="comment" value="Level 1 drawn in Tiled: the same level as Lv1.json, played by the same replays (tools/tiled/draw_lv1.py)."/>
 </properties>
 <tileset firstgid="1" source="../tilesets/tiles.tsx"/>
 <tileset firstgid="61" source="../tilesets/items.tsx"/>
 <objectgroup id="1" name="Managers">
{''.join(layers['Managers'].xml)} </objectgroup>
 <layer id="2" name="Level" width="{width}" height="{height}">
  <data encoding="csv">
{(','+chr(10)).join(csv)}
</data>
 </layer>
 <objectgroup id="3" name="Objects">
{''.join(layers['Objects'].xml)} </objectgroup>
</map>
'''
    with open(os.path.join(ROOT, 'scenes', 'Lv1Tiled.tmx'), 'w') as out:
        out.write(tmx)


if __name__ == '__main__':
    main()
