#!/usr/bin/env python3
"""Writes the fair cake game's two scenes: the stall (assets/scenes/FairSorter.json) and the cake kitchen
(assets/scenes/FairCooking.json), their sprites (assets/sprites/FairSorter.json with SVG pictures of our own)
and their animation controllers.

Run from the repository root after a change; the output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "feeding", "content"))
# The cafe's scene helpers: the same node, sprite, box, animator and file writer for every scene.
import make_cafe_feeding as cafe  # noqa: E402  the cafe's scene helpers
from make_cafe_feeding import animator, box, node, sprite, write  # noqa: E402

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'

FRUITS = ["raspberry", "blueberry", "cherry", "strawberry", "kiwi", "pineapple"]
PRINTS = [f"print_{i}" for i in range(1, 6)]
LAYER_STEP = 0.45  # a sponge's height: the next layer stands this far above
CUSTOMERS = [("char_dog_dad", "Dog"), ("char_cat_mom", "Cat"), ("char_rabbit", "Rabbit")]


def fruit_svg(kind):
    if kind == "raspberry":
        dots = "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="#C2185B" stroke="#880E4F" stroke-width="1.5"/>'
                       for x, y in [(14, 16), (26, 16), (20, 26), (10, 28), (30, 28), (20, 36)])
        return dots + '<path d="M14 8 L20 12 L26 8" stroke="#2E7D32" stroke-width="3" fill="none"/>'
    if kind == "blueberry":
        return ('<circle cx="14" cy="24" r="10" fill="#3949AB" stroke="#1A237E" stroke-width="2"/>'
                '<circle cx="28" cy="22" r="10" fill="#303F9F" stroke="#1A237E" stroke-width="2"/>'
                '<circle cx="21" cy="12" r="6" fill="#5C6BC0"/>')
    if kind == "cherry":
        return ('<path d="M14 28 Q18 6 30 4 M28 28 Q26 12 30 4" stroke="#5D4037" stroke-width="2.5" fill="none"/>'
                '<circle cx="13" cy="30" r="8" fill="#D32F2F" stroke="#8E0000" stroke-width="1.5"/>'
                '<circle cx="28" cy="30" r="8" fill="#E53935" stroke="#8E0000" stroke-width="1.5"/>')
    if kind == "strawberry":
        return ('<path d="M6 14 Q20 4 34 14 Q32 30 20 38 Q8 30 6 14 Z" fill="#E53935" stroke="#B71C1C" stroke-width="2"/>'
                '<path d="M10 12 L20 4 L30 12 L20 10 Z" fill="#43A047"/>'
                + "".join(f'<circle cx="{x}" cy="{y}" r="1.6" fill="#FFF59D"/>'
                          for x, y in [(14, 18), (24, 18), (19, 25), (13, 28), (26, 27), (20, 32)]))
    if kind == "kiwi":
        return ('<circle cx="20" cy="20" r="17" fill="#8D6E63"/><circle cx="20" cy="20" r="14" fill="#9CCC65"/>'
                '<circle cx="20" cy="20" r="5" fill="#F1F8E9"/>'
                + "".join(f'<circle cx="{20 + 9 * c}" cy="{20 + 9 * s}" r="1.6" fill="#212121"/>'
                          for c, s in [(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1), (0.7, -0.7)]))
    return ('<path d="M20 2 L14 12 L20 9 L26 12 Z" fill="#2E7D32"/>'  # pineapple
            '<ellipse cx="20" cy="25" rx="12" ry="14" fill="#FBC02D" stroke="#F57F17" stroke-width="2"/>'
            '<path d="M11 18 L29 34 M29 18 L11 34 M14 13 L29 28 M26 13 L11 28" stroke="#F57F17" stroke-width="1.5"/>')


def print_svg(i):
    # Each print fills its rectangle (painting makes the whole rectangle opaque), icing with a motif.
    bg = ["#FFF3E0", "#E3F2FD", "#FCE4EC", "#F1F8E9", "#FFFDE7"][i]
    motif = [
        '<path d="M80 6 L88 24 L108 24 L92 36 L98 54 L80 43 L62 54 L68 36 L52 24 L72 24 Z" fill="#FFB300" stroke="#E65100" stroke-width="2"/>',
        '<path d="M80 54 C40 30 56 4 80 20 C104 4 120 30 80 54 Z" fill="#E53935" stroke="#B71C1C" stroke-width="2"/>',
        "".join(f'<circle cx="{80 + 13 * c}" cy="{30 + 13 * s}" r="9" fill="#EC407A"/>'
                for c, s in [(1, 0), (0.31, 0.95), (-0.81, 0.59), (-0.81, -0.59), (0.31, -0.95)])
        + '<circle cx="80" cy="30" r="8" fill="#FFEB3B"/>',
        '<circle cx="80" cy="30" r="15" fill="#FDD835" stroke="#F9A825" stroke-width="2"/>'
        + "".join(f'<path d="M{80 + 19 * c} {30 + 19 * s} L{80 + 26 * c} {30 + 26 * s}" stroke="#F9A825" stroke-width="4"/>'
                  for c, s in [(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1), (0.7, -0.7)]),
        '<circle cx="80" cy="30" r="22" fill="#FFCA28" stroke="#F57F17" stroke-width="2"/>'
        '<circle cx="72" cy="24" r="3" fill="#3E2723"/><circle cx="88" cy="24" r="3" fill="#3E2723"/>'
        '<path d="M68 36 Q80 46 92 36" stroke="#3E2723" stroke-width="3" fill="none"/>',
    ][i]
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#FFFFFF"/>' for x, y in [(14, 12), (146, 12), (20, 48), (140, 48)])
    return f'<rect x="0" y="0" width="160" height="60" fill="{bg}"/>' + dots + motif


def sponge_svg(base, dark):
    return (f'<rect x="2" y="2" width="156" height="41" rx="8" fill="{base}" stroke="{dark}" stroke-width="3"/>'
            f'<path d="M6 22 Q40 14 80 22 T154 22" stroke="{dark}" stroke-width="3" fill="none" opacity="0.6"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="2.5" fill="{dark}" opacity="0.5"/>'
                      for x, y in [(24, 32), (56, 12), (92, 34), (124, 14), (142, 32)]))


# A cream band fills its rectangle (the kitchen paints it pixel by pixel); it is white, tinted per cream.
CREAM = ('<rect x="0" y="0" width="160" height="24" fill="#FFFFFF"/>'
         '<path d="M0 10 Q20 2 40 10 T80 10 T120 10 T160 10" stroke="#E0E0E0" stroke-width="3" fill="none"/>'
         '<path d="M0 19 Q20 13 40 19 T80 19 T120 19 T160 19" stroke="#EEEEEE" stroke-width="2" fill="none"/>')
CREAM_OUTLINE = ('<rect x="3" y="3" width="164" height="64" rx="10" fill="none" stroke="#FF7043" stroke-width="6" '
                 'stroke-dasharray="14 8"/>')


def animal(kind):
    face = {"Dog": "#BCAAA4", "Cat": "#FFCC80", "Rabbit": "#ECEFF1"}[kind]
    dark = {"Dog": "#6D4C41", "Cat": "#E65100", "Rabbit": "#90A4AE"}[kind]
    shirt = {"Dog": "#42A5F5", "Cat": "#EC407A", "Rabbit": "#66BB6A"}[kind]
    if kind == "Dog":
        ears = (f'<ellipse cx="46" cy="52" rx="14" ry="26" fill="{dark}"/>'
                f'<ellipse cx="114" cy="52" rx="14" ry="26" fill="{dark}"/>')
    elif kind == "Cat":
        ears = (f'<path d="M48 46 L56 12 L74 36 Z" fill="{face}" stroke="{dark}" stroke-width="3"/>'
                f'<path d="M112 46 L104 12 L86 36 Z" fill="{face}" stroke="{dark}" stroke-width="3"/>')
    else:
        ears = (f'<ellipse cx="64" cy="22" rx="10" ry="30" fill="{face}" stroke="{dark}" stroke-width="3"/>'
                f'<ellipse cx="96" cy="22" rx="10" ry="30" fill="{face}" stroke="{dark}" stroke-width="3"/>')
    return (f'<rect x="44" y="112" width="72" height="118" rx="26" fill="{shirt}"/>'
            f'<rect x="54" y="226" width="18" height="34" fill="{dark}"/><rect x="88" y="226" width="18" height="34" fill="{dark}"/>'
            + ears +
            f'<circle cx="80" cy="72" r="42" fill="{face}" stroke="{dark}" stroke-width="3"/>'
            '<circle cx="66" cy="64" r="5" fill="#212121"/><circle cx="94" cy="64" r="5" fill="#212121"/>'
            f'<ellipse cx="80" cy="80" rx="8" ry="6" fill="{dark}"/>'
            '<path d="M68 92 Q80 102 92 92" stroke="#212121" stroke-width="3" fill="none"/>'
            f'<rect x="110" y="124" width="16" height="60" rx="8" fill="{face}" stroke="{dark}" stroke-width="2"/>')


def lion(mane, face):
    rays = "".join(f'<circle cx="{60 + 40 * c}" cy="{60 + 40 * s}" r="17" fill="{mane}"/>'
                   for c, s in [(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1), (0.7, -0.7)])
    return (f'<rect x="30" y="110" width="60" height="110" rx="22" fill="#8D6E63"/>' + rays +
            f'<circle cx="60" cy="60" r="38" fill="{face}" stroke="#5D4037" stroke-width="2"/>'
            '<circle cx="47" cy="54" r="5" fill="#212121"/><circle cx="73" cy="54" r="5" fill="#212121"/>'
            '<ellipse cx="60" cy="68" rx="8" ry="6" fill="#5D4037"/>'
            '<path d="M50 78 Q60 86 70 78" stroke="#5D4037" stroke-width="3" fill="none"/>')


PICTURES = {
    **{f"FairCake{f.capitalize()}": (40, 40, fruit_svg(f)) for f in FRUITS},
    **{f"FairCakePrint{i + 1}": (160, 60, print_svg(i)) for i in range(5)},
    "FairCakeSpongeBlack": (160, 45, sponge_svg("#6D4C41", "#3E2723")),
    "FairCakeSpongeWhite": (160, 45, sponge_svg("#FFE0B2", "#D7A86E")),
    "FairCakeCream": (160, 24, CREAM),
    "FairCakeOutline": (170, 70, CREAM_OUTLINE),
    **{f"Fair{k}Customer": (160, 260, animal(k)) for _, k in CUSTOMERS},
    "FairLeoPapa": (120, 220, lion("#E65100", "#FFB74D")),
    "FairPumaMama": (120, 220, lion("#A1887F", "#D7CCC8")),
    "FairBubble": (260, 190, '<ellipse cx="130" cy="95" rx="126" ry="90" fill="#FFFFFF" stroke="#90A4AE" stroke-width="4"/>'),
    "FairBubbleDot": (60, 60, '<circle cx="30" cy="30" r="27" fill="#FFFFFF" stroke="#90A4AE" stroke-width="4"/>'),
    "FairPlate": (220, 40, '<ellipse cx="110" cy="20" rx="106" ry="16" fill="#ECEFF1" stroke="#78909C" stroke-width="4"/>'
                           '<ellipse cx="110" cy="17" rx="70" ry="8" fill="#FFFFFF"/>'),
    "FairStall": (900, 520,
                  '<rect x="40" y="120" width="820" height="400" fill="#FFF8E1" stroke="#8D6E63" stroke-width="6"/>'
                  + "".join(f'<path d="M{x} 0 L{x + 90} 0 L{x + 90} 120 Q{x + 45} 160 {x} 120 Z" fill="{c}"/>'
                            for x, c in zip(range(0, 900, 90), ["#E53935", "#FFFFFF"] * 5))
                  + '<rect x="330" y="170" width="240" height="70" rx="14" fill="#F48FB1" stroke="#AD1457" stroke-width="5"/>'
                    '<path d="M390 225 L390 195 L510 195 L510 225 Z M380 195 Q450 160 520 195" fill="#FFF3E0" '
                    'stroke="#AD1457" stroke-width="4"/>'),
    "FairCounter": (1000, 180,
                    '<rect x="0" y="0" width="1000" height="30" rx="8" fill="#A1887F"/>'
                    '<rect x="10" y="30" width="980" height="150" fill="#D7CCC8" stroke="#6D4C41" stroke-width="5"/>'
                    + "".join(f'<circle cx="{x}" cy="105" r="26" fill="#F48FB1" stroke="#AD1457" stroke-width="3"/>'
                              for x in range(80, 1000, 140))),
    "FairGround": (2600, 300, '<rect x="0" y="0" width="2600" height="300" fill="#9CCC65"/>'
                              + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="#7CB342"/>'
                                        for x, y in [(100, 80), (400, 200), (700, 60), (1000, 220), (1300, 120), (1650, 240), (2000, 90), (2400, 200)])),
    "FairSky": (2600, 1000, '<rect x="0" y="0" width="2600" height="1000" fill="#81D4FA"/>'
                            '<circle cx="1950" cy="180" r="90" fill="#FFF176"/>'
                            '<ellipse cx="700" cy="200" rx="140" ry="50" fill="#FFFFFF"/>'
                            '<ellipse cx="1300" cy="130" rx="110" ry="40" fill="#FFFFFF"/>'),
    "FairBalloonRed": (80, 160, '<ellipse cx="40" cy="44" rx="34" ry="42" fill="#E53935" stroke="#B71C1C" stroke-width="3"/>'
                                '<path d="M40 86 Q30 120 44 158" stroke="#616161" stroke-width="2" fill="none"/>'),
    "FairBalloonBlue": (80, 160, '<ellipse cx="40" cy="44" rx="34" ry="42" fill="#1E88E5" stroke="#0D47A1" stroke-width="3"/>'
                                 '<path d="M40 86 Q52 120 36 158" stroke="#616161" stroke-width="2" fill="none"/>'),
}

SPRITES = {
    **{f"FairSorter/{f}": ([0.4, 0.4], "#E91E63", f"FairCake{f.capitalize()}") for f in FRUITS},
    **{f"FairSorter/{p}": ([1.6, 0.6], "#FFF3E0", f"FairCakePrint{i + 1}", True) for i, p in enumerate(PRINTS)},
    "FairSorter/sponge_black": ([1.6, 0.45], "#6D4C41", "FairCakeSpongeBlack"),
    "FairSorter/sponge_white": ([1.6, 0.45], "#FFE0B2", "FairCakeSpongeWhite"),
    "FairSorter/cream": ([1.6, 0.24], "#FFFFFF", "FairCakeCream", True),
    "FairSorter/cream_outline": ([1.7, 0.7], "#FF7043", "FairCakeOutline"),
    **{f"FairSorter/{k}": ([1.6, 2.6], "#BCAAA4", f"Fair{k}Customer") for _, k in CUSTOMERS},
    "FairSorter/leo_papa": ([1.2, 2.2], "#E65100", "FairLeoPapa"),
    "FairSorter/puma_mama": ([1.2, 2.2], "#A1887F", "FairPumaMama"),
    "FairSorter/bubble": ([2.6, 1.9], "#FFFFFF", "FairBubble"),
    "FairSorter/bubble_dot": ([0.6, 0.6], "#FFFFFF", "FairBubbleDot"),
    "FairSorter/plate": ([2.2, 0.4], "#ECEFF1", "FairPlate"),
    "FairSorter/stall": ([9.0, 5.2], "#FFF8E1", "FairStall"),
    "FairSorter/counter": ([10.0, 1.8], "#D7CCC8", "FairCounter"),
    "FairSorter/ground": ([26.0, 3.0], "#9CCC65", "FairGround"),
    "FairSorter/sky": ([26.0, 10.0], "#81D4FA", "FairSky"),
    "FairSorter/balloon_red": ([0.8, 1.6], "#E53935", "FairBalloonRed"),
    "FairSorter/balloon_blue": ([0.8, 1.6], "#1E88E5", "FairBalloonBlue"),
}


def cake_layer(i, order, top=False, readable_cream=False):
    """One layer of a drawn cake: its sponge, the fruit above it and its cream; the top one has the
    print's outline too. Everything starts hidden; the order dresses it."""
    fruits = node("Ingredients", pos=(0, 0.17), children=[
        node(f, pos=((k - 2.5) * 0.22, 0.1), active=False, components=[sprite("FairSorter/" + f, order + 2)])
        for k, f in enumerate(FRUITS)])
    children = [node("Cream", pos=(0, 0.2), active=False, components=[sprite("FairSorter/cream", order + 1)]), fruits]
    if top:
        children.append(node("CreamOutline", pos=(0, 0.2), active=False,
                             components=[sprite("FairSorter/cream_outline", order + 3)]))
    return node(f"layer_{i}", pos=(0, LAYER_STEP * i), active=False,
                components=[sprite("FairSorter/sponge_black", order)], children=children)


def cake(name, order, components=None):
    return node(name, components=components,
                children=[cake_layer(i, order + 4 * i, top=(i == 3)) for i in range(4)])


def customer(name, kind):
    clouds = node("Clouds", children=[
        node("main", components=[sprite("FairSorter/bubble", 30)]),
        node("middle", pos=(-1.35, -1.0), components=[sprite("FairSorter/bubble_dot", 30)]),
        node("small", pos=(-1.65, -1.45), scale=0.55, components=[sprite("FairSorter/bubble_dot", 30)]),
    ])
    # The bubble cake sits at "Helper_clouds/Orders/Cake", drawn in front of the bubble.
    orders = node("Orders", pos=(0, -0.55), scale=0.6, children=[cake("Cake", 32)])
    helper = node("Helper_clouds", pos=(2.1, 2.5), children=[clouds, orders])
    character = node("character", components=[sprite("FairSorter/" + kind, 2), animator("FairCustomer")], children=[
        node("Telo", children=[node("Ruka_2", pos=(0.35, 0.2), children=[node("stuff_ctrlr")])])])
    # Off until the figure waits at the counter for its cake (the controller switches it).
    return node(name, pos=(-12, -0.8), components=[box((1.6, 2.6))], children=[character, helper])


def scene():
    fields = {
        "_customers": {"path": "customers"},
        "_points": {"path": "points"},
        "prints": [f"FairSorter/{p}" for p in PRINTS],
        "blackCornSprite": "FairSorter/sponge_black",
        "whiteCornSprite": "FairSorter/sponge_white",
        "_plate": {"path": "stall/plate"},
        "_cake": {"path": "stall/plate/finished_cake"},
        "_ballonsAnimators": [{"path": "background/balloon_red"}, {"path": "background/balloon_blue"}],
        "_isOnDebug": False,
        "_cupidController": {"path": "LumoCupid"},
        "_shootTarget": {"path": "background/leo_papa/shot_target"},
        "_leoPapaAnimator": {"path": "background/leo_papa"},
        "_pumaMamaAnimator": {"path": "background/puma_mama"},
    }
    return {"objects": [
        cafe.main_camera("#81D4FAFF"),
        {"template": "BackButton"},
        {"template": "Game/Prefabs/LumoCupid"},
        node("SceneController", components=[{"type": "FairSorterController", "fields": fields}]),
        node("background", children=[
            node("sky", components=[sprite("FairSorter/sky", -100)]),
            node("ground", pos=(0, -3.6), components=[sprite("FairSorter/ground", -90)]),
            node("balloon_red", pos=(-6.2, 2.6), components=[sprite("FairSorter/balloon_red", -60), animator("FairBalloon")]),
            node("balloon_blue", pos=(6.3, 2.9), components=[sprite("FairSorter/balloon_blue", -60), animator("FairBalloon")]),
            node("leo_papa", pos=(5.4, -1.4), components=[sprite("FairSorter/leo_papa", -40), animator("FairIdle")],
                 children=[node("shot_target", pos=(0, 0.5))]),
            node("puma_mama", pos=(6.6, -1.7), components=[sprite("FairSorter/puma_mama", -41), animator("FairIdle")]),
        ]),
        node("stall", children=[
            node("stall_back", pos=(0, 0.6), components=[sprite("FairSorter/stall", -50)]),
            node("counter", pos=(0, -2.9), components=[sprite("FairSorter/counter", 60)]),
            # The finished cake on its plate, on the counter beside the customer's place.
            node("plate", pos=(1.8, -1.95), active=False, components=[sprite("FairSorter/plate", 61)], children=[
                cake("finished_cake", 62, components=[box((1.8, 2.0), (0, 0.75), enabled=True)])]),
        ]),
        node("points", children=[node("Start_point", pos=(-12, -0.8)), node("Final_point", pos=(-1.6, -0.8)),
                                 node("End_point", pos=(12, -0.8))]),
        node("customers", children=[customer(n, k) for n, k in CUSTOMERS]),
    ]}


# ---- the cake kitchen ----

CREAMS = {"CREAM_RED": "#923131", "CREAM_PURPLE": "#BB99DD", "CREAM_WHITE": "#F8E8BE", "CREAM_BLACK": "#492817"}
K_LAYER = 0.6  # a kitchen sponge's height


def jar_svg(colour):
    return ('<rect x="14" y="30" width="72" height="84" rx="12" fill="#E3F2FD" stroke="#546E7A" stroke-width="4"/>'
            f'<rect x="18" y="52" width="64" height="58" rx="8" fill="{colour}"/>'
            f'<path d="M18 56 Q34 44 50 56 T82 56" fill="{colour}"/>'
            '<rect x="8" y="14" width="84" height="18" rx="6" fill="#8D6E63" stroke="#4E342E" stroke-width="3"/>'
            '<rect x="30" y="70" width="10" height="30" rx="5" fill="#FFFFFF" opacity="0.4"/>')


def fruit_box_svg(kind):
    return ('<path d="M6 40 L94 40 L84 86 L16 86 Z" fill="#FFCC80" stroke="#8D6E63" stroke-width="4"/>'
            '<path d="M10 52 L90 52 M13 66 L87 66" stroke="#D7A86E" stroke-width="3"/>'
            f'<g transform="translate(12 0) scale(1.05)">{fruit_svg(kind)}</g>'
            f'<g transform="translate(46 2) scale(1.05)">{fruit_svg(kind)}</g>')


KITCHEN_PICTURES = {
    **{f"FairJar{n.split('_')[1].capitalize()}": (100, 120, jar_svg(c)) for n, c in CREAMS.items()},
    "FairJarOutline": (120, 140, '<rect x="6" y="6" width="108" height="128" rx="18" fill="none" stroke="#FFEB3B" '
                                 'stroke-width="10"/>'),
    **{f"FairBox{f.capitalize()}": (100, 90, fruit_box_svg(f)) for f in FRUITS},
    "FairKitchenWall": (2600, 1000, '<rect x="0" y="0" width="2600" height="1000" fill="#FFF3E0"/>'
                                    + "".join(f'<rect x="{x}" y="0" width="100" height="1000" fill="#FFE0B2"/>'
                                              for x in range(0, 2600, 200))
                                    + '<rect x="0" y="760" width="2600" height="240" fill="#BCAAA4"/>'),
    "FairKitchenTable": (500, 160, '<rect x="0" y="0" width="500" height="40" rx="10" fill="#A1887F" stroke="#5D4037" '
                                   'stroke-width="5"/><rect x="40" y="40" width="30" height="120" fill="#8D6E63"/>'
                                   '<rect x="430" y="40" width="30" height="120" fill="#8D6E63"/>'
                                   '<rect x="60" y="8" width="380" height="24" rx="8" fill="#FFFFFF" opacity="0.5"/>'),
    "FairBoard": (340, 220, '<rect x="4" y="4" width="332" height="212" rx="16" fill="#37474F" stroke="#8D6E63" '
                            'stroke-width="8"/><rect x="20" y="20" width="300" height="180" rx="8" fill="#455A64"/>'),
    "FairBackdrop": (260, 100, '<rect x="0" y="0" width="260" height="100" fill="#000000"/>'),
    "FairCornsPlate": (240, 30, '<ellipse cx="120" cy="15" rx="116" ry="12" fill="#ECEFF1" stroke="#78909C" stroke-width="3"/>'),
}

KITCHEN_SPRITES = {
    "FairCooking/sponge_black": ([2.0, K_LAYER], "#6D4C41", "FairCakeSpongeBlack"),
    "FairCooking/sponge_white": ([2.0, K_LAYER], "#FFE0B2", "FairCakeSpongeWhite"),
    "FairCooking/cream": ([2.0, 0.3], "#FFFFFF", "FairCakeCream", True),
    "FairCooking/cream_outline": ([2.6, 1.1], "#FF7043", "FairCakeOutline"),
    **{f"FairCooking/{p}": ([1.9, 0.7], "#FFF3E0", f"FairCakePrint{i + 1}", True) for i, p in enumerate(PRINTS)},
    **{f"FairCooking/{n.lower()}": ([1.0, 1.2], c, f"FairJar{n.split('_')[1].capitalize()}") for n, c in CREAMS.items()},
    "FairCooking/jar_outline": ([1.2, 1.4], "#FFEB3B", "FairJarOutline"),
    **{f"FairCooking/box_{f}": ([1.0, 0.9], "#FFCC80", f"FairBox{f.capitalize()}") for f in FRUITS},
    **{f"FairCooking/{f}": ([0.5, 0.5], "#E91E63", f"FairCake{f.capitalize()}") for f in FRUITS},
    "FairCooking/wall": ([26.0, 10.0], "#FFF3E0", "FairKitchenWall"),
    "FairCooking/table": ([5.0, 1.6], "#A1887F", "FairKitchenTable"),
    "FairCooking/board": ([3.4, 2.2], "#37474F", "FairBoard"),
    "FairCooking/corns_plate": ([2.4, 0.3], "#ECEFF1", "FairCornsPlate"),
    "FairCooking/backdrop": ([26.0, 10.0], "#000000", "FairBackdrop"),
}


def transparent(order):
    return sprite(None, order, color="#FFFFFF00")


def faded(name, order):
    return sprite(name, order, color="#FFFFFF00")


def kitchen_sponge(name, colour, pos, order):
    fruits = node("Ingredients", pos=(0, 0.17), children=[
        node(f, components=[faded("FairCooking/" + f, order + 1)]) for f in FRUITS])
    return node(name, pos=pos, components=[sprite("FairCooking/sponge_" + colour, order), box((2.0, K_LAYER))],
                children=[fruits,
                          node("Cream", pos=(0, 0.3), components=[faded("FairCooking/cream", order + 1)]),
                          node("CreamOutline", pos=(0, 0.45), components=[faded("FairCooking/cream_outline", order + 1)])])


def stack(name, colour, x):
    # Child 0 is the sponge on top, the only one that can be picked.
    return node(name, pos=(x, -3.55), children=[
        kitchen_sponge(f"corn_{colour}_{i + 1}", colour, (0, (3 - i) * 0.62 + 0.3), 13 - i) for i in range(4)])


def board():
    images = node("Images", pos=(0, -0.75), children=[
        node(f"image_{i}", pos=(0, 0.3 * i), scale=0.5, components=[faded("FairCooking/sponge_white", 52 + 3 * i)], children=[
            node("Ingredients", pos=(0, 0.17), children=[
                node(f, active=False, components=[faded("FairCooking/" + f, 54 + 3 * i)]) for f in FRUITS]),
            node("Cream", pos=(0, 0.3), components=[faded("FairCooking/cream", 53 + 3 * i)]),
            node("CreamOutline", pos=(0, 0.45), components=[faded("FairCooking/cream_outline", 64)])])
        for i in range(4)])
    return node("recipe_board", pos=(0, 7.5), components=[sprite("FairCooking/board", 50)], children=[images])


def kitchen_scene():
    jars = [(-0.65, 0.75), (0.65, 0.75), (-0.65, -0.75), (0.65, -0.75)]
    boxes = [(-1.1, 0.55), (0, 0.55), (1.1, 0.55), (-1.1, -0.55), (0, -0.55), (1.1, -0.55)]
    fields = {
        "_printsBg": {"path": "prints_layer/prints_backdrop"},
        "_printsHolder": {"path": "prints_layer/prints_menu"},
        "_helperTable": {"path": "recipe_board"},
        "_blackCornSprite": "FairCooking/sponge_black",
        "_whiteCornSprite": "FairCooking/sponge_white",
        "_creamsParent": {"path": "Creams"},
        "_ingridientsParent": {"path": "fruit_boxes"},
        "_tableStarting": {"path": "cake_table"},
        "_whiteCornsParent": {"path": "white_corns"},
        "_blackCornsParent": {"path": "black_corns"},
        "_prints": [f"FairCooking/{p}" for p in PRINTS],
        "_layersOffset": [0, K_LAYER],
    }
    return {"objects": [
        cafe.main_camera("#FFF3E0FF"),
        {"template": "BackButton"},
        node("SceneController", components=[{"type": "FairSorterCookingRemadeController", "fields": fields}]),
        node("kitchen_wall", components=[sprite("FairCooking/wall", -100)]),
        # The cake is built from the table's middle up; a sponge dropped near it lands there.
        node("cake_table", pos=(0.4, -2.9), components=[box((3.6, 1.6), (0, 0.1), enabled=True)], children=[
            node("table_img", pos=(0, -1.1), components=[sprite("FairCooking/table", 2)])]),
        node("corns_plates", children=[node("plate_white", pos=(-5.4, -3.6), components=[sprite("FairCooking/corns_plate", 5)]),
                                       node("plate_black", pos=(-3.1, -3.6), components=[sprite("FairCooking/corns_plate", 5)])]),
        stack("white_corns", "white", -5.4),
        stack("black_corns", "black", -3.1),
        node("Creams", pos=(4.7, 0.8), children=[
            node(n, pos=p, components=[sprite("FairCooking/" + n.lower(), 20), box((1.0, 1.2), enabled=True)], children=[
                node("Image_Outline", scale=[0, 0, 1], components=[sprite("FairCooking/jar_outline", 19)])])
            for n, p in zip(CREAMS, jars)]),
        node("fruit_boxes", pos=(4.7, -2.75), children=[
            node("INGREDIENT_" + f.upper(), pos=p, components=[sprite("FairCooking/box_" + f, 20), box((1.0, 0.9), enabled=True)],
                 children=[node("ingredientDraggable", pos=(0, 0.2), active=False,
                                components=[sprite("FairCooking/" + f, 21), box((0.5, 0.5), enabled=True)])])
            for f, p in zip(FRUITS, boxes)]),
        board(),
        node("prints_layer", children=[
            node("prints_backdrop", components=[sprite("FairCooking/backdrop", 300, color="#00000000"),
                                                box((26, 10), enabled=True)]),
            node("prints_menu", pos=(0, 15), children=[
                node(f"Print_{i + 1}", pos=(-4.4 + 2.2 * i, 0),
                     components=[sprite(f"FairCooking/{p}", 310), box((1.9, 0.7))])
                for i, p in enumerate(PRINTS)])]),
    ]}


def controller(states, default, clips, triggers):
    return {
        "clips": [{"name": s, "length": clips[s][0], **({"loop": True} if clips[s][1] else {})} for s in states],
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "states": states,
        "defaultState": default,
        "transitions": [{"to": target, "conditions": [{"parameter": t}]} for t, target in triggers.items()] +
                       [{"from": "joy", "to": "idle", "exitTime": 1.0}],
    }


ANIMATIONS = {
    "FairCustomer": controller(["idle", "wait", "joy"], "idle",
                               {"idle": (1.0, True), "wait": (1.0, True), "joy": (1.0, False)},
                               {"wait_order": "wait", "receive_order": "joy"}),
    "FairBalloon": {"clips": [{"name": "single_ballon_idle", "length": 3.0, "loop": True}],
                    "states": ["single_ballon_idle"], "defaultState": "single_ballon_idle"},
    "FairIdle": {"clips": [{"name": "idle", "length": 2.0, "loop": True}], "states": ["idle"], "defaultState": "idle"},
}


def sprite_entry(entry):
    size, color, picture = entry[:3]
    out = {"size": size, "color": color}
    if picture:
        out["picture"] = f"svg/{picture}.svg"
    if len(entry) > 3 and entry[3]:
        out["readable"] = True
    return out


def write_shared():
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
    for name, (w, h, body) in {**PICTURES, **KITCHEN_PICTURES}.items():
        with open(os.path.join("assets", "sprites", "svg", name + ".svg"), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
    write(os.path.join("assets", "sprites", "FairSorter.json"),
          {"sprites": {n: sprite_entry(e) for n, e in {**SPRITES, **KITCHEN_SPRITES}.items()}})


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "FairSorter.json"), scene())
    write(os.path.join("assets", "scenes", "FairCooking.json"), kitchen_scene())
    write_shared()
