#!/usr/bin/env python3
"""Writes the circus food stand and cooking scenes (assets/scenes/CircusSorter.json and CircusCooking.json), their sprites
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
# Where a closed top bun's drawing sits from its own origin: the food closes by moving the top bun to
# (0, 0) of the bottom bun (burger) or (0.5, -0.5) (hot dog), and the drawing must then lie on the bun.
TOP_DRAWN_AT = {"burger": (0, 0.55), "hotdog": (-0.5, 1.05)}
PIVOTS = {}
for kind, width in (("burger", 1.6), ("hotdog", 2.0)):
    px = int(width * 100)
    dx, dy = TOP_DRAWN_AT[kind]
    for colour in BUN:
        SPRITES[f"CircusBunTop_{kind}_{colour}"] = ((width, 0.5), BUN[colour][0], (px, 50), bun_top(kind, colour))
        PIVOTS[f"CircusBunTop_{kind}_{colour}"] = [round(0.5 - dx / width, 4), round(0.5 - dy / 0.5, 4)]
        SPRITES[f"CircusBunBottom_{kind}_{colour}"] = ((width, 0.44), BUN[colour][0], (px, 44), bun_bottom(kind, colour))
for word in INGREDIENTS + ["burger"]:
    SPRITES[f"CircusFilling_{word}"] = ((1.6, 0.34), "#8BC34A", (160, 34), ingredient(word))
SPRITES["CircusFilling_hotdog"] = ((2.0, 0.32), "#E57373", (200, 32), ingredient("hotdog"))
for word, colour in SAUCE.items():
    SPRITES[f"CircusSauce_{word}"] = ((1.6, 0.24), colour, (162, 24), sauce_streak(colour))


def kitchen():
    tiles = "".join(f'<rect x="{x}" y="{y}" width="18" height="18" fill="{"#FFF3E0" if (x // 20 + y // 20) % 2 else "#FFE0B2"}"/>'
                    for x in range(0, 192, 20) for y in range(0, 60, 20))
    return (f'<rect width="192" height="108" fill="#FFE0B2"/>{tiles}'
            '<rect y="58" width="192" height="50" fill="#A1887F"/><rect y="58" width="192" height="5" fill="#6D4C41"/>'
            '<rect x="14" y="8" width="40" height="28" rx="3" fill="#81D4FA" stroke="#6D4C41" stroke-width="2"/>'
            '<path d="M150 10 L186 10 L180 34 L156 34 Z" fill="#E53935" stroke="#B71C1C" stroke-width="2"/>')


def bottle(colour):
    return (f'<rect x="28" y="4" width="24" height="30" rx="6" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M16 40 Q16 30 40 30 Q64 30 64 40 L64 186 Q64 196 40 196 Q16 196 16 186 Z" fill="{colour}" '
            f'stroke="{INK}" stroke-width="3"/>'
            '<rect x="22" y="90" width="36" height="44" rx="6" fill="#FFFFFF" opacity="0.85"/>'
            f'<circle cx="40" cy="112" r="12" fill="{colour}" stroke="{INK}" stroke-width="2"/>')


def bowl(word):
    fill = ingredient(word).replace('cy="14"', 'cy="20"')
    return ('<g transform="translate(-10 0) scale(0.9 1)">' + fill + '</g>'
            '<path d="M4 40 L136 40 Q130 86 70 88 Q10 86 4 40 Z" fill="#90CAF9" stroke="#1565C0" stroke-width="3"/>')


def board(word):
    return ('<rect x="4" y="40" width="152" height="40" rx="8" fill="#BCAAA4" stroke="#5D4037" stroke-width="3"/>'
            '<g transform="translate(0 28)">' + ingredient(word) + '</g>')


def tick():
    return ('<circle cx="30" cy="30" r="26" fill="#66BB6A" stroke="#1B5E20" stroke-width="3"/>'
            '<path d="M16 30 L26 42 L46 18" stroke="#FFFFFF" stroke-width="6" fill="none" stroke-linecap="round"/>')


def sauce_surface(w):
    # Filling its whole rectangle: painting makes every pixel of it opaque. White, tinted by the sauce.
    waves = "".join(f'<path d="M0 {y} Q{w / 4} {y - 6} {w / 2} {y} T{w} {y}" stroke="#EEEEEE" stroke-width="3" fill="none"/>'
                    for y in (10, 20))
    return f'<rect width="{w}" height="30" fill="#FFFFFF"/>' + waves


READABLE = {"CircusSauceSurface_burger", "CircusSauceSurface_hotdog"}
SPRITES.update({
    "CircusKitchen": ((19.2, 10.8), "#FFE0B2", (192, 108), kitchen()),
    "CircusPlate": ((3.0, 0.9), "#ECEFF1", (150, 45),
                    '<ellipse cx="75" cy="22" rx="72" ry="20" fill="#FAFAFA" stroke="#90A4AE" stroke-width="3"/>'
                    '<ellipse cx="75" cy="22" rx="50" ry="12" fill="#ECEFF1"/>'),
    "CircusBottleOutline": ((1.2, 2.4), "#FFEB3B", (96, 240),
                            '<rect x="4" y="4" width="88" height="232" rx="30" fill="none" stroke="#FFEB3B" stroke-width="8"/>'),
    "CircusTick": ((0.4, 0.4), "#66BB6A", (60, 60), tick()),
    "CircusOrderCard": ((7.0, 1.3), "#FFF8E1", (370, 65),
                        '<rect x="3" y="3" width="364" height="59" rx="12" fill="#FFF8E1" stroke="#8D6E63" stroke-width="4"/>'),
    "CircusTabOutline": ((1.84, 0.56), "#FFFFFF", (184, 56),
                         '<rect x="3" y="3" width="178" height="50" rx="10" fill="none" stroke="#FFFFFF" stroke-width="6"/>'),
    "CircusSauceSurface_burger": ((1.5, 0.3), "#FFFFFF", (150, 30), sauce_surface(150)),
    "CircusSauceSurface_hotdog": ((1.9, 0.3), "#FFFFFF", (190, 30), sauce_surface(190)),
})
for word, colour in SAUCE.items():
    SPRITES[f"CircusBottle_{word}"] = ((1.0, 2.5), colour, (80, 200), bottle(colour))
for word in INGREDIENTS:
    SPRITES[f"CircusBowl_{word}"] = ((1.0, 0.66), "#90CAF9", (140, 92), bowl(word))
for word in ("burger", "hotdog"):
    SPRITES[f"CircusBoard_{word}"] = ((1.0, 0.5), "#BCAAA4", (160, 80), board(word))


def write_sprites():
    library = {}
    for name, (size, colour, (w, h), body) in SPRITES.items():
        path = f"svg/{name}.svg"
        with open(os.path.join("assets", "sprites", path), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
        library[name] = {"size": list(size), "color": colour, "picture": path}
        if name in PIVOTS:
            library[name]["pivot"] = PIVOTS[name]
        if name in READABLE:
            library[name]["readable"] = True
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
            node("top", pos=(-TOP_DRAWN_AT[kind][0], 0.75 - TOP_DRAWN_AT[kind][1]),
                 components=[sprite(f"CircusBunTop_{kind}_{colour}", order + 10, layer)])])
        for colour in BUN]) for kind in ("burger", "hotdog")]
    sauces = [part(w, f"CircusSauce_{w}", 0.28, 9, shown=False) for w in SAUCE]
    return node(name, pos=pos, scale=scale, active=active, components=components,
                children=[node("ingridients", children=fillings), node("buns", children=buns),
                          node("sauce", children=sauces)] + list(extra))


def character(i, name):
    # The root keeps unit scale (it takes the points' scale when it walks); the body is drawn smaller.
    return node(name, pos=(-30 - 3 * i, -0.9),
                # Touchable only as the customer at the counter (the stand switches it on).
                components=[animator("CircusSorterCustomer"), box((1.8, 2.8), (0, 0.1), enabled=False)],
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
        node("BushL", pos=(-5.8, -1.2), components=[sprite("CircusSorterBush", 2, "Background"), box((1.2, 1), enabled=True),
                                                   animator("CircusSorterDecor")]),
        node("BushR", pos=(5.8, -1.2), components=[sprite("CircusSorterBush", 2, "Background"), box((1.2, 1), enabled=True),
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


FOODS = ("burger", "hotdog")
PAIR_X = {("burger", "black"): -5.8, ("burger", "white"): -3.6, ("hotdog", "black"): -1.2, ("hotdog", "white"): 1.4}


def collider(enabled=True):
    # No size: the box fits its sprite when it wakes.
    return {"type": "BoxCollider2D", "enabled": enabled}


def bun_pair(kind, colour):
    name = f"{kind}_{colour}"
    slots = [node(f"slot_{k + 1}", pos=(0, 0.3 + 0.16 * k)) for k in range(3)]
    return node(f"{name}_pair", pos=(PAIR_X[(kind, colour)], -4.1), components=[box((2.2 if kind == "hotdog" else 1.8, 1.6),
                                                                                      (0, 0.3), enabled=True)],
                children=[node(f"{name}_bottom", components=[sprite(f"CircusBunBottom_{kind}_{colour}", 2), collider(False)],
                               children=slots),
                          node(f"{name}_top", pos=(0, 0.1), components=[sprite(f"CircusBunTop_{kind}_{colour}", 3),
                                                                       collider(False)])])


def card():
    cells = ([(f"{k}{c}bottom", f"CircusBunBottom_{k}_{c}", 0) for k in FOODS for c in BUN] +
             [(w, f"CircusSauce_{w}", 1) for w in SAUCE] +
             [(f"sausage{k}", f"CircusFilling_{k}", 2) for k in FOODS] +
             [(w, f"CircusFilling_{w}", 3 + i) for i, w in enumerate(INGREDIENTS)] +
             [(f"{k}{c}top", f"CircusBunTop_{k}_{c}", 8) for k in FOODS for c in BUN])
    items = [node(name, pos=(-3.2 + 0.8 * cell, 0.05), scale=0.42, active=False,
                  components=[sprite(picture, 21)],
                  children=[node("Image_Mark", pos=(0.6, -0.5), scale=2.2, active=False, components=[sprite("CircusTick", 22)])])
             for name, picture, cell in cells]
    return node("order_card", pos=(-3.5, 4.5), components=[sprite("CircusOrderCard", 20)], children=items)


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def tab():
    row = node("Item_Prefab", components=[rect(size=(180, 52)), {"type": "Image", "fields": {"color": "#FFE0B2FF"}}],
               children=[node("FoodIcon", components=[rect((-58, 0), (60, 40)), {"type": "Image", "fields": {"preserveAspect": True}}]),
                         node("Text", components=[rect((30, 0), (110, 44)),
                                                  {"type": "Text", "fields": {"text": "", "fontSize": 17, "alignment": "MiddleCenter",
                                                                              "color": "#4E342EFF"}}])])
    outline = node("Image_Outline", components=[rect(size=(186, 58)), {"type": "Image", "fields": {"sprite": "CircusTabOutline",
                                                                                                   "color": "#FFFFFFFF"}},
                                                {"type": "LayoutElement", "fields": {"ignoreLayout": True}}])
    grid = node("Grid_Food", components=[rect(size=(180, 344)),
                                         {"type": "GridLayoutGroup", "fields": {"cellSize": [180, 52], "spacing": [0, 6],
                                                                                "constraint": "FixedColumnCount",
                                                                                "constraintCount": 1}}],
                children=[row, outline])
    panel = node("RecipeTab", components=[rect((-2000, 0), (200, 360), anchor=(0, 0.5)),
                                          {"type": "Image", "fields": {"color": "#FFF8E1F0"}}], children=[grid])
    return node("TabCanvas", components=[{"type": "RectTransform"},
                                         {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 5}},
                                         {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                                             "referenceResolution": [1280, 720],
                                                                             "matchWidthOrHeight": 0.5}}],
                children=[panel])


def cooking_scene():
    camera = node("Main Camera", pos=(0, 0, -10), components=[
        {"type": "Camera", "fields": {"orthographicSize": 5.4, "backgroundColor": "#FFE0B2FF", "clearFlags": "SolidColor"}},
        {"type": "AudioListener"}])
    camera["tag"] = "MainCamera"
    places = [node(f"{k}_place", pos=(-2.1, 0.25), children=[node(f"{k}_bottom_point"), node(f"{k}_top_point", pos=(0, 1.3))])
              for k in FOODS]
    surfaces = [node(f"{k}_sauce_surface", pos=(-2.1, 0.52),
                     components=[sprite(f"CircusSauceSurface_{k}", 4), collider(False),
                                 {"type": "PaintingAlpha", "fields": {"_paintingRadius": 22, "_alfaPercentForFinish": 0.45,
                                                                      "_startImageAlfa": 0}}])
                for k in FOODS]
    bottles = [node(w, pos=(3.4 + 1.2 * i, 1.6), components=[sprite(f"CircusBottle_{w}", 4), collider()],
                    children=[node("outline", active=False, components=[sprite("CircusBottleOutline", 3)])])
               for i, w in enumerate(SAUCE)]
    sources = node("ingridients_parent", children=[
        node(f"{w}_burger_hotdog", pos=(0.0 + 1.05 * i, -1.7), components=[sprite(f"CircusBowl_{w}", 3), collider()])
        for i, w in enumerate(INGREDIENTS)])
    sausages = node("sausages", children=[
        node(f"sausage_{k}", pos=(5.25 + 1.05 * i, -1.7), components=[sprite(f"CircusBoard_{k}", 3), collider()])
        for i, k in enumerate(FOODS)])
    pieces = node("food_parts", pos=(30, 0), children=[
        node(f"piece_{w}_{k}", components=[sprite(f"CircusFilling_{k if w == 'sausage' else w}", 8, color="#FFFFFF00"),
                                          collider(False)])
        for k in FOODS for w in ["sausage"] + INGREDIENTS])
    srs = {}
    for k in FOODS:
        for c in BUN:
            key = ("Burger" if k == "burger" else "HotDog") + c.capitalize()
            srs[f"_topBun{key}SR"] = ref(f"table/{k}_{c}_pair/{k}_{c}_top")
            srs[f"_bottomBun{key}SR"] = ref(f"table/{k}_{c}_pair/{k}_{c}_bottom")
    rows = {}
    for k, field in (("burger", "burger"), ("hotdog", "hotDog")):
        for c in BUN:
            rows[f"_{field}{c.capitalize()}BottomSprite"] = f"CircusBunBottom_{k}_{c}"
            rows[f"_{field}{c.capitalize()}TopSprite"] = f"CircusBunTop_{k}_{c}"
    rows.update({"_ketchupSprite": "CircusSauce_ketchup", "_mayonnaiseSprite": "CircusSauce_mayonnaise",
                 "_mustardSprite": "CircusSauce_mustard", "_tomatoSprite": "CircusFilling_tomato",
                 "_cabbageSprite": "CircusFilling_cabbage", "_onionSprite": "CircusFilling_onion",
                 "_cheeseSprite": "CircusFilling_cheese", "_mushroomsSprite": "CircusFilling_cucumber",
                 "_hotdogSausageSprite": "CircusFilling_hotdog", "_burgerSausageSprite": "CircusFilling_burger"})
    controller = {"type": "CicrusSorterCookingController", "fields": {
        "_gridIngridients": ref("order_card"), "_plate": ref("plate"),
        "_hotDogBunTopTablePoint": ref("hotdog_place/hotdog_top_point"),
        "_hotDogBunBottomTablePoint": ref("hotdog_place/hotdog_bottom_point"),
        "_burgerBunTopTablePoint": ref("burger_place/burger_top_point"),
        "_burgerBunBottomTablePoint": ref("burger_place/burger_bottom_point"),
        **srs,
        "_mustardCollider": ref("bottles/mustard"), "_mayonnaiseCollider": ref("bottles/mayonnaise"),
        "_ketchupCollider": ref("bottles/ketchup"),
        "_hotDogSauceDrawSprite": ref("hotdog_sauce_surface"), "_burgerSauceDrawSprite": ref("burger_sauce_surface"),
        "_tabTransform": ref("TabCanvas/RecipeTab"), **rows,
        "_foodPartsParent": ref("food_parts"), "_ingridientsParent": ref("ingridients_parent"),
        "_sausages": ref("sausages")}}
    return {"objects": [camera, {"template": "BackButton"},
                        node("kitchen", components=[sprite("CircusKitchen", 0, "Background")]),
                        node("plate", pos=(-2.1, 0.1), components=[sprite("CircusPlate", 1), box((3.0, 1.4), enabled=True)]),
                        *places, *surfaces, node("bottles", children=bottles), sources, sausages, pieces,
                        node("table", children=[bun_pair(k, c) for k in FOODS for c in BUN]), card(), tab(),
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
    write(os.path.join("assets", "scenes", "CircusCooking.json"), cooking_scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
