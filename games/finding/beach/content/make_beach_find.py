#!/usr/bin/env python3
"""Writes the beach finding scene (assets/scenes/BeachFind.json) and its sprites (assets/sprites/BeachFind.json
with SVG pictures of our own). The sky, sea, sand, sun and sunbathers are the beach feeding game's.

Seven toys, five copies each, lie on a staggered grid over the sand (no two within reach of the
placement's 0.5 radius, no other collider anywhere), shuffled with a fixed seed so the copies of a toy
are spread out. Run from the repository root after a change; the output is committed.
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
from finding_scene import camera, canvas, circle, image, node, rect, ref, sprite, text, write, write_pictures  # noqa: E402

TOYS = ["ball", "bucket", "circle", "hat", "shell", "ship", "shovel"]  # the controller's order
COPIES = 5
INK = "#3E2723"

PICTURES = {
    "BeachFindBall": (100, 100,
                      '<circle cx="50" cy="50" r="44" fill="#FFFFFF" stroke="#3E2723" stroke-width="3"/>'
                      '<path d="M50 6 A44 44 0 0 1 94 50 L50 50 Z" fill="#E53935"/>'
                      '<path d="M50 94 A44 44 0 0 1 6 50 L50 50 Z" fill="#1E88E5"/>'
                      '<path d="M6 50 A44 44 0 0 1 50 6 L50 50 Z" fill="#FDD835"/>'
                      '<circle cx="50" cy="50" r="44" fill="none" stroke="#3E2723" stroke-width="3"/>'
                      '<circle cx="50" cy="50" r="8" fill="#FFFFFF" stroke="#3E2723" stroke-width="2"/>'),
    "BeachFindBucket": (100, 100,
                        '<path d="M26 30 Q50 -6 74 30" fill="none" stroke="#3E2723" stroke-width="4"/>'
                        '<path d="M18 30 L82 30 L72 94 L28 94 Z" fill="#43A047" stroke="#3E2723" stroke-width="3"/>'
                        '<rect x="16" y="26" width="68" height="10" rx="4" fill="#66BB6A" stroke="#3E2723" stroke-width="2"/>'
                        '<path d="M38 58 L50 48 L62 58 L56 74 L44 74 Z" fill="#FDD835"/>'),
    "BeachFindCircle": (100, 100,
                        '<circle cx="50" cy="50" r="42" fill="#FF7043" stroke="#3E2723" stroke-width="3"/>'
                        '<path d="M50 8 L50 26 M50 74 L50 92 M8 50 L26 50 M74 50 L92 50" stroke="#FFFFFF" stroke-width="12"/>'
                        '<circle cx="50" cy="50" r="20" fill="#F2D6A2" stroke="#3E2723" stroke-width="3"/>'),
    "BeachFindHat": (100, 100,
                     '<ellipse cx="50" cy="66" rx="46" ry="16" fill="#FFE082" stroke="#3E2723" stroke-width="3"/>'
                     '<path d="M26 64 Q26 22 50 22 Q74 22 74 64 Z" fill="#FFCA28" stroke="#3E2723" stroke-width="3"/>'
                     '<rect x="26" y="52" width="48" height="9" fill="#E91E63"/>'),
    "BeachFindShell": (100, 100,
                       '<path d="M50 92 L10 44 Q50 -4 90 44 Z" fill="#F8BBD0" stroke="#3E2723" stroke-width="3"/>'
                       + "".join(f'<path d="M50 90 L{x} 30" stroke="#C2185B" stroke-width="2.5"/>'
                                 for x in (22, 36, 50, 64, 78)) +
                       '<rect x="40" y="86" width="20" height="8" rx="3" fill="#F48FB1" stroke="#3E2723" stroke-width="2"/>'),
    "BeachFindShip": (100, 100,
                      '<path d="M50 8 L50 66" stroke="#5D4037" stroke-width="4"/>'
                      '<path d="M54 12 L86 60 L54 60 Z" fill="#FFFFFF" stroke="#3E2723" stroke-width="2.5"/>'
                      '<path d="M46 20 L20 60 L46 60 Z" fill="#E53935" stroke="#3E2723" stroke-width="2.5"/>'
                      '<path d="M8 68 L92 68 L78 90 L22 90 Z" fill="#1E88E5" stroke="#3E2723" stroke-width="3"/>'),
    "BeachFindShovel": (100, 100,
                        '<rect x="45" y="6" width="10" height="56" rx="4" fill="#8D6E63" stroke="#3E2723" stroke-width="2"/>'
                        '<rect x="34" y="4" width="32" height="10" rx="5" fill="#8D6E63" stroke="#3E2723" stroke-width="2"/>'
                        '<path d="M28 58 L72 58 L66 86 Q50 98 34 86 Z" fill="#EC407A" stroke="#3E2723" stroke-width="3"/>'),
}
SPRITES = {f"BeachFind/{t.title()}": ([0.85, 0.85], "#FFFFFF", f"BeachFind{t.title()}") for t in TOYS}


def slots():
    # Staggered rows over the sand: 1.7 apart in a row, rows 0.85 apart and shifted by half a step,
    # so the nearest neighbours are 1.2 apart: clear of the 0.5 radius plus a toy's 0.4 collider.
    rng = random.Random(12)
    out = []
    for row in range(5):
        for col in range(7):
            x = -5.4 + 1.7 * col + (0.85 if row % 2 else 0)
            out.append((round(x + rng.uniform(-0.08, 0.08), 2), round(-0.8 - 0.85 * row + rng.uniform(-0.05, 0.05), 2)))
    rng.shuffle(out)
    return out


def pools():
    places = iter(slots())
    out = []
    for toy in TOYS:
        copies = [node(f"beach_{toy}_{i}", pos=next(places), active=False,
                       components=[sprite(f"BeachFind/{toy.title()}", 10), circle(0.4)])
                  for i in range(1, COPIES + 1)]
        out.append(node(f"{toy}_pool", children=copies))
    return node("Toys", children=out)


def panel():
    # Right of the clock, which hangs at the top just left of the middle: the logos are small enough for
    # the seven to fit between it and the right edge of a tablet's screen.
    logos = []
    for i, toy in enumerate(TOYS):
        logos.append(rect(f"beach_{toy}_logo", pos=(-135 + 45 * i, -4), size=(42, 42),
                          components=[image(f"BeachFind/{toy.title()}")],
                          # The counters are never written by this game: kept, and drawn clear.
                          children=[rect("count", size=(10, 10), components=[text("", 12, "#00000000")]),
                                    rect("Check", size=(38, 38), components=[image("FairFindCheck")], active=False)]))
    # Above the top edge at first; it slides down into view.
    return rect("AllObjectsToFind", pos=(153, 70), size=(326, 56), anchor=(0.5, 1), pivot=(0.5, 1),
                components=[image("FairFindPanel", preserve=False)], children=logos)


def sunbather(name, picture, head, pos, flip):
    scale = [-0.8 if flip else 0.8, 0.8, 1]
    return node(name, pos=pos, scale=scale, components=[sprite(picture, 2)], children=[
        node("head", pos=(1.15, 0.45), components=[sprite(head, 3)]),
        node("shot_point", pos=(1.15, 0.45))])


def scene():
    fields = {f"_{t}Pool": ref(f"Toys/{t}_pool") for t in TOYS}
    fields.update({f"_{t}Logo": ref(f"FindCanvas/AllObjectsToFind/beach_{t}_logo") for t in TOYS})
    fields.update({"_allObjectsToFind": ref("FindCanvas/AllObjectsToFind"), "_cupidController": ref("LumoCupid"),
                   # The cupid coming from the right shoots at the sunbather on the left, and back.
                   "_leftShotTarget": ref("Sunbathers/leo_mom/shot_point"),
                   "_rightShotTarget": ref("Sunbathers/puma_papa/shot_point")})
    return {"objects": [
        camera("#8FD3F4FF"),
        {"template": "BackButton"},
        {"template": "Game/Prefabs/LumoCupid"},
        node("Beach", children=[
            node("sky", pos=(0, 3.2), components=[sprite("BeachFeeding/Sky", -100)]),
            node("sun", pos=(5.2, 3.3), components=[sprite("BeachFeeding/Sun", -99)]),
            node("sea", pos=(0, 0.6), components=[sprite("BeachFeeding/Sea", -95)]),
            node("sand", pos=(0, -2.6), components=[sprite("BeachFeeding/Sand", -90)]),
            node("umbrella", pos=(-7.6, -0.6), components=[sprite("BeachFeeding/Umbrella", -50)]),
        ]),
        node("Sunbathers", children=[
            sunbather("leo_mom", "BeachFeeding/LeoMom", "BeachFeeding/LeoMomHead", (-6.9, 0.35), False),
            sunbather("puma_papa", "BeachFeeding/PumaPapa", "BeachFeeding/PumaHead", (6.9, 0.35), True),
        ]),
        pools(),
        canvas("FindCanvas", [panel()]),
        node("SceneController", components=[{"type": "BeachFindController", "fields": fields}]),
    ]}


if __name__ == "__main__":
    write_pictures("BeachFind", PICTURES, SPRITES)
    write(os.path.join("assets", "scenes", "BeachFind.json"), scene())
