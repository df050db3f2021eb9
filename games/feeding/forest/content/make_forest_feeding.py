#!/usr/bin/env python3
"""Writes the forest feeding scene (assets/scenes/ForestFeeding.json), its animation controllers and
its sprites (assets/sprites/ForestFeeding.json with SVG drawings of our own).

The scene is regular (four customers with the same parts, four trays, seven item pools of four), so it
is generated. Run from the repository root after a change; the output is committed.

World layout: the camera (size 5) pans from x -16 to 0 at the start. Customers walk at y -1.4 from
start points off screen to three seats on the rug; the food assortment (baskets left, tray stack in
the middle, thermoses right) slides up from below to y 4.7, its children standing about 7.7 below it.
Coins land on the rug at (0.16, -0.13).
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
import make_cafe_feeding as cafe  # noqa: E402  the cafe's scene helpers: node, sprite, animator, write
from make_cafe_feeding import animator, sprite, write  # noqa: E402
from make_cafe_sprites import sprite_library, write_library  # noqa: E402

ES_SMALL = "\u0441"  # the Cyrillic letter in "staff_сontainer"
ES_CAPITAL = "\u0421"  # the Cyrillic letter in "StartСhompingSound"
FOODS = ["food_greenburger", "food_meatburger", "food_sausageburger", "food_panini"]
DRINKS = ["apple_juice", "kiwi_juice", "orange_juice"]
ASSORTMENT_IN = (-0.25, 4.7)
ASSORTMENT_OUT = (-0.25, -3.5)
SEATS = [(-5.3, -1.4), (-2.5, -1.4), (3.3, -1.4)]
STARTS = [(-11.5, -1.4), (-11.5, -1.3), (11.5, -1.4)]
CUSTOMERS = [("forest_cust_a", "ForestFox"), ("forest_cust_b", "ForestBear"),
             ("forest_cust_c", "ForestHedgehog"), ("forest_cust_d", "ForestRaccoon")]


def node(name, pos=None, scale=None, rot=None, components=None, children=None, active=True, tag=None):
    """The cafe's scene node, with a z rotation (degrees) and a tag when given."""
    n = cafe.node(name, pos=pos, scale=scale, components=components, children=children, active=active)
    if tag:
        n["tag"] = tag
    if rot is not None:
        n["rotation"] = rot
    return n


def circle(radius, offset=(0, 0)):
    """A control's collider: off until the assortment has slid in (the controller switches it on)."""
    return {"type": "CircleCollider2D", "enabled": False, "fields": {"radius": radius, "offset": list(offset)}}


def box(size, offset=(0, 0), enabled=True):
    c = {"type": "BoxCollider2D", "fields": {"size": list(size), "offset": list(offset)}}
    if not enabled:
        c["enabled"] = False
    return c


def local(world):
    """A world point of the assortment's children while it is in, as a local point."""
    return (round(world[0] - ASSORTMENT_IN[0], 3), round(world[1] - ASSORTMENT_IN[1], 3))


def ref(path):
    return {"path": path}


# --- the assortment

def item(name, order=103):
    return node(name, active=False, components=[sprite(ITEM_SPRITE[name], order)])


def basket(name, world, left, right):
    def side(kind, x):
        button = {"food_meatburger": "MeatBurger", "food_greenburger": "GreenBurger",
                  "food_panini": "Panini", "food_sausageburger": "SausageBurger"}[kind]
        return [
            node(kind + "_pool", pos=(x, 0.1), children=[item(kind) for _ in range(4)]),
            # Closed at 67 degrees, open at 140: the picture is turned back so that 67 looks shut.
            node(button + "cap", pos=(x - 0.55, 0.42), rot=67, children=[
                node("lid_img", rot=-67, pos=(0.55, 0), components=[sprite("ForestLid", 104)])]),
            node(button, pos=(x, -0.45), components=[sprite("ForestSign", 106), circle(0.45)], children=[
                node("icon", scale=0.55, components=[sprite(ITEM_SPRITE[kind], 107)])]),
        ]
    return node(name, pos=local(world), components=[sprite("ForestBasket", 100)],
                children=side(left, -0.62) + side(right, 0.62))


def thermos(kind, world):
    fruit = kind.split("_")[0]
    return node(fruit + "_thermos", pos=local(world), components=[sprite("ForestThermos" + fruit.title(), 100), circle(0.85)],
                children=[
                    node("thermos_button", pos=(0, 1.0), components=[sprite("ForestThermosButton", 101)]),
                    node("fall_of_juice", pos=(0.62, -0.15), scale=[1, 0, 1],
                         components=[sprite("ForestStream" + fruit.title(), 102)]),
                    node("glass", pos=(0.62, -0.78), components=[sprite("ForestGlassEmpty", 101)], children=[
                        node("juice_in_glass", pos=(0, -0.07), components=[sprite("ForestJuice" + fruit.title(), 102)])]),
                    node(kind + "_pool", pos=(0.62, -0.78), children=[item(kind) for _ in range(4)]),
                ])


def tray(i):
    return node(f"tray_{i}", active=False, components=[sprite("ForestTray", 105), box((2.4, 0.8), enabled=False)],
                children=[
                    node("tray_illumination", components=[sprite("ForestTrayGlow", 104, color="#FFFFFF00")]),
                    node("order_places", children=[node("traypoint_food", pos=(-0.55, 0.2)),
                                                   node("traypoint_juice", pos=(0.6, 0.25))]),
                ])


def assortment():
    return node("assortment", pos=ASSORTMENT_OUT, children=[
        node("bench", pos=local((0, -3.9)), components=[sprite("ForestBench", 95)]),
        basket("meat_green_basket", (-5.3, -3.1), "food_meatburger", "food_greenburger"),
        basket("panini_sausage_basket", (-2.6, -3.1), "food_panini", "food_sausageburger"),
        node("tray_pool", pos=local((0, -3.35)), components=[sprite("ForestTrayStack", 101), circle(1.05)],
             children=[tray(i) for i in range(1, 5)]),
        thermos("apple_juice", (2.35, -2.85)),
        thermos("orange_juice", (3.95, -2.85)),
        thermos("kiwi_juice", (5.55, -2.85)),
    ])


# --- customers

def cloud_item(name):
    return node(name, pos=(-0.58, 0.08) if "food" in name else (0.62, 0.08), scale=0.72, active=False,
                components=[sprite(ITEM_SPRITE[name], 41)],
                children=[node("marks", pos=(0.35, -0.35), children=[
                    node("success_mark", scale=[0, 0, 0], components=[sprite("ForestTick", 43)]),
                    node("fail_mark", scale=[0, 0, 0], components=[sprite("ForestCross", 43)])])])


def customer(name, face):
    body = node("body", components=[
        sprite(face, 20), animator("ForestCustomer"),
        {"type": "ForestFeedingCustomer", "fields": {"_controller": ref("SceneController")}},
    ], children=[node("Telo", children=[node("Ruka_2", children=[
        node("a_0013", pos=(0.62, 0.85), components=[sprite("ForestPaw", 30)]),
        node("dishes_11", pos=(0.72, 1.05), scale=0.55, components=[sprite(None, 29)]),
    ])])])
    cloud = node("helper_cloud", pos=(-1.5, 3.4), active=False, children=[
        node("switcher", children=[node("cloud_wish_char", components=[animator("ForestCloud"), {"type": "ForestCloudWish"}],
                                        children=[node("cloud_base", components=[sprite("ForestCloud", 40)], children=[
                                            node("staff_" + ES_SMALL + "ontainer", children=[
                                                node("food_container", children=[cloud_item(n) for n in FOODS]),
                                                node("drink_container", children=[cloud_item(n) for n in DRINKS]),
                                            ])])])])])
    bar = node("patience_bar", pos=(0, 2.65), scale=[0, 0, 0], children=[
        node("frame", components=[sprite("ForestPatienceFrame", 44)]),
        node("progress", pos=(-3.1, 0), scale=[0.71, 1, 1], components=[sprite("ForestPatienceFill", 45)]),
    ])
    # Its collider (which receives a dragged tray) is off while it waits off stage; a visit switches it on.
    return node(name, pos=(-30, -1.4), tag="customer", components=[box((1.8, 2.4), (0, 1.2), enabled=False)], children=[
        body,
        node("shadow", pos=(0.1, 0.02), components=[sprite("ForestShadow", 19)]),
        bar,
        cloud,
        node("tray_place", pos=(-0.95, 0.35)),
    ])


def scene():
    forest = node("forest", children=[
        node("backdrop", pos=(-6.5, 0.6), components=[sprite("ForestBackdrop", -100)]),
        node("meadow", pos=(-6.5, -3.2), components=[sprite("ForestMeadow", -90)]),
        *[node(f"tree_{i}", pos=p, scale=s, components=[sprite(k, -80 + i)])
          for i, (p, s, k) in enumerate([((-22.5, 1.3), 1.2, "ForestPine"), ((-19.0, 1.0), 1.0, "ForestOak"),
                                         ((-15.5, 1.6), 1.3, "ForestPine"), ((-11.8, 0.9), 0.9, "ForestOak"),
                                         ((-8.2, 1.5), 1.1, "ForestPine"), ((-1.0, 2.2), 0.8, "ForestPine"),
                                         ((6.9, 1.4), 1.15, "ForestOak"), ((8.6, 1.2), 0.9, "ForestPine")])],
        *[node(f"bush_{i}", pos=p, components=[sprite("ForestBush", -70)])
          for i, p in enumerate([(-20.5, -1.9), (-13.5, -2.2), (-9.3, -1.9), (8.2, -2.0)])],
        node("mushrooms", pos=(-17.0, -2.6), components=[sprite("ForestMushrooms", -60)]),
        node("rug", pos=(-0.5, -1.05), components=[sprite("ForestRug", -50)]),
        node("birds", pos=(6.4, 3.55), components=[sprite("ForestBirds", -40), animator("ForestBirds")]),
        node("lizard", pos=(-11, -1.95), active=False, components=[sprite("ForestLizard", 18), animator("ForestLizard")]),
        node("lizard_left", pos=(-11, -1.95)),
        node("lizard_right", pos=(11, -1.95)),
        node("start_points", children=[node(f"start_{i + 1}", pos=p) for i, p in enumerate(STARTS)]),
        node("seats", pos=(0, 0), children=[node(f"seat_{i + 1}", pos=p) for i, p in enumerate(SEATS)]),
        node("customers", children=[customer(n, f) for n, f in CUSTOMERS]),
        assortment(),
    ])
    a = "forest/assortment/"
    fields = {
        "_sittinPointsPool": ref("forest/seats"),
        "_startPointsPool": ref("forest/start_points"),
        "_customerPool": [ref(f"forest/customers/{n}/body") for n, _ in CUSTOMERS],
        "_foodAsortment": ref("forest/assortment"),
        "_paniniButton": ref(a + "panini_sausage_basket/Panini"),
        "_meatBurgerButton": ref(a + "meat_green_basket/MeatBurger"),
        "_sausageBurgerButton": ref(a + "panini_sausage_basket/SausageBurger"),
        "_greenBurgerButton": ref(a + "meat_green_basket/GreenBurger"),
        "_orangeJuiceButton": ref(a + "orange_thermos"),
        "_kiwiJuiceButton": ref(a + "kiwi_thermos"),
        "_appleJuiceButton": ref(a + "apple_thermos"),
        "_lizardGirl": ref("forest/lizard"),
        "_leftLizardPoint": ref("forest/lizard_left"),
        "_rightLizardPoint": ref("forest/lizard_right"),
        "_birds": ref("forest/birds"),
    }
    return {"objects": [
        cafe.main_camera("#9FD8F5FF", (-16, 0, -10)),
        {"template": "BackButton"},
        node("SceneController", components=[{"type": "ForestController", "fields": fields}]),
        forest,
    ]}


# --- animation controllers

def controller(states, default, triggers, lengths, loops=(), events=None, exits=None, after=None):
    """`triggers` lead from any state; `after` maps (state, trigger) to a state entered by that trigger
    once the state's clip has ended; `exits` leave a state by themselves at its end."""
    events = events or {}
    after = after or {}
    transitions = [{"to": target, "conditions": [{"parameter": t}]} for t, target in triggers.items()]
    for (source, t), target in after.items():
        transitions.append({"from": source, "to": target, "exitTime": 1.0, "conditions": [{"parameter": t}]})
    for source, target in (exits or {}).items():
        transitions.append({"from": source, "to": target, "exitTime": 1.0})
    clips = []
    for s in states:
        clip = {"name": s, "length": lengths.get(s, 1.0)}
        if s in loops:
            clip["loop"] = True
        if s in events:
            clip["events"] = [{"time": t, "method": m} for t, m in events[s]]
        clips.append(clip)
    return {
        "clips": clips,
        "parameters": [{"name": t, "type": "trigger"} for t in dict.fromkeys(list(triggers) + [t for _, t in after])],
        "states": states,
        "defaultState": default,
        "transitions": transitions,
    }


ANIMATIONS = {
    "ForestCustomer": controller(
        ["idle", "walk_talk_foot", "walk_foot", "sit", "forest_eating", "forest_drinkin", "idle_sit",
         "sit_on_chair_joy", "Char_sad_on_chair", "sit_on_chair_sad", "walk_out"], "idle",
        {"Char_sit": "sit", "eat_food": "forest_eating", "drink_juice": "forest_drinkin",
         "char_joy": "sit_on_chair_joy", "Char_sad_on_chair": "Char_sad_on_chair", "Char_walk_out": "walk_out"},
        {"forest_eating": 1.5, "forest_drinkin": 1.5, "walk_foot": 0.8, "walk_out": 0.8},
        loops=("idle", "walk_talk_foot", "walk_foot", "sit", "idle_sit", "walk_out"),
        events={"forest_eating": [(0.1, "Start" + ES_CAPITAL + "hompingSound"), (1.3, "EndChompingSound")],
                "forest_drinkin": [(0.1, "StartDrinkingSound")]},
        exits={"Char_sad_on_chair": "sit_on_chair_sad"},
        # Set as the next item's trigger is set, "idle_sit" waits for the end of that item's clip.
        after={("forest_eating", "idle_sit"): "idle_sit", ("forest_drinkin", "idle_sit"): "idle_sit"}),
    # The hide clip's last moment takes the cloud away; a seated customer shows it again.
    "ForestCloud": controller(["cloud_idle", "cloud_hide"], "cloud_idle", {"cloud_wish_hide": "cloud_hide"},
                              {"cloud_hide": 0.4}, loops=("cloud_idle",), events={"cloud_hide": [(0.4, "HideCloud")]},
                              exits={"cloud_hide": "cloud_idle"}),
    "ForestBirds": controller(["birds_idle", "worried"], "birds_idle", {"worried": "worried"}, {"worried": 1.5},
                              loops=("birds_idle",), exits={"worried": "birds_idle"}),
    "ForestLizard": controller(["lizard_run"], "lizard_run", {}, {"lizard_run": 0.5}, loops=("lizard_run",)),
}


# --- sprites

INK = "#3E2723"


def burger(bun, filling, extra=""):
    return (f'<ellipse cx="50" cy="38" rx="40" ry="24" fill="{bun}" stroke="{INK}" stroke-width="2.5"/>'
            '<circle cx="36" cy="28" r="2.5" fill="#FFF8E1"/><circle cx="52" cy="24" r="2.5" fill="#FFF8E1"/>'
            '<circle cx="64" cy="30" r="2.5" fill="#FFF8E1"/>'
            '<path d="M10 50 Q20 58 30 50 Q40 58 50 50 Q60 58 70 50 Q80 58 90 50" stroke="#7CB342" stroke-width="6" fill="none"/>'
            f'<rect x="12" y="54" width="76" height="12" rx="5" fill="{filling}" stroke="{INK}" stroke-width="2"/>' + extra +
            f'<path d="M12 70 L88 70 Q86 86 50 86 Q14 86 12 70 Z" fill="{bun}" stroke="{INK}" stroke-width="2.5"/>')


def juice(colour, fruit):
    return ('<path d="M26 20 L74 20 L68 92 L32 92 Z" fill="#E3F2FD" stroke="#546E7A" stroke-width="2.5"/>'
            f'<path d="M29 40 L71 40 L67 90 L33 90 Z" fill="{colour}"/>'
            '<rect x="58" y="4" width="5" height="40" fill="#EF5350" transform="rotate(14 60 24)"/>' + fruit)


def thermos_svg(colour, fruit):
    return (f'<rect x="14" y="18" width="56" height="92" rx="14" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            '<rect x="20" y="8" width="44" height="14" rx="5" fill="#90A4AE" stroke="#37474F" stroke-width="2"/>'
            '<rect x="66" y="58" width="20" height="9" rx="3" fill="#78909C" stroke="#37474F" stroke-width="2"/>'
            '<circle cx="42" cy="62" r="17" fill="#FFFFFF" stroke="#37474F" stroke-width="2"/>' + fruit)


APPLE = '<circle cx="42" cy="64" r="10" fill="#E53935"/><path d="M42 54 L44 48" stroke="#5D4037" stroke-width="2"/><ellipse cx="47" cy="51" rx="4" ry="2" fill="#7CB342"/>'
ORANGE = '<circle cx="42" cy="63" r="10" fill="#FB8C00"/><circle cx="39" cy="60" r="2" fill="#FFCC80"/>'
KIWI = '<circle cx="42" cy="63" r="10" fill="#9CCC65" stroke="#6D4C41" stroke-width="2.5"/><circle cx="42" cy="63" r="3" fill="#F1F8E9"/>'


def animal(fur, inner, ears, nose="#4E342E", mask=""):
    """A seated animal seen from the side-front, facing right."""
    return (f'<ellipse cx="50" cy="102" rx="32" ry="30" fill="{fur}" stroke="{INK}" stroke-width="2.5"/>'
            f'<ellipse cx="58" cy="106" rx="17" ry="18" fill="{inner}"/>'
            f'<ellipse cx="34" cy="130" rx="13" ry="5" fill="{fur}" stroke="{INK}" stroke-width="2"/>'
            f'<ellipse cx="66" cy="130" rx="13" ry="5" fill="{fur}" stroke="{INK}" stroke-width="2"/>' + ears +
            f'<ellipse cx="54" cy="48" rx="34" ry="30" fill="{fur}" stroke="{INK}" stroke-width="2.5"/>' + mask +
            f'<ellipse cx="70" cy="58" rx="17" ry="12" fill="{inner}"/>'
            '<circle cx="50" cy="42" r="5" fill="#212121"/><circle cx="72" cy="42" r="5" fill="#212121"/>'
            '<circle cx="51.5" cy="40.5" r="1.6" fill="#FFFFFF"/><circle cx="73.5" cy="40.5" r="1.6" fill="#FFFFFF"/>'
            f'<ellipse cx="80" cy="54" rx="5" ry="4" fill="{nose}"/>'
            '<path d="M66 64 Q74 70 82 63" stroke="#4E342E" stroke-width="2.5" fill="none"/>'
            '<circle cx="40" cy="56" r="5" fill="#F48FB1" opacity="0.55"/>')


FOX_EARS = (f'<path d="M28 34 L30 2 L52 22 Z" fill="#EF6C00" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M66 22 L82 0 L84 34 Z" fill="#EF6C00" stroke="{INK}" stroke-width="2"/>')
BEAR_EARS = (f'<circle cx="30" cy="22" r="11" fill="#8D6E63" stroke="{INK}" stroke-width="2"/>'
             f'<circle cx="78" cy="22" r="11" fill="#8D6E63" stroke="{INK}" stroke-width="2"/>')
HEDGEHOG_SPIKES = "".join(f'<path d="M{x} {y} L{x - 10} {y - 16} L{x + 6} {y - 4} Z" fill="#5D4037"/>'
                          for x, y in [(26, 36), (34, 24), (46, 18), (60, 18), (72, 24), (20, 54), (18, 74), (22, 94)])
RACCOON_EARS = (f'<path d="M26 30 L30 6 L48 22 Z" fill="#78909C" stroke="{INK}" stroke-width="2"/>'
                f'<path d="M64 20 L80 4 L82 30 Z" fill="#78909C" stroke="{INK}" stroke-width="2"/>')
RACCOON_MASK = '<path d="M38 38 Q50 30 62 40 Q72 32 84 40 L84 48 Q72 52 62 46 Q50 52 38 46 Z" fill="#37474F"/>'


def tree_pine():
    return ('<rect x="44" y="150" width="12" height="30" fill="#6D4C41"/>'
            '<path d="M50 4 L86 70 L14 70 Z" fill="#2E7D32" stroke="#1B5E20" stroke-width="2"/>'
            '<path d="M50 40 L92 116 L8 116 Z" fill="#388E3C" stroke="#1B5E20" stroke-width="2"/>'
            '<path d="M50 80 L98 158 L2 158 Z" fill="#43A047" stroke="#1B5E20" stroke-width="2"/>')


def tree_oak():
    return ('<rect x="42" y="110" width="18" height="70" fill="#795548" stroke="#4E342E" stroke-width="2"/>'
            '<circle cx="50" cy="60" r="44" fill="#66BB6A" stroke="#2E7D32" stroke-width="2"/>'
            '<circle cx="24" cy="88" r="26" fill="#81C784" stroke="#2E7D32" stroke-width="2"/>'
            '<circle cx="78" cy="86" r="24" fill="#4CAF50" stroke="#2E7D32" stroke-width="2"/>'
            '<circle cx="36" cy="48" r="5" fill="#E53935"/><circle cx="66" cy="70" r="5" fill="#E53935"/>')


def backdrop():
    hills = ('<path d="M0 70 Q40 40 90 62 Q140 30 200 58 Q250 36 300 60 Q350 44 400 56 L400 100 L0 100 Z" fill="#A5D6A7"/>'
             '<path d="M0 80 Q60 60 120 78 Q190 56 260 76 Q340 62 400 74 L400 100 L0 100 Z" fill="#81C784"/>')
    sun = '<circle cx="300" cy="18" r="10" fill="#FFF59D"/>'
    clouds = ('<ellipse cx="60" cy="20" rx="16" ry="6" fill="#FFFFFF"/><ellipse cx="70" cy="16" rx="10" ry="6" fill="#FFFFFF"/>'
              '<ellipse cx="200" cy="14" rx="18" ry="6" fill="#FFFFFF"/>')
    return '<rect width="400" height="100" fill="#B3E5FC"/>' + sun + clouds + hills


def meadow():
    blades = "".join(f'<path d="M{x} 12 L{x + 2} 2 L{x + 4} 12" stroke="#558B2F" stroke-width="1" fill="none"/>'
                     for x in range(2, 440, 9))
    flowers = "".join(f'<circle cx="{x}" cy="{18 + (x * 7) % 14}" r="1.8" fill="{c}"/>'
                      for x, c in zip(range(11, 440, 23), ["#FFEB3B", "#F06292", "#FFFFFF", "#BA68C8"] * 20))
    return '<rect width="440" height="40" fill="#7CB342"/>' + blades + flowers


def rug():
    squares = "".join(
        f'<rect x="{x}" y="{y}" width="20" height="10" fill="{"#E53935" if (x // 20 + y // 10) % 2 == 0 else "#FFFFFF"}"/>'
        for x in range(0, 240, 20) for y in range(0, 40, 10))
    return (f'<g transform="skewX(-8) translate(4 0)">{squares}</g>'
            '<rect x="0" y="0" width="240" height="40" fill="none" stroke="#B71C1C" stroke-width="2"/>')


SPRITES = {
    "ForestBackdrop": ((40, 10), "#B3E5FC", (400, 100), backdrop()),
    "ForestMeadow": ((44, 4), "#7CB342", (440, 40), meadow()),
    "ForestPine": ((3.2, 5.8), "#388E3C", (100, 180), tree_pine()),
    "ForestOak": ((3.4, 6.0), "#66BB6A", (100, 180), tree_oak()),
    "ForestBush": ((2.4, 1.2), "#558B2F", (80, 40),
                   '<ellipse cx="22" cy="26" rx="20" ry="14" fill="#689F38"/><ellipse cx="50" cy="22" rx="24" ry="18" fill="#7CB342"/>'
                   '<ellipse cx="64" cy="28" rx="14" ry="11" fill="#558B2F"/><circle cx="40" cy="16" r="3" fill="#E91E63"/>'),
    "ForestMushrooms": ((1.4, 0.9), "#D32F2F", (56, 36),
                        '<rect x="14" y="18" width="6" height="16" fill="#FFF8E1"/><path d="M4 20 Q17 0 30 20 Z" fill="#D32F2F"/>'
                        '<circle cx="14" cy="12" r="2" fill="#FFFFFF"/><rect x="38" y="22" width="5" height="12" fill="#FFF8E1"/>'
                        '<path d="M30 24 Q40 8 52 24 Z" fill="#E53935"/>'),
    "ForestRug": ((12, 2.0), "#E53935", (240, 40), rug()),
    "ForestBench": ((24, 2.4), "#8D6E63", (240, 24),
                    '<rect x="0" y="0" width="240" height="8" rx="3" fill="#A1887F" stroke="#5D4037" stroke-width="1.5"/>'
                    '<rect x="0" y="8" width="240" height="16" fill="#8D6E63"/>'
                    + "".join(f'<path d="M{x} 8 L{x} 24" stroke="#6D4C41" stroke-width="1"/>' for x in range(16, 240, 16))),
    "ForestBasket": ((2.8, 1.3), "#A1887F", (112, 52),
                     '<path d="M4 8 L108 8 L98 50 L14 50 Z" fill="#D7A86E" stroke="#6D4C41" stroke-width="2.5"/>'
                     + "".join(f'<path d="M{x} 10 L{x + 4} 48" stroke="#A1785A" stroke-width="2"/>' for x in range(14, 100, 10))
                     + '<path d="M8 22 L104 22 M10 36 L102 36" stroke="#A1785A" stroke-width="2"/>'),
    "ForestLid": ((1.25, 0.2), "#8D6E63", (50, 8), '<rect width="50" height="8" rx="3" fill="#A1785A" stroke="#5D4037" stroke-width="1.5"/>'),
    "ForestSign": ((0.9, 0.9), "#FFE0B2", (40, 40),
                   '<circle cx="20" cy="20" r="18" fill="#FFE0B2" stroke="#8D6E63" stroke-width="3"/>'),
    "ForestTrayStack": ((2.6, 0.6), "#BCAAA4", (104, 24),
                        '<rect x="4" y="14" width="96" height="8" rx="4" fill="#8D6E63"/><rect x="2" y="8" width="100" height="8" rx="4" fill="#A1887F"/>'
                        '<rect x="0" y="2" width="104" height="8" rx="4" fill="#BCAAA4" stroke="#5D4037" stroke-width="1.5"/>'),
    "ForestTray": ((2.4, 0.8), "#D7CCC8", (96, 32),
                   '<rect x="2" y="4" width="92" height="24" rx="10" fill="#D7CCC8" stroke="#5D4037" stroke-width="3"/>'
                   '<rect x="10" y="10" width="76" height="12" rx="5" fill="#EFEBE9"/>'),
    "ForestTrayGlow": ((2.9, 1.2), "#FFF59D", (116, 48), '<ellipse cx="58" cy="24" rx="56" ry="22" fill="#FFF59D" opacity="0.8"/>'),
    "ForestThermosApple": ((1.4, 2.2), "#C62828", (90, 116), thermos_svg("#C62828", APPLE)),
    "ForestThermosOrange": ((1.4, 2.2), "#EF6C00", (90, 116), thermos_svg("#EF6C00", ORANGE)),
    "ForestThermosKiwi": ((1.4, 2.2), "#558B2F", (90, 116), thermos_svg("#558B2F", KIWI)),
    "ForestThermosButton": ((0.4, 0.2), "#37474F", (20, 10), '<rect width="20" height="10" rx="4" fill="#37474F"/>'),
    "ForestStreamApple": ((0.12, 0.6), "#FFD54F", (6, 30), '<rect width="6" height="30" rx="3" fill="#FFD54F"/>', (0.5, 1)),
    "ForestStreamOrange": ((0.12, 0.6), "#FFA726", (6, 30), '<rect width="6" height="30" rx="3" fill="#FFA726"/>', (0.5, 1)),
    "ForestStreamKiwi": ((0.12, 0.6), "#AED581", (6, 30), '<rect width="6" height="30" rx="3" fill="#AED581"/>', (0.5, 1)),
    "ForestGlassEmpty": ((0.55, 0.7), "#E3F2FD", (44, 56),
                         '<path d="M4 4 L40 4 L35 54 L9 54 Z" fill="#E3F2FD" stroke="#546E7A" stroke-width="2.5"/>'),
    "ForestJuiceApple": ((0.42, 0.35), "#FFD54F", (34, 28), '<path d="M0 0 L34 0 L30 28 L4 28 Z" fill="#FFD54F"/>'),
    "ForestJuiceOrange": ((0.42, 0.35), "#FFA726", (34, 28), '<path d="M0 0 L34 0 L30 28 L4 28 Z" fill="#FFA726"/>'),
    "ForestJuiceKiwi": ((0.42, 0.35), "#AED581", (34, 28), '<path d="M0 0 L34 0 L30 28 L4 28 Z" fill="#AED581"/>'),
    "ForestGreenBurger": ((1.0, 0.9), "#7CB342", (100, 90),
                          burger("#FFB74D", "#8BC34A", '<circle cx="34" cy="60" r="4" fill="#33691E"/><circle cx="64" cy="60" r="4" fill="#33691E"/>')),
    "ForestMeatBurger": ((1.0, 0.9), "#6D4C41", (100, 90),
                         burger("#FFB74D", "#6D4C41", '<rect x="12" y="50" width="76" height="5" fill="#FFEB3B"/>')),
    "ForestSausageBurger": ((1.0, 0.9), "#E57373", (100, 90),
                            '<path d="M8 50 Q50 20 92 50 Q50 36 8 50 Z" fill="#FFCC80" stroke="#3E2723" stroke-width="2.5"/>'
                            '<rect x="6" y="44" width="88" height="18" rx="9" fill="#D84315" stroke="#3E2723" stroke-width="2.5"/>'
                            '<path d="M16 52 Q24 46 32 52 Q40 58 48 52 Q56 46 64 52 Q72 58 80 52" stroke="#FFEB3B" stroke-width="3" fill="none"/>'
                            '<path d="M8 58 Q50 88 92 58 Q50 70 8 58 Z" fill="#FFB74D" stroke="#3E2723" stroke-width="2.5"/>'),
    "ForestPanini": ((1.0, 0.9), "#FFCC80", (100, 90),
                     '<path d="M6 30 L94 22 L94 46 L6 54 Z" fill="#FFCC80" stroke="#3E2723" stroke-width="2.5"/>'
                     '<path d="M6 54 L94 46 L94 52 L6 60 Z" fill="#E57373"/><path d="M6 60 L94 52 L94 56 L6 64 Z" fill="#FFF176"/>'
                     '<path d="M6 64 L94 56 L94 72 L6 80 Z" fill="#FFB74D" stroke="#3E2723" stroke-width="2.5"/>'
                     + "".join(f'<path d="M{x} 30 L{x + 12} 50" stroke="#A1785A" stroke-width="2.5"/>' for x in range(18, 90, 16))),
    "ForestAppleJuice": ((0.6, 0.75), "#FFD54F", (100, 100), juice("#FFD54F", '<circle cx="50" cy="66" r="9" fill="#E53935"/>')),
    "ForestKiwiJuice": ((0.6, 0.75), "#AED581", (100, 100),
                        juice("#AED581", '<circle cx="50" cy="66" r="9" fill="#9CCC65" stroke="#6D4C41" stroke-width="2"/><circle cx="50" cy="66" r="3" fill="#F1F8E9"/>')),
    "ForestOrangeJuice": ((0.6, 0.75), "#FFA726", (100, 100), juice("#FFA726", '<circle cx="50" cy="66" r="9" fill="#FB8C00" stroke="#E65100" stroke-width="2"/>')),
    "ForestTick": ((0.9, 0.9), "#43A047", (60, 60),
                   '<circle cx="30" cy="30" r="27" fill="#66BB6A" stroke="#1B5E20" stroke-width="3"/>'
                   '<path d="M16 31 L26 42 L45 19" stroke="#FFFFFF" stroke-width="7" fill="none" stroke-linecap="round"/>'),
    "ForestCross": ((0.9, 0.9), "#E53935", (60, 60),
                    '<circle cx="30" cy="30" r="27" fill="#EF5350" stroke="#B71C1C" stroke-width="3"/>'
                    '<path d="M19 19 L41 41 M41 19 L19 41" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>'),
    "ForestCloud": ((3.0, 1.96), "#FFFFFF", (92, 60),
                    '<path d="M20 48 C4 48 4 28 18 26 C18 10 40 6 46 18 C54 4 78 8 76 26 C90 26 90 48 74 48 Z" '
                    'fill="#FFFFFF" stroke="#90A4AE" stroke-width="2.5"/>'
                    '<circle cx="70" cy="55" r="4" fill="#FFFFFF" stroke="#90A4AE" stroke-width="2"/>'),
    "ForestPatienceFrame": ((6.6, 1.2), "#37474F", (66, 12), '<rect width="66" height="12" rx="5" fill="#37474F"/><rect x="2" y="2" width="62" height="8" rx="4" fill="#ECEFF1"/>'),
    "ForestPatienceFill": ((8.7, 0.8), "#66BB6A", (87, 8), '<rect width="87" height="8" rx="4" fill="#66BB6A"/>', (0, 0.5)),
    "ForestFox": ((1.7, 2.3), "#EF6C00", (110, 140), animal("#EF6C00", "#FFF3E0", FOX_EARS), (0.5, 0)),
    "ForestBear": ((1.8, 2.3), "#8D6E63", (110, 140), animal("#8D6E63", "#D7CCC8", BEAR_EARS), (0.5, 0)),
    "ForestHedgehog": ((1.7, 2.2), "#A1887F", (110, 140), HEDGEHOG_SPIKES + animal("#A1887F", "#FFE0B2", ""), (0.5, 0)),
    "ForestRaccoon": ((1.7, 2.3), "#90A4AE", (110, 140), animal("#90A4AE", "#ECEFF1", RACCOON_EARS, mask=RACCOON_MASK), (0.5, 0)),
    "ForestPaw": ((0.4, 0.3), "#8D6E63", (32, 24), f'<ellipse cx="16" cy="12" rx="14" ry="10" fill="#A1887F" stroke="{INK}" stroke-width="2"/>'),
    "ForestShadow": ((1.8, 0.35), "#33691E", (72, 14), '<ellipse cx="36" cy="7" rx="34" ry="6" fill="#33691E" opacity="0.45"/>'),
    "ForestBirds": ((2.6, 1.2), "#5D4037", (104, 48),
                    '<path d="M0 40 L104 34" stroke="#5D4037" stroke-width="5"/>'
                    '<ellipse cx="30" cy="26" rx="12" ry="10" fill="#42A5F5" stroke="#0D47A1" stroke-width="2"/><circle cx="36" cy="22" r="2" fill="#212121"/><path d="M41 24 L47 26 L41 28 Z" fill="#FFA000"/>'
                    '<ellipse cx="70" cy="22" rx="12" ry="10" fill="#EF5350" stroke="#B71C1C" stroke-width="2"/><circle cx="64" cy="18" r="2" fill="#212121"/><path d="M59 20 L53 22 L59 24 Z" fill="#FFA000"/>'),
    "ForestLizard": ((1.6, 0.5), "#7CB342", (80, 24),
                     '<path d="M2 12 Q20 4 40 10 L64 8 Q76 10 78 12 Q76 16 64 16 L40 16 Q20 20 2 12 Z" fill="#8BC34A" stroke="#33691E" stroke-width="2"/>'
                     '<circle cx="70" cy="11" r="1.8" fill="#212121"/>'
                     '<path d="M30 16 L26 23 M50 16 L54 23 M34 9 L30 2 M54 8 L58 2" stroke="#33691E" stroke-width="2.5"/>'),
}
ITEM_SPRITE = {"food_greenburger": "ForestGreenBurger", "food_meatburger": "ForestMeatBurger",
               "food_sausageburger": "ForestSausageBurger", "food_panini": "ForestPanini",
               "apple_juice": "ForestAppleJuice", "kiwi_juice": "ForestKiwiJuice", "orange_juice": "ForestOrangeJuice"}


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "ForestFeeding.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
    write_library("ForestFeeding.json", sprite_library(SPRITES))
