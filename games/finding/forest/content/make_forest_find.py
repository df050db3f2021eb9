#!/usr/bin/env python3
"""Writes the forest finding scene (assets/scenes/ForestFind.json), its owl's animation controller and
its sprites (assets/sprites/ForestFind.json with SVG drawings of our own, and the sheet the stems are
taken from).

The scene is regular (four forest parts with the same eight bushes and eight stems each), so it is
generated. Run from the repository root after a change; the output is committed.

World layout: every forest part is 24 units wide and 12 high, centred at y -0.7; the start part spans
x -24..0 and the parts of the pool are placed edge to edge from x 0 on. The ground line (the foot of
the bushes and stems) is at y -3.2. The camera (size 5 at (-3, -1.4)) pans left to the search point
and zooms to size 4 (3.8 on squarer screens), then drifts right at 0.4 units a second: 28 units in
the 70 s of the search, so the two parts placed after the start part fill every view of a game,
on the widest phone too, and the end's zoom to size 5 at height 0.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "feeding", "content"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "feeding", "forest", "content"))
import make_cafe_feeding as cafe  # noqa: E402  the cafe's scene helpers: sprite, animator, write
from make_cafe_feeding import animator, write  # noqa: E402
from make_cafe_sprites import SVG  # noqa: E402
from make_forest_feeding import node  # noqa: E402  the cafe's node with a rotation and a tag

FOLDER = "Game/ForestFindSprites/"
PART_WIDTH = 24
PART_HEIGHT = 12
PART_Y = -0.7
GROUND = -3.2  # world y of the ground line
PARTS = [f"forest_part_{i}" for i in range(1, 5)]
BUSH_TYPES = ["bluecampanula", "pinkcampanula", "pinklilia", "redcampanula", "redrose", "whiterose",
              "yellowrose", "whitestar"]
STEM_TYPES = ["bluestar", "pinkstar", "redaster", "redstar", "whitetritaque", "yellowaster", "yellowtritaque"]
ALL_TYPES = ["bluecampanula", "pinklilia", "redcampanula", "whitestar", "yellowrose", "pinkcampanula",
             "whiterose", "redrose", "pinkstar", "bluestar", "redaster", "whitetritaque", "yellowaster",
             "redstar", "yellowtritaque"]  # the order of the type list
BUSH_PICTURES = ["blueberries_bush", "rubus_crataegus_bush", "ribes_bush", "chamaemorus_tovikphae_bush",
                 "blackberry_bush", "cranberry_raspberry_bush"]
# Sorting orders in the "Default" layer: the bushes behind the flowers, so that a dropped flower lying
# on the bush's foot is drawn on top and takes the tap.
BUSH_ORDER = 5
LITTLE_ORDER = 6
SLOT_ORDER = 10


def sprite(name, order=0, layer=None, color=None):
    return cafe.sprite(name, order, layer, color)


def circle(radius, offset=(0, 0), enabled=True, trigger=False):
    c = {"type": "CircleCollider2D", "fields": {"radius": radius, "offset": list(offset)}}
    if trigger:
        c["fields"]["isTrigger"] = True
    if not enabled:
        c["enabled"] = False
    return c


def ref(path):
    return {"path": path}


# --- a forest part

def bush_x(i):
    return -PART_WIDTH / 2 + 0.9 + i * 3.0


def stem_x(i):
    return bush_x(i) + 1.5


def slot(name, part_path, kind, pos=(0, 0)):
    return node(name, pos=pos, components=[
        sprite(None, SLOT_ORDER),
        circle(0.8, enabled=False),
        {"type": "ForestFindItem", "fields": {"_mainController": ref("SceneController"), "_flowerType": kind}},
    ])


def bush(part, i):
    name = f"shrub_bush_{i + 1}"
    path = f"Forest/{part}/{name}"
    # A little depth: the bushes stand a touch above or below the ground line.
    y = GROUND - PART_Y + (0.12 if i % 2 else -0.08)
    return node(name, pos=(round(bush_x(i), 3), round(y, 3)), components=[
        sprite(FOLDER + BUSH_PICTURES[i % len(BUSH_PICTURES)], BUSH_ORDER),
        circle(0.75, offset=(0, 0.65)),
        {"type": "Bush", "fields": {
            "_mainController": ref("SceneController"),
            "_flowers": [ref(f"{path}/barries/berry_{k}") for k in (1, 2)],
            "LeavesFall": ref(f"{path}/leaves"),
            "itemMovingspeed": 1.3,
            "_barriesContainer": ref(f"{path}/barries"),
            "_littleBarries": ref(f"{path}/little_barries"),
        }},
    ], children=[
        node("barries", children=[slot("berry_1", part, "BUSH_FLOWER", (-0.38, 0.95)),
                                  slot("berry_2", part, "BUSH_FLOWER", (0.36, 0.7))]),
        node("little_barries", children=[
            node("little_1", pos=(-0.55, 0.45), scale=0.14, components=[sprite(None, LITTLE_ORDER)]),
            node("little_2", pos=(0.05, 1.15), scale=0.12, components=[sprite(None, LITTLE_ORDER)]),
            node("little_3", pos=(0.6, 0.35), scale=0.13, components=[sprite(None, LITTLE_ORDER)]),
        ]),
        node("leaves", pos=(0, 0.9), components=[{"type": "ParticleSystem", "fields": {
            "duration": 0.8, "looping": False, "playOnAwake": False, "startSize": 0.14,
            "startColor": "#7CB342FF"}}]),
    ])


def stem(part, i):
    y = GROUND - PART_Y + (0.2 if i % 3 == 0 else -0.15 if i % 3 == 1 else 0.05)
    return node(f"stem_{i + 1}", pos=(round(stem_x(i), 3), round(y, 3)), components=[sprite(None, SLOT_ORDER - 1)],
                children=[slot("empty", part, "STEAM_FLOWER", (0, 1.25))])


def trees(part, seed):
    out = []
    for k in range(5):
        x = -PART_WIDTH / 2 + 2.4 + k * 4.8 + ((seed * 7 + k * 3) % 5) * 0.2 - 0.4
        kind = "ForestFindPine" if (seed + k) % 2 == 0 else "ForestFindBirch"
        out.append(node(f"tree_{k + 1}", pos=(round(x, 2), round(GROUND - PART_Y + 0.6, 2)),
                        components=[sprite(kind, 1, "Background")]))
    out.append(node("grass_1", pos=(-6, GROUND - PART_Y - 1.2), components=[sprite(FOLDER + "grass_tuft", 2, "Background")]))
    out.append(node("grass_2", pos=(5.5, GROUND - PART_Y - 1.6), components=[sprite(FOLDER + "fern", 2, "Background")]))
    return out


def part(name, seed):
    return node(name, active=False, pos=(0, PART_Y), components=[
        sprite("ForestFindGround", 0, "Background"),
        {"type": "NewForestPart", "fields": {
            "_mainController": ref("SceneController"),
            "_steamFlowers": [ref(f"Forest/{name}/stem_{i + 1}/empty") for i in range(8)],
            "_bushes": [ref(f"Forest/{name}/shrub_bush_{i + 1}") for i in range(8)],
        }},
    ], children=trees(name, seed) + [bush(name, i) for i in range(8)] + [stem(name, i) for i in range(8)])


def slots_of(name):
    out = []
    for i in range(8):
        out += [ref(f"Forest/{name}/shrub_bush_{i + 1}/barries/berry_{k}") for k in (1, 2)]
    out += [ref(f"Forest/{name}/stem_{i + 1}/empty") for i in range(8)]
    return out


def start_part():
    # The start part is never filled: its ground, trees and the owl's tree.
    return node("start_part", pos=(-PART_WIDTH / 2, PART_Y), components=[sprite("ForestFindGround", 0, "Background")],
                children=[
                    *[node(f"tree_{k + 1}", pos=(x, GROUND - PART_Y + 0.6), components=[sprite(kind, 1, "Background")])
                      for k, (x, kind) in enumerate([(-9.5, "ForestFindPine"), (-4.5, "ForestFindBirch"),
                                                     (1.2, "ForestFindPine"), (9.0, "ForestFindBirch")])],
                    node("owl_tree", pos=(6.0, GROUND - PART_Y + 0.6), components=[sprite("ForestFindOak", 2, "Background")]),
                    node("grass_1", pos=(-2, GROUND - PART_Y - 1.4), components=[sprite(FOLDER + "grass_tuft", 2, "Background")]),
                ])


# --- the search panel

def logo(kind, i):
    return node(f"forest_{kind}logo", active=False, components=[
        {"type": "RectTransform", "fields": {"sizeDelta": [66, 66]}},
        {"type": "Image", "fields": {"sprite": FOLDER + "forest_" + kind, "preserveAspect": True, "raycastTarget": False}},
    ], children=[
        node("frame", components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [74, 74]}},
            {"type": "Image", "fields": {"sprite": "ForestFindLogoFrame", "raycastTarget": False}}]),
        node("Check", active=False, components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [54, 54]}},
            {"type": "Image", "fields": {"sprite": "ForestFindCheck", "raycastTarget": False}}]),
    ])


def canvas():
    return node("FindCanvas", components=[
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": ref("Main Camera"),
                                      "planeDistance": 10, "sortingLayerName": "Canvas", "sortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}},
    ], children=[node("AllFoodToFind", components=[
        # In the top right corner, right of the clock (which stands just left of the top centre) on
        # every screen shape; hidden above at first.
        {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                             "anchoredPosition": [-56, 115], "sizeDelta": [530, 88]}},
        {"type": "Image", "fields": {"sprite": "ForestFindPanel", "raycastTarget": False}},
        {"type": "HorizontalLayoutGroup", "fields": {"padding": {"left": 10, "right": 10, "top": 11, "bottom": 11},
                                                     "spacing": 8, "childAlignment": "MiddleCenter"}},
    ], children=[logo(kind, i) for i, kind in enumerate(ALL_TYPES)])])


def scene():
    forest = node("Forest", children=[start_part()] + [part(name, i) for i, name in enumerate(PARTS)])
    controller = {"type": "NewForestFindController", "fields": {
        "_fallingCollider": ref("fallinTrigger"),
        "_allFindContainers": [r for name in PARTS for r in slots_of(name)],
        "ForestParts": [ref(f"Forest/{name}") for name in PARTS],
        "_allFoodToFind": ref("FindCanvas/AllFoodToFind"),
        "_startForestPart": ref("Forest/start_part"),
    }}
    return {"objects": [
        cafe.main_camera("#A7DDF2FF", (-3, -1.4, -10)),
        {"template": "BackButton"},
        node("SceneController", components=[controller]),
        forest,
        # On the low branch of the start part's oak, watching the walk begin, below the clock.
        node("owl", pos=(-6.2, -0.75), components=[sprite("ForestFindOwl", 3), circle(0.55), animator("ForestFindOwl")]),
        # Where a dropped flower lands; taps never hit a trigger.
        node("fallinTrigger", pos=(0, -20), components=[
            {"type": "BoxCollider2D", "fields": {"size": [0.3, 0.3], "isTrigger": True}}]),
        canvas(),
    ]}


def controller(states, default, triggers, lengths, loops=()):
    return {
        "clips": [dict({"name": s, "length": lengths.get(s, 1.0)}, **({"loop": True} if s in loops else {})) for s in states],
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "states": states,
        "defaultState": default,
        "transitions": [{"to": target, "conditions": [{"parameter": t}]} for t, target in triggers.items()],
    }


ANIMATIONS = {
    "ForestFindOwl": controller(["owl_idle", "touched_owl"], "owl_idle", {}, {"touched_owl": 1.0}, loops=("owl_idle",)),
}


# --- sprites

INK = "#33691E"


def petals(n, r, w, colour, cx=50, cy=50, stroke="#6D4C41", shape="ellipse"):
    out = ""
    for k in range(n):
        a = 360 * k / n
        if shape == "ellipse":
            out += (f'<ellipse cx="{cx}" cy="{cy - r}" rx="{w}" ry="{r}" fill="{colour}" stroke="{stroke}" '
                    f'stroke-width="2" transform="rotate({a:.1f} {cx} {cy})"/>')
        else:  # pointed
            out += (f'<path d="M{cx} {cy} Q{cx - w} {cy - r * 0.8} {cx} {cy - 2 * r} Q{cx + w} {cy - r * 0.8} {cx} {cy} Z" '
                    f'fill="{colour}" stroke="{stroke}" stroke-width="2" transform="rotate({a:.1f} {cx} {cy})"/>')
    return out


def star(colour, centre="#FFEB3B"):
    pts = []
    for k in range(10):
        r = 44 if k % 2 == 0 else 19
        a = math.radians(-90 + 36 * k)
        pts.append(f"{50 + r * math.cos(a):.1f},{50 + r * math.sin(a):.1f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{colour}" stroke="#5D4037" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<circle cx="50" cy="50" r="9" fill="{centre}" stroke="#5D4037" stroke-width="2"/>')


def bell(colour, edge):
    return (f'<path d="M50 8 C30 8 26 40 22 66 Q20 80 12 86 L88 86 Q80 80 78 66 C74 40 70 8 50 8 Z" fill="{colour}" '
            f'stroke="{edge}" stroke-width="3"/>'
            f'<path d="M12 86 Q22 76 31 88 Q40 76 50 88 Q60 76 69 88 Q78 76 88 86" fill="{colour}" stroke="{edge}" stroke-width="3"/>'
            '<path d="M50 86 L50 96" stroke="#FFEB3B" stroke-width="4"/><circle cx="50" cy="97" r="4" fill="#FFEB3B"/>'
            f'<path d="M50 8 L50 0" stroke="#558B2F" stroke-width="5"/>')


def rose(colour, edge):
    return (f'<circle cx="50" cy="52" r="42" fill="{colour}" stroke="{edge}" stroke-width="3"/>'
            f'<path d="M50 52 m-28 0 a28 28 0 1 1 28 28" fill="none" stroke="{edge}" stroke-width="3.5"/>'
            f'<path d="M50 52 m-16 0 a16 16 0 1 0 16 -16" fill="none" stroke="{edge}" stroke-width="3.5"/>'
            f'<path d="M50 52 m-6 0 a6 6 0 1 1 6 6" fill="none" stroke="{edge}" stroke-width="3.5"/>')


def aster(colour):
    return petals(14, 22, 6, colour) + '<circle cx="50" cy="50" r="14" fill="#FFB300" stroke="#6D4C41" stroke-width="2.5"/>'


def lily(colour):
    return (petals(6, 23, 11, colour, shape="pointed") +
            '<circle cx="50" cy="50" r="8" fill="#FFF59D"/>' +
            "".join(f'<circle cx="{50 + 13 * math.cos(math.radians(a)):.1f}" cy="{50 + 13 * math.sin(math.radians(a)):.1f}" r="3" fill="#BF360C"/>'
                    for a in range(0, 360, 60)))


def tritaque(colour):
    return petals(3, 24, 16, colour) + '<circle cx="50" cy="50" r="11" fill="#FF8F00" stroke="#6D4C41" stroke-width="2.5"/>'


FLOWERS = {
    "bluecampanula": bell("#5C6BC0", "#283593"),
    "pinkcampanula": bell("#F48FB1", "#AD1457"),
    "redcampanula": bell("#E53935", "#8E0000"),
    "pinklilia": lily("#F06292"),
    "whitestar": star("#FFFFFF"),
    "bluestar": star("#42A5F5"),
    "pinkstar": star("#EC407A"),
    "redstar": star("#D32F2F", "#FFF176"),
    "yellowrose": rose("#FFEE58", "#F9A825"),
    "whiterose": rose("#FAFAFA", "#9E9E9E"),
    "redrose": rose("#E53935", "#8E0000"),
    "redaster": aster("#E53935"),
    "yellowaster": aster("#FFEE58"),
    "whitetritaque": tritaque("#FFFFFF"),
    "yellowtritaque": tritaque("#FFD54F"),
}


def bush_svg(leaf, dark, berry, berry_edge):
    leaves = (f'<ellipse cx="40" cy="70" rx="36" ry="28" fill="{dark}"/>'
              f'<ellipse cx="120" cy="70" rx="36" ry="28" fill="{dark}"/>'
              f'<ellipse cx="80" cy="52" rx="52" ry="42" fill="{leaf}" stroke="{dark}" stroke-width="3"/>'
              f'<ellipse cx="38" cy="78" rx="30" ry="22" fill="{leaf}" stroke="{dark}" stroke-width="3"/>'
              f'<ellipse cx="122" cy="78" rx="30" ry="22" fill="{leaf}" stroke="{dark}" stroke-width="3"/>')
    berries = "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="{berry}" stroke="{berry_edge}" stroke-width="1.5"/>'
                      for x, y in [(52, 40), (64, 46), (104, 36), (114, 62), (30, 74), (86, 78), (136, 80)])
    return leaves + berries


BUSHES = {
    "blueberries_bush": bush_svg("#66BB6A", "#2E7D32", "#3949AB", "#1A237E"),
    "rubus_crataegus_bush": bush_svg("#7CB342", "#33691E", "#E53935", "#8E0000"),
    "ribes_bush": bush_svg("#8BC34A", "#558B2F", "#FF7043", "#BF360C"),
    "chamaemorus_tovikphae_bush": bush_svg("#9CCC65", "#558B2F", "#FFA726", "#E65100"),
    "blackberry_bush": bush_svg("#43A047", "#1B5E20", "#4A148C", "#12005E"),
    "cranberry_raspberry_bush": bush_svg("#689F38", "#33691E", "#EC407A", "#880E4F"),
}


def stem_svg(leaves, curl=False):
    path = "M20 120 Q14 70 20 4" if curl else "M20 120 L20 4"
    body = f'<path d="{path}" stroke="#558B2F" stroke-width="5" fill="none" stroke-linecap="round"/>'
    for k, (y, side) in enumerate(leaves):
        sx = 1 if side > 0 else -1
        body += (f'<path d="M20 {y} Q{20 + 16 * sx} {y - 14} {20 + 18 * sx} {y - 2} Q{20 + 10 * sx} {y + 4} 20 {y} Z" '
                 f'fill="#7CB342" stroke="{INK}" stroke-width="1.5"/>')
    return body


GRASS = "".join(f'<path d="M{x} 40 Q{x + 3} 18 {x + (6 if x % 2 else -4)} 2" stroke="#558B2F" stroke-width="4" fill="none"/>'
                for x in range(6, 60, 7))
FERN = ('<path d="M40 60 Q38 30 44 4" stroke="#33691E" stroke-width="3" fill="none"/>' +
        "".join(f'<path d="M{40 + (y - 60) * -0.05:.1f} {y} l{s * 18} -6" stroke="#689F38" stroke-width="5" stroke-linecap="round"/>'
                for y in range(54, 8, -8) for s in (-1, 1)))


def ground():
    w, h = 480, 240
    ridge = "M0 96 Q60 72 120 90 Q180 108 240 88 Q300 70 360 92 Q420 110 480 96 L480 240 L0 240 Z"
    far = "M0 120 Q80 104 160 118 Q240 132 320 116 Q400 104 480 120 L480 240 L0 240 Z"
    tufts = "".join(f'<path d="M{x} 170 l4 -10 l4 10" stroke="#558B2F" stroke-width="2" fill="none"/>'
                    for x in range(8, w, 22))
    dots = "".join(f'<circle cx="{x}" cy="{196 + (x * 13) % 30}" r="2.5" fill="{c}"/>'
                   for x, c in zip(range(14, w, 31), ["#FFF59D", "#F8BBD0", "#FFFFFF", "#E1BEE7"] * 20))
    # Left and right edges meet at the same heights and colours, so parts join without a seam.
    return (f'<rect width="{w}" height="{h}" fill="#A7DDF2"/>'
            f'<path d="{ridge}" fill="#7FB77E"/><path d="{far}" fill="#5E9C5B"/>'
            f'<rect x="0" y="150" width="{w}" height="{h - 150}" fill="#7CB342"/>'
            f'<rect x="0" y="150" width="{w}" height="6" fill="#689F38"/>' + tufts + dots)


def pine():
    return ('<rect x="44" y="150" width="12" height="30" fill="#6D4C41"/>'
            '<path d="M50 4 L84 70 L16 70 Z" fill="#2E7D32" stroke="#1B5E20" stroke-width="2"/>'
            '<path d="M50 40 L90 116 L10 116 Z" fill="#388E3C" stroke="#1B5E20" stroke-width="2"/>'
            '<path d="M50 80 L96 156 L4 156 Z" fill="#43A047" stroke="#1B5E20" stroke-width="2"/>')


def birch():
    marks = "".join(f'<rect x="{44 if k % 2 else 50}" y="{70 + k * 14}" width="6" height="3" fill="#424242"/>' for k in range(7))
    return ('<rect x="43" y="64" width="14" height="116" fill="#F5F5F5" stroke="#9E9E9E" stroke-width="1.5"/>' + marks +
            '<ellipse cx="50" cy="48" rx="40" ry="44" fill="#9CCC65" stroke="#558B2F" stroke-width="2"/>'
            '<ellipse cx="30" cy="70" rx="20" ry="16" fill="#AED581"/><ellipse cx="72" cy="66" rx="18" ry="15" fill="#8BC34A"/>')


def oak():
    return ('<path d="M42 180 L46 96 L36 78 L48 84 L52 70 L56 86 L70 74 L60 98 L62 180 Z" fill="#795548" stroke="#4E342E" stroke-width="2"/>'
            '<circle cx="52" cy="56" r="46" fill="#66BB6A" stroke="#2E7D32" stroke-width="2"/>'
            '<circle cx="20" cy="78" r="22" fill="#81C784" stroke="#2E7D32" stroke-width="2"/>'
            '<circle cx="86" cy="80" r="22" fill="#4CAF50" stroke="#2E7D32" stroke-width="2"/>'
            '<rect x="54" y="140" width="44" height="8" rx="4" fill="#6D4C41"/>')


def owl():
    return ('<ellipse cx="40" cy="58" rx="30" ry="34" fill="#8D6E63" stroke="#4E342E" stroke-width="2.5"/>'
            '<ellipse cx="40" cy="68" rx="18" ry="20" fill="#D7CCC8"/>'
            '<path d="M14 30 L18 10 L30 26 Z" fill="#8D6E63" stroke="#4E342E" stroke-width="2"/>'
            '<path d="M66 30 L62 10 L50 26 Z" fill="#8D6E63" stroke="#4E342E" stroke-width="2"/>'
            '<circle cx="28" cy="40" r="11" fill="#FFFFFF" stroke="#4E342E" stroke-width="2"/>'
            '<circle cx="52" cy="40" r="11" fill="#FFFFFF" stroke="#4E342E" stroke-width="2"/>'
            '<circle cx="29" cy="41" r="5" fill="#212121"/><circle cx="51" cy="41" r="5" fill="#212121"/>'
            '<path d="M36 50 L44 50 L40 58 Z" fill="#FFA000"/>'
            '<path d="M30 92 l-4 6 M36 92 l0 7 M44 92 l0 7 M50 92 l4 6" stroke="#FFA000" stroke-width="3"/>')


def check():
    return ('<circle cx="30" cy="30" r="27" fill="#66BB6A" stroke="#1B5E20" stroke-width="3"/>'
            '<path d="M16 31 L26 42 L45 19" stroke="#FFFFFF" stroke-width="7" fill="none" stroke-linecap="round"/>')


SPRITES = {
    "ForestFindGround": ((PART_WIDTH, PART_HEIGHT), "#7CB342", (480, 240), ground()),
    "ForestFindPine": ((2.6, 4.7), "#388E3C", (100, 180), pine(), (0.5, 0)),
    "ForestFindBirch": ((2.4, 4.3), "#9CCC65", (100, 180), birch(), (0.5, 0)),
    "ForestFindOak": ((3.6, 6.4), "#66BB6A", (100, 180), oak(), (0.5, 0)),
    "ForestFindOwl": ((1.1, 1.4), "#8D6E63", (80, 100), owl()),
    "ForestFindPanel": ((5.3, 0.88), "#FFF8E1", (106, 18),
                        '<rect x="1" y="1" width="104" height="16" rx="7" fill="#FFF8E1" stroke="#8D6E63" stroke-width="2" opacity="0.92"/>'),
    "ForestFindLogoFrame": ((0.96, 0.96), "#FFFFFF", (48, 48),
                            '<circle cx="24" cy="24" r="22" fill="none" stroke="#A1887F" stroke-width="2.5"/>'),
    "ForestFindCheck": ((0.7, 0.7), "#43A047", (60, 60), check()),
}
for kind, body in FLOWERS.items():
    SPRITES[FOLDER + "forest_" + kind] = ((2.4, 2.4), "#FFFFFF", (100, 100), body)
for name, body in BUSHES.items():
    SPRITES[FOLDER + name] = ((1.9, 1.4), "#66BB6A", (160, 110), body, (0.5, 0))
STEMS = {
    "stem_short": stem_svg([(80, 1), (60, -1)]),
    "stem_curly": stem_svg([(90, -1), (70, 1), (50, -1)], curl=True),
    "stem_tall": stem_svg([(96, 1), (72, -1), (48, 1)]),
    "stem_pair": stem_svg([(84, 1), (84, -1), (56, 1), (56, -1)]),
}
for name, body in STEMS.items():
    SPRITES[FOLDER + name] = ((0.5, 1.5), "#558B2F", (40, 120), body, (0.5, 0))
SPRITES[FOLDER + "grass_tuft"] = ((1.2, 0.8), "#558B2F", (60, 40), GRASS, (0.5, 0))
SPRITES[FOLDER + "fern"] = ((1.6, 1.2), "#689F38", (80, 60), FERN, (0.5, 0))

# The sheet: the fifteen flowers, the six bushes, then stems and greenery. The stem types read
# sprites 21, 22, 25 and 26.
SHEET = ([FOLDER + "forest_" + k for k in FLOWERS] + [FOLDER + b for b in BUSHES] +
         [FOLDER + "stem_short", FOLDER + "stem_curly", FOLDER + "grass_tuft", FOLDER + "fern",
          FOLDER + "stem_tall", FOLDER + "stem_pair"])
assert len(SHEET) == 27


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "ForestFind.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
    library = {}
    for name, (size, colour, (w, h), body, *pivot) in SPRITES.items():
        file = name.replace(FOLDER, "ForestFind_").replace(" ", "_")
        path = f"svg/{file}.svg"
        with open(os.path.join("assets", "sprites", path), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
        library[name] = {"size": list(size), "color": colour, "picture": path}
        if pivot:
            library[name]["pivot"] = list(pivot[0])
    with open(os.path.join("assets", "sprites", "ForestFind.json"), "w", encoding="utf-8") as f:
        json.dump({"sprites": library, "sheets": {FOLDER + "ff_objects 1": SHEET}}, f, indent=1)
        f.write("\n")
