#!/usr/bin/env python3
"""Writes the circus feeding scene (assets/scenes/CircusFeeding.json), its sprites
(assets/sprites/CircusFeeding.json and SVG pictures) and its animation controllers.

The stand is regular (three popcorn colours, three sugar colours, eight passers-by with the same
parts), so it is generated. Run from the repository root after a change; the output is committed.
"""
import json
import os

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'
POPCORN = {"green": "#66BB6A", "pink": "#F06292", "blue": "#42A5F5"}
SUGAR = {"pink": "#F774C3", "blue": "#75CDF7", "yellow": "#F7E93C"}
INK = "#3E2723"

# ---------------------------------------------------------------------------------------------- sprites


def animal(fur, inner, ears, shirt):
    return (f'<rect x="30" y="92" width="50" height="62" rx="16" fill="{shirt}" stroke="{INK}" stroke-width="2"/>'
            f'<rect x="36" y="150" width="14" height="20" rx="5" fill="{INK}"/>'
            f'<rect x="60" y="150" width="14" height="20" rx="5" fill="{INK}"/>'
            f'<rect x="16" y="98" width="14" height="40" rx="7" fill="{shirt}" stroke="{INK}" stroke-width="2"/>'
            f'<rect x="80" y="98" width="14" height="40" rx="7" fill="{shirt}" stroke="{INK}" stroke-width="2"/>'
            + ears +
            f'<ellipse cx="55" cy="56" rx="34" ry="32" fill="{fur}" stroke="{INK}" stroke-width="2"/>'
            f'<ellipse cx="55" cy="68" rx="17" ry="12" fill="{inner}"/>'
            '<circle cx="42" cy="50" r="5" fill="#212121"/><circle cx="68" cy="50" r="5" fill="#212121"/>'
            '<circle cx="43.5" cy="48.5" r="1.6" fill="#FFFFFF"/><circle cx="69.5" cy="48.5" r="1.6" fill="#FFFFFF"/>'
            '<ellipse cx="55" cy="62" rx="5" ry="3.5" fill="#4E342E"/>'
            '<path d="M47 72 Q55 79 63 72" stroke="#4E342E" stroke-width="2.5" fill="none"/>')


EARS = {
    "bear": ('<circle cx="26" cy="30" r="12" fill="{f}" stroke="#3E2723" stroke-width="2"/>'
             '<circle cx="84" cy="30" r="12" fill="{f}" stroke="#3E2723" stroke-width="2"/>'),
    "cat": ('<path d="M26 40 L30 10 L50 28 Z" fill="{f}" stroke="#3E2723" stroke-width="2"/>'
            '<path d="M84 40 L80 10 L60 28 Z" fill="{f}" stroke="#3E2723" stroke-width="2"/>'),
    "rabbit": ('<ellipse cx="42" cy="16" rx="8" ry="22" fill="{f}" stroke="#3E2723" stroke-width="2"/>'
               '<ellipse cx="68" cy="16" rx="8" ry="22" fill="{f}" stroke="#3E2723" stroke-width="2"/>'),
    "dog": ('<ellipse cx="22" cy="52" rx="10" ry="22" fill="{f}" stroke="#3E2723" stroke-width="2"/>'
            '<ellipse cx="88" cy="52" rx="10" ry="22" fill="{f}" stroke="#3E2723" stroke-width="2"/>'),
}
CUSTOMERS = [("bear", "#A1887F", "#D7CCC8", "#EF5350"), ("cat", "#FFB74D", "#FFF3E0", "#5C6BC0"),
             ("rabbit", "#ECEFF1", "#FFFFFF", "#26A69A"), ("dog", "#BCAAA4", "#EFEBE9", "#FFCA28"),
             ("bear", "#8D6E63", "#BCAAA4", "#AB47BC"), ("cat", "#9E9E9E", "#EEEEEE", "#FF7043"),
             ("rabbit", "#F8BBD0", "#FFFFFF", "#42A5F5"), ("dog", "#FFE0B2", "#FFF8E1", "#66BB6A")]


def package(colour):
    stripes = "".join(f'<rect x="{12 + 16 * i}" y="30" width="8" height="86" fill="#FFFFFF"/>' for i in range(5))
    return (f'<path d="M8 26 L92 26 L82 126 L18 126 Z" fill="{colour}" stroke="{INK}" stroke-width="3"/>' + stripes +
            f'<path d="M8 26 L92 26 L82 126 L18 126 Z" fill="none" stroke="{INK}" stroke-width="3"/>'
            '<circle cx="50" cy="76" r="16" fill="#FFF8E1" stroke="#3E2723" stroke-width="2"/>'
            '<text x="50" y="83" font-size="18" text-anchor="middle" fill="#3E2723">P</text>')


def heap(colour):
    return "".join(f'<circle cx="{x}" cy="{y}" r="11" fill="#FFF8E1" stroke="{colour}" stroke-width="3"/>'
                   for x, y in [(20, 40), (38, 30), (56, 34), (74, 40), (30, 48), (50, 46), (68, 50), (46, 22)])


def sugar_bag(colour):
    return (f'<path d="M14 30 Q10 120 22 124 L78 124 Q90 120 86 30 Z" fill="#FFFDE7" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="16" y="14" width="68" height="18" rx="4" fill="{colour}" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="50" cy="78" r="20" fill="{colour}" stroke="{INK}" stroke-width="2"/>')


def puff(colour):
    # Drawn twice as wide as tall: the game grows it to half its width on the stick.
    return (f'<ellipse cx="100" cy="50" rx="96" ry="46" fill="{colour}" stroke="#FFFFFF" stroke-width="4"/>'
            f'<ellipse cx="70" cy="36" rx="30" ry="14" fill="#FFFFFF" opacity="0.45"/>')


SPRITES = {
    "CircusSky": ((17.8, 10), "#4FC3F7", (178, 100),
                  '<rect width="178" height="100" fill="#4FC3F7"/>'
                  '<rect y="58" width="178" height="42" fill="#C5E1A5"/>'
                  '<path d="M60 58 L89 12 L118 58 Z" fill="#E53935" stroke="#B71C1C" stroke-width="1.5"/>'
                  '<path d="M74 58 L89 12 L104 58 Z" fill="#FFFFFF"/>'
                  '<path d="M84 58 L89 12 L94 58 Z" fill="#E53935"/>'
                  '<path d="M89 12 L89 4 L97 7 L89 10" fill="#FFCA28"/>'),
    "CircusBigWheel": ((4.4, 4.4), "#8D6E63", (100, 100),
                       '<circle cx="50" cy="50" r="46" fill="none" stroke="#6D4C41" stroke-width="5"/>'
                       + "".join(f'<line x1="50" y1="50" x2="{50 + 46 * c}" y2="{50 + 46 * s}" stroke="#8D6E63" '
                                 'stroke-width="3"/>'
                                 for c, s in [(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87),
                                              (0.5, -0.87)])
                       + '<circle cx="50" cy="50" r="8" fill="#FFCA28" stroke="#6D4C41" stroke-width="2"/>'),
    "CircusWheelStand": ((3.0, 3.0), "#6D4C41", (60, 60),
                         '<path d="M30 4 L6 58 L14 58 L30 20 L46 58 L54 58 Z" fill="#6D4C41"/>'),
    "CircusCabin": ((0.9, 0.8), "#FF7043", (45, 40),
                    '<line x1="22" y1="0" x2="22" y2="10" stroke="#6D4C41" stroke-width="3"/>'
                    '<path d="M4 10 L40 10 L36 36 L8 36 Z" fill="#FF7043" stroke="#BF360C" stroke-width="2"/>'
                    '<rect x="12" y="15" width="20" height="10" fill="#E3F2FD"/>'),
    "CircusClown": ((2.6, 3.6), "#FFFFFF", (104, 144),
                    '<path d="M52 4 L30 46 L74 46 Z" fill="#AB47BC" stroke="#4A148C" stroke-width="2"/>'
                    '<circle cx="52" cy="4" r="6" fill="#FFCA28"/>'
                    '<circle cx="24" cy="62" r="14" fill="#FF7043"/><circle cx="80" cy="62" r="14" fill="#FF7043"/>'
                    '<ellipse cx="52" cy="68" rx="28" ry="26" fill="#FFF3E0" stroke="#3E2723" stroke-width="2"/>'
                    '<circle cx="42" cy="60" r="4" fill="#212121"/><circle cx="62" cy="60" r="4" fill="#212121"/>'
                    '<circle cx="52" cy="70" r="7" fill="#E53935"/>'
                    '<path d="M14 140 L26 96 L78 96 L90 140 Z" fill="#FFCA28" stroke="#3E2723" stroke-width="2"/>'
                    '<circle cx="40" cy="112" r="5" fill="#E53935"/><circle cx="64" cy="124" r="5" fill="#42A5F5"/>'),
    # White so that the colour it is tinted with is the colour a child sees.
    "CircusClownThroat": ((0.7, 0.45), "#FFFFFF", (70, 45),
                          '<ellipse cx="35" cy="22" rx="32" ry="19" fill="#FFFFFF" stroke="#3E2723" stroke-width="3"/>'
                          '<ellipse cx="35" cy="26" rx="18" ry="8" fill="#EEEEEE"/>'),
    "CircusCounter": ((17.8, 3.8), "#8D6E63", (178, 38),
                      '<rect width="178" height="38" fill="#A1887F"/>'
                      '<rect width="178" height="5" fill="#6D4C41"/>'
                      + "".join(f'<rect x="{i * 22}" y="5" width="11" height="33" fill="#BCAAA4"/>' for i in range(9))),
    "CircusAwning": ((17.8, 1.0), "#E53935", (178, 10),
                     "".join(f'<path d="M{i * 17.8} 0 L{(i + 1) * 17.8} 0 L{(i + 1) * 17.8} 6 Q{(i + 0.5) * 17.8} 12 '
                             f'{i * 17.8} 6 Z" fill="{"#E53935" if i % 2 == 0 else "#FFFFFF"}"/>' for i in range(10))),
    "CircusPopcornMachine": ((4.4, 2.2), "#E53935", (132, 66),
                             '<rect x="2" y="2" width="128" height="62" rx="6" fill="#E53935" stroke="#B71C1C" '
                             'stroke-width="3"/>'
                             '<rect x="10" y="10" width="112" height="40" fill="#FFF8E1" opacity="0.85"/>'
                             + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#FFFDE7" stroke="#FFB300"/>'
                                       for x, y in [(24, 40), (40, 44), (66, 42), (90, 44), (108, 40), (54, 46)])
                             + '<text x="66" y="60" font-size="10" text-anchor="middle" fill="#FFFFFF">POPCORN</text>'),
    "CircusCottonCandyMaker": ((2.6, 1.5), "#B0BEC5", (104, 60),
                               '<ellipse cx="52" cy="16" rx="48" ry="12" fill="#ECEFF1" stroke="#546E7A" '
                               'stroke-width="3"/>'
                               '<path d="M6 16 Q52 80 98 16" fill="#CFD8DC" stroke="#546E7A" stroke-width="3"/>'
                               '<rect x="40" y="44" width="24" height="14" fill="#F06292" stroke="#880E4F"/>'),
    "CircusCandyStick": ((0.15, 1.2), "#FFF8E1", (6, 48),
                         '<rect x="1" y="0" width="4" height="48" rx="2" fill="#FFF8E1" stroke="#8D6E63"/>'),
    "CircusSugarThread": ((0.5, 0.5), "#FFFFFF", (20, 20),
                          '<path d="M2 10 Q6 2 10 10 T18 10" stroke="#FFFFFF" stroke-width="2" fill="none"/>'),
    "CircusCandyDummy": ((1.4, 1.4), "#FFFFFF", (60, 60),
                         '<circle cx="30" cy="30" r="27" fill="#FFFFFF" stroke="#B0BEC5" stroke-width="3" '
                         'stroke-dasharray="6 4"/>'),
    "CircusSugarStream": ((0.35, 0.5), "#FFFFFF", (14, 20),
                          '<path d="M3 0 L11 0 L9 20 L5 20 Z" fill="#FFFFFF"/>'),
    "CircusLid": ((1.2, 0.35), "#B71C1C", (48, 14),
                  '<rect x="1" y="1" width="46" height="12" rx="4" fill="#C62828" stroke="#7F0000" stroke-width="2"/>'),
    "CircusTray": ((3.4, 1.4), "#FFCA28", (136, 56),
                   '<ellipse cx="68" cy="34" rx="64" ry="20" fill="#FFCA28" stroke="#F57F17" stroke-width="4"/>'
                   '<ellipse cx="68" cy="30" rx="52" ry="13" fill="#FFE082"/>'),
    "CircusCloud": ((4.0, 2.6), "#FFFFFF", (120, 78),
                    '<path d="M24 60 Q2 58 8 40 Q6 18 30 20 Q40 2 62 10 Q84 0 94 20 Q118 22 112 44 Q118 64 92 62 '
                    'Q70 74 50 64 Q36 72 24 60 Z" fill="#FFFFFF" stroke="#90A4AE" stroke-width="3"/>'
                    '<circle cx="22" cy="72" r="5" fill="#FFFFFF" stroke="#90A4AE" stroke-width="2"/>'),
    "CircusHeart": ((0.45, 0.4), "#E91E63", (24, 22),
                    '<path d="M12 21 L2 10 Q0 2 7 2 Q11 2 12 6 Q13 2 17 2 Q24 2 22 10 Z" fill="#E91E63"/>'),
    "CircusPatienceFrame": ((2.6, 0.45), "#37474F", (78, 14), '<rect width="78" height="14" rx="6" fill="#37474F"/>'),
    "CircusPatienceLine": ((2.4, 0.3), "#66BB6A", (72, 9), '<rect width="72" height="9" rx="4" fill="#66BB6A"/>'),
}
for i, (kind, fur, inner, shirt) in enumerate(CUSTOMERS):
    SPRITES[f"CircusCustomer{i + 1}"] = ((2.6, 4.0), shirt, (110, 172), animal(fur, inner, EARS[kind].format(f=fur), shirt))
for word, colour in POPCORN.items():
    SPRITES[f"CircusPopcornPackage_{word}"] = ((1.0, 1.3), colour, (100, 130), package(colour))
    SPRITES[f"CircusPopcornHeap_{word}"] = ((0.95, 0.6), colour, (94, 60), heap(colour))
for word, colour in SUGAR.items():
    SPRITES[f"CircusSugarBag_{word}"] = ((0.9, 1.2), colour, (100, 130), sugar_bag(colour))
    SPRITES[f"CircusCottonCandy_{word}"] = ((2.4, 1.2), colour, (200, 100), puff(colour))


def write_sprites():
    library = {}
    for name, (size, colour, (w, h), body) in SPRITES.items():
        path = f"svg/{name}.svg"
        with open(os.path.join("assets", "sprites", path), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
        library[name] = {"size": list(size), "color": colour, "picture": path}
    with open(os.path.join("assets", "sprites", "CircusFeeding.json"), "w", encoding="utf-8") as f:
        json.dump({"sprites": library}, f, indent=1)
        f.write("\n")

# ------------------------------------------------------------------------------------------------ scene


def node(name, pos=None, scale=None, components=None, children=None, active=True):
    n = {"name": name}
    if pos is not None:
        n["position"] = list(pos) + [0] * (3 - len(pos))
    if scale is not None:
        n["scale"] = scale if isinstance(scale, list) else [scale, scale, scale]
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def sprite(name, order=0, layer=None, color=None):
    fields = {"sprite": name, "sortingOrder": order}
    if layer:
        fields["sortingLayer"] = layer
    if color:
        fields["color"] = color
    return {"type": "SpriteRenderer", "fields": fields}


def box(size, offset=(0, 0), enabled=True):
    b = {"type": "BoxCollider2D", "fields": {"size": list(size), "offset": list(offset)}}
    if not enabled:
        b["enabled"] = False
    return b


def circle(radius):
    return {"type": "CircleCollider2D", "fields": {"radius": radius}}


def animator(controller):
    return {"type": "Animator", "fields": {"controller": "animations/" + controller}}


def particles(colour, size=0.12):
    return {"type": "ParticleSystem", "fields": {"duration": 1.0, "looping": True, "playOnAwake": False,
                                                 "startSize": size, "startColor": colour}}


def ref(path):
    return {"path": path}


def customer(i):
    # The body sprites sit below the root so that the order controller moves them by whole bands. The
    # root's collider is on only while the character stands at the bar (the game switches it).
    return node(f"Customer{i + 1}", pos=(-30 - 2 * i, 0.9), scale=0.4,
                components=[animator("CircusCustomer"),
                            {"type": "SpriteOrderAndLayerController",
                             "fields": {"_minSpriteOrder": 0, "_maxSpriteOrder": 2, "_layer": 0, "_editorLayer": 2}},
                            box((2.6, 4.0), enabled=False)],
                children=[node("Telo", components=[sprite(f"CircusCustomer{i + 1}", 1, "Characters")],
                               children=[node("Ruka_2", pos=(1.0, -0.4),
                                              children=[node("stuff_ctrlr")])])])


def popcorn_template(word, x):
    return node(f"PopcornPackage_{word}", pos=(x, -3.9), active=False,
                components=[sprite(f"CircusPopcornPackage_{word}", 6), circle(0.62), animator("CircusPackage")],
                children=[node("PopCorn_Parts", pos=(0, -0.3), components=[sprite(f"CircusPopcornHeap_{word}", 5)]),
                          node("corn_drop", pos=(0, 1.1), components=[particles("#FFF8E1FF", 0.14)]),
                          node("love_small", pos=(0.45, 0.85), active=False, components=[sprite("CircusHeart", 8)])])


def sugar_package(word, x):
    return node(f"SugarPackage_{word}", pos=(x, -3.9),
                components=[sprite(f"CircusSugarBag_{word}", 6), circle(0.58)],
                children=[node("sugar_drop", pos=(0, 0.8), components=[sprite("CircusSugarStream", 7),
                                                                         animator("CircusSugar")]),
                          node("sugar_particles", pos=(0, 0.9), components=[particles(SUGAR[word] + "FF")])])


def candy_template():
    parts = [node(f"thread_{k}", pos=(0.7 * c, 0.55 + 0.5 * s), components=[sprite("CircusSugarThread", 9)])
             for k, (c, s) in enumerate([(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)])]
    return node("CottonCandy", pos=(4.7, -1.6), active=False,
                children=[node("stick", pos=(0, -0.3), components=[sprite("CircusCandyStick", 7)]),
                          node("SugarParts", active=False, children=parts)] +
                         [node(f"cotton_{w}", pos=(0, 0.55), scale=[0.5, 1, 1],
                               components=[sprite(f"CircusCottonCandy_{w}", 8)]) for w in SUGAR])


def scene():
    stand = node("Stand", children=[
        node("Counter", pos=(0, -3.1), components=[sprite("CircusCounter", 0)]),
        node("PopcornMachine", pos=(-4.6, -2.2), components=[sprite("CircusPopcornMachine", 2)],
             children=[node("lid_closed", pos=(0, 1.2)), node("lid_open", pos=(0, 1.8))] +
                      [node(f"Lid_{w}", pos=(x, 1.2), components=[sprite("CircusLid", 3)])
                       for w, x in [("green", -1.3), ("pink", 0), ("blue", 1.3)]]),
        node("Popcorn", children=[popcorn_template(w, x) for w, x in [("green", -5.8), ("pink", -4.6), ("blue", -3.4)]]),
        node("PopcornPlaces", children=[node(f"PopcornPlace_{w}", pos=(x, -3.9))
                                        for w, x in [("green", -5.8), ("pink", -4.6), ("blue", -3.4)]]),
        node("PackageStart", pos=(-4.6, -6.6)),
        node("CottonCandyMaker", pos=(4.7, -2.0), components=[sprite("CircusCottonCandyMaker", 2), box((2.6, 1.5))]),
        node("SugarEnd", pos=(4.7, -0.9)),
        node("WandStart", pos=(4.7, -1.6)),
        node("CandyDummy", pos=(4.7, -1.05), components=[sprite("CircusCandyDummy", 6, color="#FFFFFF00")]),
        node("Candies", children=[candy_template()]),
        node("SugarPink", children=[sugar_package("pink", 3.6)]),
        node("SugarBlue", children=[sugar_package("blue", 4.7)]),
        node("SugarYellow", children=[sugar_package("yellow", 5.8)]),
        node("Trays", children=[node("Tray", pos=(0, -2.55), scale=0.814, active=False,
                                     components=[sprite("CircusTray", 4), box((3.4, 1.4))],
                                     children=[node("corn", pos=(-0.75, 0.55)), node("candy", pos=(0.85, 0.5))])]),
        node("TrayPlace", pos=(0, -2.55)),
        node("TrayStart", pos=(0, -6.8)),
        node("TableCoins", pos=(-2.3, -2.6)),
        node("BarPlace", pos=(1.5, 0.3), children=[node("exit_right", pos=(14, 0.3)), node("exit_left", pos=(-14, 0.3))]),
    ])
    cloud = node("OrderCloud", pos=(4.4, 3.1), components=[animator("CircusCloud")], children=[
        node("bubble", components=[sprite("CircusCloud", 1, "Closest")]),
        node("Food", children=[
            node("corn", pos=(-0.75, 0.05), children=[node(f"corn_{w}", components=[sprite(f"CircusPopcornPackage_{w}", 3,
                                                                                          "Closest")])
                                                     for w in POPCORN]),
            node("candy", pos=(0.85, 0.1), scale=0.75,
                 children=[node(f"candy_{w}", children=[node("stick", pos=(0, -0.5),
                                                             components=[sprite("CircusCandyStick", 2, "Closest")]),
                                                        node("puff", pos=(0, 0.2), scale=[0.5, 1, 1],
                                                             components=[sprite(f"CircusCottonCandy_{w}", 3,
                                                                                "Closest")])])
                           for w in SUGAR])])])
    patience = node("Patience", pos=(1.5, 2.35), children=[
        node("frame", components=[sprite("CircusPatienceFrame", 1, "Closest")]),
        node("PatienceBar", components=[sprite("CircusPatienceLine", 2, "Closest")])])
    square = node("CircusSquare", children=[
        node("Sky", components=[sprite("CircusSky", 0, "Background")]),
        node("WheelStand", pos=(-5.0, 1.7), scale=0.75, components=[sprite("CircusWheelStand", 1, "Background")]),
        node("BigWheel", pos=(-5.0, 2.6), scale=0.75, components=[sprite("CircusBigWheel", 2, "Background"), circle(2.1)],
             children=[node("Cabins", children=[
                 node(f"cabin_{k}", pos=(2.0 * c, 2.0 * s - 0.35), components=[sprite("CircusCabin", 3, "Background")])
                 for k, (c, s) in enumerate([(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87),
                                             (0.5, -0.87)])])]),
        node("Clown", pos=(-2.3, 2.6), scale=0.8, components=[sprite("CircusClown", 2, "Background")],
             children=[node("Throat", pos=(0, -0.2), components=[sprite("CircusClownThroat", 3, "Background"),
                                                                 circle(0.3)])]),
        node("Awning", pos=(0, -1.0), components=[sprite("CircusAwning", 1)]),
    ])
    walk = node("WayPoints", children=[node("point_left", pos=(-12, 0.9)), node("point_middle", pos=(0, 0.7)),
                                       node("point_right", pos=(12, 0.9))])
    controller = {"type": "CircusFeedingController", "fields": {
        "_customersParent": ref("Customers"), "_barCharacterPosition": ref("Stand/BarPlace"),
        "_cloudsAnimator": ref("OrderCloud"), "_foodOrdered": ref("OrderCloud/Food"),
        "_tableCoinsPosition": ref("Stand/TableCoins"), "_positionsPoolParent": ref("WayPoints"),
        "_packageSugarPinkPrefab": ref("Stand/SugarPink/SugarPackage_pink"),
        "_packageSugarBluePrefab": ref("Stand/SugarBlue/SugarPackage_blue"),
        "_packageSugarYellowPrefab": ref("Stand/SugarYellow/SugarPackage_yellow"),
        "_sugarEndPosition": ref("Stand/SugarEnd"),
        "_coverGreen": ref("Stand/PopcornMachine/Lid_green"), "_coverPink": ref("Stand/PopcornMachine/Lid_pink"),
        "_coverBlue": ref("Stand/PopcornMachine/Lid_blue"),
        "_coverStartPosition": ref("Stand/PopcornMachine/lid_closed"),
        "_coverEndPosition": ref("Stand/PopcornMachine/lid_open"),
        "_packagePopCornGreenPrefab": ref("Stand/Popcorn/PopcornPackage_green"),
        "_packagePopCornPinkPrefab": ref("Stand/Popcorn/PopcornPackage_pink"),
        "_packagePopCornBluePrefab": ref("Stand/Popcorn/PopcornPackage_blue"),
        "_packageStartPosition": ref("Stand/PackageStart"), "_packageGettingTime": 1.0,
        "_trayPrefab": ref("Stand/Trays/Tray"), "_trayOutOfScreenPosition": ref("Stand/TrayStart"),
        "_trayGettingTime": 1.0, "_cottonCandyDummy": ref("Stand/CandyDummy"),
        "_candyPrefab": ref("Stand/Candies/CottonCandy"), "_wandStartPos": ref("Stand/WandStart"),
        "_patienceBar": ref("Patience/PatienceBar"), "_wheel": ref("CircusSquare/BigWheel"),
        "_clownsThroat": ref("CircusSquare/Clown/Throat")}}
    camera = node("Main Camera", pos=(0, 0, -10), components=[
        {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": "#4FC3F7FF", "clearFlags": "SolidColor"}},
        {"type": "AudioListener"}])
    camera["tag"] = "MainCamera"
    return {"objects": [camera, {"template": "BackButton"}, square, walk, stand, cloud, patience,
                        node("Customers", children=[customer(i) for i in range(8)]),
                        node("SceneController", components=[controller])]}


def anim(clips, states, default, parameters=(), transitions=()):
    return {"clips": clips, "parameters": list(parameters), "states": states, "defaultState": default,
            "transitions": list(transitions)}


def clip(name, length, loop=False):
    return {"name": name, "length": length, "loop": loop}


def trigger_to(state, parameter, mode=None):
    condition = {"parameter": parameter}
    if mode:
        condition["mode"] = mode
    return {"to": state, "conditions": [condition]}


ANIMATIONS = {
    "CircusCustomer": anim([clip("walk_footOUT", 1.0, True), clip("walking", 1.0, True), clip("idle", 1.0, True),
                            clip("joy_2_foot", 1.0), clip("sad", 1.0)],
                           ["walk_footOUT", "walking", "idle", "joy_2_foot", "sad"], "walk_footOUT",
                           [{"name": n, "type": "trigger"} for n in ("walking", "idle", "enjoy", "disguise")],
                           [trigger_to("walking", "walking"), trigger_to("idle", "idle"),
                            trigger_to("joy_2_foot", "enjoy"), trigger_to("sad", "disguise")]),
    "CircusCloud": anim([clip("hidden", 0.5, True), clip("shown", 0.5, True)], ["hidden", "shown"], "hidden",
                        [{"name": "isActive", "type": "bool"}],
                        [trigger_to("shown", "isActive", "if"), trigger_to("hidden", "isActive", "ifNot")]),
    "CircusSugar": anim([clip("idle", 1.0, True), clip("drop", 0.6)], ["idle", "drop"], "idle"),
    "CircusPackage": anim([clip("idle", 1.0, True)], ["idle"], "idle"),
}


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write_sprites()
    write(os.path.join("assets", "scenes", "CircusFeeding.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
