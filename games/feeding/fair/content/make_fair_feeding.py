#!/usr/bin/env python3
"""Writes the fair feeding scene (assets/scenes/FairFeeding.json), its animation controllers and its
sprites (assets/sprites/FairFeeding.json with SVG drawings of our own).

The scene is regular (ten visitors with the same parts, four candy colours, five lollipop kinds), so
it is generated. Run from the repository root after a change; the output is committed.

World layout (camera size 5 at the origin): a sweets stall whose counter fills the bottom of the
screen. The candy jars stand on a shelf at the left with their cups on the counter in front, the
lollipops in a stand at the right, the tray in the middle at (0.6, -2.53). Visitors walk in from
(12.5, 1.25) to the table at (0.5, -1.91), growing from half to full size, and leave to the left;
passers-by walk behind them at y 1. Everything a child taps lies within a 4:3 tablet's view
(x within +-6.6).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
import make_cafe_feeding as cafe  # noqa: E402  the cafe's scene helpers: node, sprite, box, animator, write
from make_cafe_feeding import animator, box, node, sprite, write  # noqa: E402
from make_cafe_sprites import sprite_library, write_library  # noqa: E402

ES_SMALL = "\u0441"  # the Cyrillic letter in "staff_сontainer"
COLOURS = {"red": "#E53935", "blue": "#1E88E5", "green": "#43A047", "yellow": "#FDD835"}
KINDS = ["round", "convex", "spherical", "elongated", "yellowhad"]
JAR_X = [-6.0, -4.9, -3.8, -2.7]
LOLLIPOP_X = [2.8, 3.6, 4.4, 5.2, 6.0]
VISITORS = ["CircusCustomer1", "CircusCustomer2", "CircusCustomer3", "CircusCustomer4", "CircusCustomer5",
            "CircusCustomer6", "CircusCustomer7", "CircusCustomer8", "ForestFox", "ForestBear"]
WALKERS = ["FairFindWalker1", "FairFindWalker2", "FairFindWalker3", "FairFindWalker4"]


def ref(path):
    return {"path": path}


def particles(colour):
    return {"type": "ParticleSystem", "fields": {"duration": 0.5, "looping": True, "playOnAwake": False,
                                                 "startSize": 0.35, "startColor": COLOURS[colour] + "FF"}}


# --- the stall

def turned(n, degrees):
    """The node turned about z."""
    n["rotation"] = degrees
    return n


def jar(colour, x):
    # Its collider waits for a visitor at the table (the visitor's arrival switches the shelves on).
    return node(f"{colour}_jar_candies", pos=(x, -1.15), scale=[0.71, 0.71, 1],
                components=[sprite(f"FairJar_{colour}", 60), box((1.4, 1.7))])


def cup(colour, x):
    """A cup that fills from its jar: child 1 the lid that lifts, child 2 the pouring candies."""
    return node(f"cup_{colour}_0", pos=(x, -3.3), scale=[0.3, 0.3, 1], children=[
        node("cup_body", pos=(0, -1.3), components=[sprite(f"FairCupBody_{colour}", 62)]),
        node("cup_lid", components=[sprite("FairCupLid", 63)]),
        node("cup_candies", pos=(0, 1.2), components=[particles(colour)]),
    ])


def lollipop(kind, x):
    return node(f"item_lollipop_{kind}", pos=(x, -1.0), scale=[0.28, 0.28, 1],
                components=[sprite(f"FairLollipop_{kind}", 76), box((2.6, 5.0))])


def tray():
    return node("tray_prefab", pos=(0.6, -2.53), scale=[0.8, 0.8, 1],
                components=[sprite("FairTray", 70), box((3.6, 1.3))], children=[
                    node("lollipop_point", pos=(0.75, 0.35)),
                    node("Candies_holder", pos=(-0.7, 0.35), children=[
                        node(f"Image_cup_{c}", active=False, components=[sprite(f"FairCandyCup_{c}", 71)])
                        for c in COLOURS]),
                    node("Lollipop_holder", pos=(0.75, 0.45), children=[
                        turned(node(f"Image_lollipop_{k}", active=False, scale=[0.32, 0.32, 1],
                                    components=[sprite(f"FairLollipop_{k}", 72)]), -25) for k in KINDS]),
                ])


# --- visitors

def visitor(i, face):
    cloud = node("helper_cloud", pos=(-0.6, 1.55), active=False, children=[
        node("cloud_wish_char", components=[animator("FairFeedingCloud")], children=[
            node("cloud_base", scale=[1 / 3, 1 / 3, 1], components=[sprite("ForestCloud", 40)], children=[
                node("staff_" + ES_SMALL + "ontainer", children=[
                    node("candies_container", children=[
                        node(f"cloud_cup_of_{c}", pos=(-0.62, 0.12), active=False,
                             components=[sprite(f"FairCandyCup_{c}", 41)]) for c in COLOURS]),
                    node("lollipop_container", children=[
                        node(f"cloud_lollipop_{k}", pos=(0.65, 0.12), scale=[0.25, 0.25, 1], active=False,
                             components=[sprite(f"FairLollipop_{k}", 41)]) for k in KINDS]),
                ])])])])
    # Drawn at 0.9 times its picture's size at the table (the visitor's own scale is 3 there).
    look = 0.3 if face.startswith("Circus") else 0.42
    character = node("character", pos=(0, 0.55 if face.startswith("Circus") else -0.05), scale=[look, look, 1],
                     components=[sprite(face, 10), animator("FairFeedingVisitor")])
    bar = node("patience_bar", pos=(0, 1.25), scale=[0, 0, 1], children=[
        node("frame", components=[sprite("FairPatienceFrame", 44)]),
        node("line", pos=(-1.9, 0), components=[sprite("FairPatienceFill", 45)]),
    ])
    return node(f"fair_visitor_{i:02d}", pos=(14, 1.25), scale=[-1.5, 1.5, 1],
                components=[{"type": "FairFeedingClient"}], children=[character, bar, cloud])


def scene():
    walkers = [node(f"walker_{i + 1}", pos=(-12, 1), scale=[0.24, 0.24, 1], active=False,
                    components=[sprite(w, -30), {"type": "Animator", "enabled": False,
                                                 "fields": {"controller": "animations/FairFindWalker"}}])
               for i, w in enumerate(WALKERS)]
    passers = node("Rand_ckients_on_background", children=[
        node("way_points", children=[node("way_0", pos=(-12, 1)), node("way_1", pos=(0, 1.2)),
                                     node("way_2", pos=(12, 1))]),
        *walkers,
    ], components=[{"type": "RandomClientsSpawner", "fields": {
        "_clients": [ref(f"FairFeeding/Rand_ckients_on_background/walker_{i + 1}") for i in range(len(WALKERS))],
        "_wayPointsHolder": ref("FairFeeding/Rand_ckients_on_background/way_points"),
        "_cupidController": ref("LumoCupid"),
        "_shotingTarget": ref("FairFeeding/heart_balloon"),
    }}])
    fair = node("FairFeeding", children=[
        node("sky", pos=(0, 2.5), components=[sprite("FairFindSky", -100)]),
        node("ground", pos=(0, -4.5), components=[sprite("FairFindGround", -95)]),
        node("wheel", pos=(-5.2, 2.6), components=[sprite("FairFindWheel", -90)]),
        node("tent_left", pos=(-9.5, 1.6), components=[sprite("FairFindTent", -88)]),
        node("tent_right", pos=(8.8, 1.7), components=[sprite("FairFindTent", -88)]),
        node("heart_balloon", pos=(6.3, 2.2), components=[sprite("FairHeartBalloon", -20)]),
        passers,
        node("awning", pos=(0, 4.45), components=[sprite("FairAwning", 80)]),
        node("counter", pos=(0, -3.5), components=[sprite("FairCounter", 50)]),
        node("candy_shelf_board", pos=(-4.35, -1.95), components=[sprite("FairShelf", 55)]),
        # The sticks end on the stand's top, so the lollipops (drawn over it) seem to stand in it.
        node("lollipop_stand", pos=(4.4, -2.15), components=[sprite("FairLollipopStand", 73)]),
        node("candy_container", children=[jar(c, x) for c, x in zip(COLOURS, JAR_X)]),
        node("candy_cup_prefab", children=[cup(c, x) for c, x in zip(COLOURS, JAR_X)]),
        node("lollipops_container", children=[lollipop(k, x) for k, x in zip(KINDS, LOLLIPOP_X)]),
        tray(),
        node("serviced_client"),
        node("clients_pool", components=[{"type": "FairFeedingSpawner"}],
             children=[visitor(i + 1, f) for i, f in enumerate(VISITORS)]),
    ])
    return {"objects": [
        cafe.main_camera("#9ED8F5FF"),
        {"template": "BackButton"},
        node("SceneController", components=[{"type": "FairFeedingController"}]),
        fair,
        {"template": "Game/Prefabs/LumoCupid"},
    ]}


ANIMATIONS = {
    "FairFeedingVisitor": cafe.controller(
        ["walk", "idle", "joy", "sad"], "walk",
        {"Set_char_idle": "idle", "Set_char_joy": "joy", "Set_char_sad": "sad", "Set_char_walk": "walk"},
        {"joy": 1.0, "sad": 1.0, "walk": 0.8}, loops=("walk", "idle")),
    "FairFeedingCloud": cafe.controller(["cloud_idle", "cloud_show", "cloud_hide"], "cloud_idle",
                                 {"cloud_wish_show": "cloud_show", "cloud_wish_hide": "cloud_hide"},
                                 {"cloud_show": 0.4, "cloud_hide": 0.4}, loops=("cloud_idle",)),
}


# --- sprites

INK = "#3E2723"
SHADE = {"red": "#B71C1C", "blue": "#0D47A1", "green": "#1B5E20", "yellow": "#F9A825"}


def candies(colour, y0, rows, width, x0=8):
    dots = []
    for r in range(rows):
        for k in range(width):
            cx = x0 + 8 + k * 13 + (6 if r % 2 else 0)
            dots.append(f'<circle cx="{cx}" cy="{y0 - r * 10}" r="6" fill="{COLOURS[colour]}" stroke="{SHADE[colour]}" stroke-width="1.5"/>'
                        f'<circle cx="{cx - 2}" cy="{y0 - r * 10 - 2}" r="1.6" fill="#FFFFFF" opacity="0.8"/>')
    return "".join(dots)


def jar_svg(colour):
    return ('<rect x="22" y="4" width="26" height="10" rx="3" fill="#8D6E63" stroke="#4E342E" stroke-width="2"/>'
            '<path d="M14 16 Q8 20 8 30 L8 76 Q8 84 18 84 L52 84 Q62 84 62 76 L62 30 Q62 20 56 16 Z" fill="#E3F2FD" stroke="#546E7A" stroke-width="2.5"/>'
            + candies(colour, 76, 5, 4) +
            '<path d="M16 24 L16 70" stroke="#FFFFFF" stroke-width="4" opacity="0.7" stroke-linecap="round"/>')


def cup_body_svg(colour):
    return (f'<path d="M4 4 L116 4 L100 92 L20 92 Z" fill="#FFF8E1" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M10 30 L110 30 L106 50 L14 50 Z" fill="{COLOURS[colour]}"/>'
            + "".join(f'<circle cx="{x}" cy="70" r="5" fill="{COLOURS[colour]}" opacity="0.8"/>' for x in range(36, 90, 14)))


def candy_cup_svg(colour):
    """A cup brimming with candies: in the wish cloud and on the tray."""
    return (candies(colour, 30, 2, 5, x0=6) +
            f'<path d="M6 30 L86 30 L76 86 L16 86 Z" fill="#FFF8E1" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M10 46 L82 46 L79 60 L13 60 Z" fill="{COLOURS[colour]}"/>')


def stick(top=150):
    return f'<rect x="56" y="{top}" width="8" height="{250 - top}" rx="3" fill="#FAFAFA" stroke="#9E9E9E" stroke-width="2"/>'


def lollipop_svg(kind):
    if kind == "round":
        head = ('<circle cx="60" cy="80" r="56" fill="#F06292" stroke="#AD1457" stroke-width="4"/>'
                '<path d="M60 80 m-40 0 a40 40 0 1 1 80 0 a28 28 0 1 1 -56 0 a16 16 0 1 1 32 0" fill="none" stroke="#FFFFFF" stroke-width="8"/>')
        return stick(130) + head
    if kind == "convex":
        head = ('<path d="M60 140 C-10 90 10 20 60 50 C110 20 130 90 60 140 Z" fill="#E53935" stroke="#B71C1C" stroke-width="4"/>'
                '<ellipse cx="40" cy="62" rx="10" ry="6" fill="#FFFFFF" opacity="0.7"/>')
        return stick(130) + head
    if kind == "spherical":
        head = ('<circle cx="60" cy="78" r="50" fill="#7E57C2" stroke="#4527A0" stroke-width="4"/>'
                '<circle cx="42" cy="58" r="14" fill="#FFFFFF" opacity="0.55"/><circle cx="74" cy="96" r="8" fill="#B39DDB"/>')
        return stick(125) + head
    if kind == "elongated":
        head = ('<rect x="28" y="4" width="64" height="150" rx="32" fill="#26A69A" stroke="#00695C" stroke-width="4"/>'
                + "".join(f'<path d="M30 {y} L90 {y + 20}" stroke="#FFFFFF" stroke-width="7"/>' for y in range(24, 140, 30)))
        return stick(150) + head
    # yellowhad: a yellow star on a stick
    head = ('<path d="M60 8 L76 56 L118 58 L84 88 L96 136 L60 108 L24 136 L36 88 L2 58 L44 56 Z" '
            'fill="#FFEB3B" stroke="#F57F17" stroke-width="4"/><circle cx="60" cy="76" r="12" fill="#FFF59D"/>')
    return stick(110) + head


def stripes(w, h, a, b, n):
    step = w / n
    return "".join(f'<rect x="{i * step:.1f}" y="0" width="{step:.1f}" height="{h}" fill="{a if i % 2 == 0 else b}"/>'
                   for i in range(n))


SPRITES = {
    "FairCounter": ((24, 3.2), "#A1887F", (480, 64),
                    '<rect width="480" height="64" fill="#D7A86E"/><rect width="480" height="8" fill="#8D6E63"/>'
                    + "".join(f'<path d="M{x} 8 L{x} 64" stroke="#A1785A" stroke-width="2"/>' for x in range(20, 480, 24))),
    "FairAwning": ((24, 1.3), "#E53935", (480, 26),
                   stripes(480, 18, "#E53935", "#FFFFFF", 30)
                   + "".join(f'<path d="M{x} 18 Q{x + 8} 30 {x + 16} 18 Z" fill="{"#E53935" if (x // 16) % 2 == 0 else "#FFFFFF"}"/>'
                             for x in range(0, 480, 16))),
    "FairShelf": ((4.8, 0.3), "#8D6E63", (96, 6), '<rect width="96" height="6" rx="2" fill="#8D6E63" stroke="#4E342E" stroke-width="1"/>'),
    "FairLollipopStand": ((4.4, 0.9), "#FFB74D", (88, 18),
                          '<rect width="88" height="18" rx="5" fill="#FFB74D" stroke="#E65100" stroke-width="2"/>'
                          + "".join(f'<circle cx="{x}" cy="6" r="2.5" fill="#6D4C41"/>' for x in range(12, 88, 16))),
    "FairTray": ((3.6, 1.2), "#D7CCC8", (120, 40),
                 '<rect x="2" y="6" width="116" height="30" rx="12" fill="#FFCCBC" stroke="#6D4C41" stroke-width="3"/>'
                 '<rect x="12" y="13" width="96" height="16" rx="6" fill="#FFF3E0"/>'),
    "FairCupLid": ((3.3, 0.7), "#F48FB1", (132, 28),
                   f'<rect x="2" y="8" width="128" height="16" rx="6" fill="#F48FB1" stroke="{INK}" stroke-width="3"/>'
                   f'<rect x="56" y="0" width="20" height="10" rx="4" fill="#EC407A" stroke="{INK}" stroke-width="2"/>'),
    "FairHeartBalloon": ((0.8, 1.5), "#F06292", (40, 76),
                         '<path d="M20 40 C-6 22 4 0 20 12 C36 0 46 22 20 40 Z" fill="#F06292" stroke="#AD1457" stroke-width="2"/>'
                         '<path d="M20 40 Q14 56 22 74" stroke="#757575" stroke-width="1.5" fill="none"/>'),
    "FairPatienceFrame": ((4.0, 0.8), "#37474F", (80, 16),
                          '<rect width="80" height="16" rx="7" fill="#37474F"/><rect x="3" y="3" width="74" height="10" rx="5" fill="#ECEFF1"/>'),
    "FairPatienceFill": ((3.8, 0.55), "#66BB6A", (76, 11), '<rect width="76" height="11" rx="5" fill="#66BB6A"/>', (0, 0.5)),
}
for c in COLOURS:
    SPRITES[f"FairJar_{c}"] = ((1.4, 1.7), COLOURS[c], (70, 88), jar_svg(c))
    SPRITES[f"FairCupBody_{c}"] = ((3.0, 2.4), COLOURS[c], (120, 96), cup_body_svg(c))
    SPRITES[f"FairCandyCup_{c}"] = ((0.9, 0.85), COLOURS[c], (92, 88), candy_cup_svg(c))
for k in KINDS:
    SPRITES[f"FairLollipop_{k}"] = ((2.6, 5.0), "#F06292", (120, 250), lollipop_svg(k))


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "FairFeeding.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
    write_library("FairFeeding.json", sprite_library(SPRITES, lambda name: f"svg/FairFeeding{name[len('Fair'):]}.svg"))
