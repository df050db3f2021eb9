#!/usr/bin/env python3
"""Writes the circus food stand scene (assets/scenes/CircusSorter.json), its sprites
(assets/sprites/CircusSorter.json with SVG pictures of our own) and its animation controllers.

The food pictures are regular (two foods, two bun colours, six ingredients, three sauces), so they are
generated. Run from the repository root after a change; the output is committed.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "feeding", "content"))
# The cafe's scene helpers: the same node, sprite, box, animator and file writer as every scene script.
from make_cafe_feeding import animator, box, node, sprite, write  # noqa: E402

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'
INK = "#3E2723"
BUN = {"black": ("#4E342E", "#3E2723"), "white": ("#FFE0B2", "#D7A86E")}
SAUCE = {"ketchup": "#D24343", "mayonnaise": "#F9ECC9", "mustard": "#FFE200"}
INGREDIENTS = ["cabbage", "tomato", "cheese", "onion", "cucumber"]
CHARACTERS = ["Character_Tovik_mama", "Character_Leo_papa", "Character_Puma_mama"]

# ---------------------------------------------------------------------------------------------- sprites


def bun_top(kind, colour):
    fill, edge = BUN[colour]
    seeds = "".join(f'<ellipse cx="{x}" cy="{y}" rx="3" ry="1.6" fill="#FFF8E1"/>'
                    for x, y in [(40, 20), (60, 14), (80, 22), (100, 16), (120, 22), (70, 28), (108, 30)])
    if kind == "burger":
        return f'<path d="M6 46 Q6 4 80 4 Q154 4 154 46 Z" fill="{fill}" stroke="{edge}" stroke-width="3"/>' + seeds
    return f'<rect x="4" y="6" width="192" height="38" rx="19" fill="{fill}" stroke="{edge}" stroke-width="3"/>'


def bun_bottom(kind, colour):
    fill, edge = BUN[colour]
    if kind == "burger":
        return f'<path d="M8 6 L152 6 Q152 40 80 40 Q8 40 8 6 Z" fill="{fill}" stroke="{edge}" stroke-width="3"/>'
    return f'<path d="M4 6 L196 6 Q196 40 100 40 Q4 40 4 6 Z" fill="{fill}" stroke="{edge}" stroke-width="3"/>'


def ingredient(word):
    if word == "cabbage":
        return ('<path d="M4 14 Q20 2 40 12 Q60 2 80 12 Q100 2 120 12 Q140 2 156 14 L150 22 Q80 30 10 22 Z" '
                'fill="#8BC34A" stroke="#33691E" stroke-width="2"/>')
    if word == "tomato":
        return "".join(f'<ellipse cx="{x}" cy="14" rx="26" ry="10" fill="#E53935" stroke="#B71C1C" stroke-width="2"/>'
                       f'<ellipse cx="{x}" cy="14" rx="12" ry="4" fill="#FF8A80"/>' for x in (30, 80, 130))
    if word == "cheese":
        return ('<path d="M4 6 L156 6 L150 18 L120 30 L104 18 L60 18 L40 30 L10 18 Z" fill="#FFCA28" '
                'stroke="#F57F17" stroke-width="2"/>')
    if word == "onion":
        return "".join(f'<ellipse cx="{x}" cy="14" rx="22" ry="9" fill="none" stroke="#CE93D8" stroke-width="4"/>'
                       for x in (28, 80, 132))
    if word == "cucumber":
        return "".join(f'<ellipse cx="{x}" cy="14" rx="20" ry="10" fill="#AED581" stroke="#33691E" stroke-width="3"/>'
                       f'<circle cx="{x}" cy="14" r="3" fill="#DCEDC8"/>' for x in (28, 80, 132))
    if word == "burger":  # the patty
        return ('<rect x="6" y="4" width="148" height="24" rx="11" fill="#6D4C41" stroke="#3E2723" stroke-width="3"/>'
                '<path d="M20 12 L40 12 M60 18 L84 18 M104 12 L130 12" stroke="#8D6E63" stroke-width="3"/>')
    return ('<rect x="10" y="4" width="180" height="24" rx="12" fill="#E57373" stroke="#B71C1C" stroke-width="3"/>'
            '<path d="M30 16 L170 16" stroke="#FFCDD2" stroke-width="2"/>')  # the hot-dog sausage


def sauce_streak(colour):
    return (f'<path d="M6 12 Q26 2 46 12 T86 12 T126 12 T156 12" stroke="{colour}" stroke-width="9" fill="none" '
            'stroke-linecap="round"/>')


def package():
    return ('<path d="M6 10 L174 10 L162 96 L18 96 Z" fill="#FFF3E0" stroke="#6D4C41" stroke-width="4"/>'
            '<rect x="6" y="10" width="168" height="14" fill="#E53935"/>'
            '<circle cx="90" cy="60" r="18" fill="#FFCA28" stroke="#6D4C41" stroke-width="3"/>'
            '<path d="M80 60 L88 68 L102 52" stroke="#6D4C41" stroke-width="4" fill="none"/>')


def bush():
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#43A047" stroke="#1B5E20" stroke-width="2"/>'
                   for x, y, r in [(30, 60, 26), (60, 40, 32), (92, 58, 26), (60, 70, 24)]) + \
        '<circle cx="44" cy="40" r="4" fill="#F06292"/><circle cx="80" cy="52" r="4" fill="#FFEB3B"/>'


def ropes():
    flags = "".join(f'<path d="M{10 + 24 * i} {12 + (i % 2) * 4} L{34 + 24 * i} {12 + ((i + 1) % 2) * 4} '
                    f'L{22 + 24 * i} {34 + (i % 2) * 2} Z" fill="{c}" stroke="{INK}" stroke-width="1"/>'
                    for i, c in enumerate(["#E53935", "#FFCA28", "#42A5F5", "#66BB6A", "#AB47BC", "#FF7043", "#26C6DA"]))
    return '<path d="M4 12 Q90 30 176 12" stroke="#6D4C41" stroke-width="3" fill="none"/>' + flags


SPRITES = {
    "CircusSorterPackage": ((1.8, 1.0), "#FFF3E0", (180, 100), package()),
    "CircusSorterBush": ((1.2, 1.0), "#43A047", (120, 100), bush()),
    "CircusSorterRopes": ((9.0, 1.0), "#6D4C41", (180, 40), ropes()),
}
for kind, width in (("burger", 1.6), ("hotdog", 2.0)):
    px = int(width * 100)
    for colour in BUN:
        SPRITES[f"CircusBunTop_{kind}_{colour}"] = ((width, 0.5), BUN[colour][0], (px, 50), bun_top(kind, colour))
        SPRITES[f"CircusBunBottom_{kind}_{colour}"] = ((width, 0.44), BUN[colour][0], (px, 44), bun_bottom(kind, colour))
for word in INGREDIENTS + ["burger"]:
    SPRITES[f"CircusFilling_{word}"] = ((1.6, 0.34), "#8BC34A", (160, 34), ingredient(word))
SPRITES["CircusFilling_hotdog"] = ((2.0, 0.32), "#E57373", (200, 32), ingredient("hotdog"))
for word, colour in SAUCE.items():
    SPRITES[f"CircusSauce_{word}"] = ((1.6, 0.24), colour, (162, 24), sauce_streak(colour))


def write_sprites():
    library = {}
    for name, (size, colour, (w, h), body) in SPRITES.items():
        path = f"svg/{name}.svg"
        with open(os.path.join("assets", "sprites", path), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
        library[name] = {"size": list(size), "color": colour, "picture": path}
    write(os.path.join("assets", "sprites", "CircusSorter.json"), {"sprites": library})

# ------------------------------------------------------------------------------------------------ scene


def food_picture(name, pos, scale, order, extra=(), components=None, active=True, layer=None):
    """A food picture: "ingridients" (one part per word), "buns" ("burger" and "hotdog" groups with a
    part per colour), "sauce" (one part per sauce). The parts of one order are shown by the game."""
    def part(part_name, sprite_name, y, z_order, shown=True):
        return node(part_name, pos=(0, y), active=shown, components=[sprite(sprite_name, order + z_order, layer)])
    fillings = [part(w, f"CircusFilling_{w}", 0.42 + 0.1 * k, 3 + k) for k, w in enumerate(INGREDIENTS)]
    fillings += [part("burger", "CircusFilling_burger", 0.32, 2), part("hotdog", "CircusFilling_hotdog", 0.32, 2)]
    buns = [node(kind, children=[
        node(f"bun_{colour}", active=False, children=[
            node("bottom", pos=(0, 0.1), components=[sprite(f"CircusBunBottom_{kind}_{colour}", order + 1, layer)]),
            node("top", pos=(0, 1.1), components=[sprite(f"CircusBunTop_{kind}_{colour}", order + 10, layer)])])
        for colour in BUN]) for kind in ("burger", "hotdog")]
    sauces = [part(w, f"CircusSauce_{w}", 0.28, 9, shown=False) for w in SAUCE]
    return node(name, pos=pos, scale=scale, active=active, components=components,
                children=[node("ingridients", children=fillings), node("buns", children=buns),
                          node("sauce", children=sauces)] + list(extra))


def character(i, name):
    # The root keeps unit scale (it takes the points' scale when it walks); the body is drawn smaller.
    return node(name, pos=(-30 - 3 * i, -0.9),
                components=[animator("CircusSorterCustomer"), box((1.8, 2.8), (0, 0.1), enabled=True)],
                children=[node("Telo", scale=0.7, components=[sprite(f"CircusCustomer{i + 1}", 1, "Characters")],
                               children=[node("Ruka_2", pos=(1.1, -0.5), children=[node("stuff_ctrlr")])])])


def ref(path):
    return {"path": path}


def scene():
    camera = node("Main Camera", pos=(0, 0, -10), components=[
        {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": "#4FC3F7FF", "clearFlags": "SolidColor"}},
        {"type": "AudioListener"}])
    camera["tag"] = "MainCamera"
    square = node("CircusSquare", children=[
        node("Sky", components=[sprite("CircusSky", 0, "Background")]),
        node("Ropes", pos=(0, 3.9), components=[sprite("CircusSorterRopes", 1, "Background"), box((9, 1), enabled=True),
                                               animator("CircusSorterDecor")]),
        node("BushL", pos=(-7.6, -1.2), components=[sprite("CircusSorterBush", 2, "Background"), box((1.2, 1), enabled=True),
                                                   animator("CircusSorterDecor")]),
        node("BushR", pos=(7.6, -1.2), components=[sprite("CircusSorterBush", 2, "Background"), box((1.2, 1), enabled=True),
                                                  animator("CircusSorterDecor")]),
    ])
    stand = node("Stand", children=[
        node("Awning", pos=(0, 2.2), components=[sprite("CircusAwning", 6)]),
        node("Counter", pos=(0, -3.1), components=[sprite("CircusCounter", 5)]),
    ])
    points = node("Points", children=[node("StartPoint", pos=(-12, -0.9)), node("EndPoint", pos=(-3.2, -0.9))])
    ready = food_picture("Food", (2.0, -1.7), 1, 0, active=False, components=[box((2.2, 1.6), (0, 0.6), enabled=True)],
                         extra=[node("Package", pos=(0, -4.2), components=[sprite("CircusSorterPackage", 250)]),
                                node("package_target", pos=(0, 0.3))])
    # The bubble is part of the ordered picture, so it fades in and out with the order.
    cloud = node("OrderCloud", pos=(1.4, 2.6), components=[animator("CircusCloud")], children=[
        food_picture("FoodOrdered", (0.1, -0.45), 0.6, 1, layer="Closest", extra=[
            node("bubble", pos=(-0.15, 0.75), scale=1 / 0.6,
                 components=[sprite("CircusCloud", 0, "Closest", color="#FFFFFF00")])])])
    controller = {"type": "CircusSorterController", "fields": {
        "_startPoint": ref("Points/StartPoint"), "_endPoint": ref("Points/EndPoint"),
        "_charactersParent": ref("Characters"),
        "_bushLCollider": ref("CircusSquare/BushL"), "_bushRCollider": ref("CircusSquare/BushR"),
        "_ropesCollider": ref("CircusSquare/Ropes"), "_cloudsAnimator": ref("OrderCloud"),
        "_foodOrdered": ref("OrderCloud/FoodOrdered"), "_foodReady": ref("Food"),
        "_finalPackageOffsetDummy": ref("Food/package_target")}}
    return {"objects": [camera, {"template": "BackButton"}, square, stand, points, cloud, ready,
                        node("Characters", children=[character(i, n) for i, n in enumerate(CHARACTERS)]),
                        node("SceneController", components=[controller])]}


def anim(clips, states, default, parameters=(), transitions=()):
    return {"clips": clips, "parameters": list(parameters), "states": states, "defaultState": default,
            "transitions": list(transitions)}


def clip(name, length, loop=False):
    return {"name": name, "length": length, "loop": loop}


ANIMATIONS = {
    "CircusSorterCustomer": anim([clip("idle", 1.0, True), clip("walking", 1.0, True), clip("joy_2_foot", 1.0),
                                  clip("holding", 1.0, True)],
                                 ["idle", "walking", "joy_2_foot", "holding"], "idle",
                                 [{"name": "happy", "type": "trigger"}, {"name": "isWalking", "type": "bool"},
                                  {"name": "takenFood", "type": "bool"}],
                                 [{"to": "walking", "conditions": [{"parameter": "isWalking", "mode": "if"}]},
                                  {"to": "joy_2_foot", "conditions": [{"parameter": "happy"}]},
                                  {"to": "idle", "conditions": [{"parameter": "isWalking", "mode": "ifNot"}]}]),
    "CircusSorterDecor": anim([clip("idle", 1.0, True), clip("touched", 0.5)], ["idle", "touched"], "idle"),
}


if __name__ == "__main__":
    write_sprites()
    write(os.path.join("assets", "scenes", "CircusSorter.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
