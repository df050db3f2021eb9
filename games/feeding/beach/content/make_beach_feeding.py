#!/usr/bin/env python3
"""Writes the beach feeding scene (assets/scenes/BeachFeeding.json), its sprites
(assets/sprites/BeachFeeding.json with SVG pictures of our own) and its animation controllers.

Run from the repository root after a change; the output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
# The cafe's scene helpers: the same node, sprite, animator and file writer for every feeding scene.
import make_cafe_feeding as cafe  # noqa: E402  the cafe's scene helpers
from make_cafe_feeding import animator, node, sprite, write  # noqa: E402
from make_cafe_feeding import box as cafe_box  # noqa: E402

FOODS = ["FOOD_DRINK_YELLOW", "FOOD_DRINK_RED", "FOOD_DRINK_GREEN", "FOOD_DRINK_ORANGE",
         "FOOD_FRUIT_DARKBLUE", "FOOD_FRUIT_GREEN", "FOOD_FRUIT_ORANGE", "FOOD_FRUIT_STRANGE",
         "FOOD_FRUIT_PINK", "FOOD_FRUIT_BROWN"]
# The pool template fields of the controller, by food.
FIELDS = {"FOOD_DRINK_YELLOW": "drinkYellow", "FOOD_DRINK_RED": "drinkRed", "FOOD_DRINK_GREEN": "drinkGreen",
          "FOOD_DRINK_ORANGE": "drinkOrange", "FOOD_FRUIT_DARKBLUE": "fruitDarkblue",
          "FOOD_FRUIT_GREEN": "fruitGreen", "FOOD_FRUIT_ORANGE": "fruitOrange",
          "FOOD_FRUIT_STRANGE": "fruitStrange", "FOOD_FRUIT_PINK": "fruitPink", "FOOD_FRUIT_BROWN": "fruitBrown"}

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'


def drink(juice):
    return ('<path d="M28 20 L72 20 L66 92 L34 92 Z" fill="#E3F2FD" stroke="#455A64" stroke-width="3"/>'
            f'<path d="M31 40 L69 40 L65 88 L35 88 Z" fill="{juice}"/>'
            '<rect x="56" y="4" width="5" height="44" fill="#EC407A" transform="rotate(12 58 26)"/>'
            '<circle cx="40" cy="60" r="4" fill="#FFFFFF" opacity="0.6"/>')


def fruit(kind):
    if kind == "DARKBLUE":  # a bunch of grapes
        berries = "".join(f'<circle cx="{x}" cy="{y}" r="11" fill="#283593" stroke="#1A237E" stroke-width="2"/>'
                          for x, y in [(38, 38), (62, 38), (50, 52), (30, 56), (70, 56), (42, 70), (58, 70), (50, 86)])
        return '<path d="M50 10 L50 28" stroke="#5D4037" stroke-width="4"/>' + berries
    if kind == "GREEN":  # an apple
        return ('<circle cx="50" cy="58" r="32" fill="#7CB342" stroke="#33691E" stroke-width="3"/>'
                '<path d="M50 28 L54 12" stroke="#5D4037" stroke-width="4"/>'
                '<ellipse cx="64" cy="18" rx="10" ry="5" fill="#558B2F"/>')
    if kind == "ORANGE":  # an orange
        return ('<circle cx="50" cy="56" r="34" fill="#FB8C00" stroke="#E65100" stroke-width="3"/>'
                '<circle cx="40" cy="46" r="3" fill="#FFB74D"/><circle cx="58" cy="64" r="3" fill="#FFB74D"/>'
                '<ellipse cx="52" cy="20" rx="9" ry="5" fill="#43A047"/>')
    if kind == "STRANGE":  # a star fruit
        return ('<path d="M50 8 L61 38 L93 38 L67 57 L77 88 L50 69 L23 88 L33 57 L7 38 L39 38 Z" fill="#CDDC39" '
                'stroke="#827717" stroke-width="3"/>'
                '<circle cx="50" cy="50" r="6" fill="#F0F4C3"/>')
    if kind == "PINK":  # a peach
        return ('<circle cx="50" cy="56" r="33" fill="#F48FB1" stroke="#AD1457" stroke-width="3"/>'
                '<path d="M50 24 Q40 56 50 88" stroke="#C2185B" stroke-width="2" fill="none"/>'
                '<ellipse cx="60" cy="20" rx="10" ry="5" fill="#66BB6A"/>')
    return ('<circle cx="50" cy="54" r="34" fill="#795548" stroke="#3E2723" stroke-width="3"/>'  # a coconut
            '<circle cx="40" cy="44" r="5" fill="#3E2723"/><circle cx="60" cy="44" r="5" fill="#3E2723"/>'
            '<circle cx="50" cy="60" r="5" fill="#3E2723"/>')


JUICE = {"YELLOW": "#FDD835", "RED": "#E53935", "GREEN": "#66BB6A", "ORANGE": "#FB8C00"}


def food_svg(name):
    kind = name.split("_")[2]
    return drink(JUICE[kind]) if "DRINK" in name else fruit(kind)


def lion_head(mane, face):
    rays = "".join(f'<circle cx="{50 + 34 * c}" cy="{50 + 34 * s}" r="14" fill="{mane}"/>'
                   for c, s in [(1, 0), (0.7, 0.7), (0, 1), (-0.7, 0.7), (-1, 0), (-0.7, -0.7), (0, -1), (0.7, -0.7)])
    return (rays + f'<circle cx="50" cy="50" r="32" fill="{face}" stroke="#5D4037" stroke-width="2"/>'
            '<circle cx="39" cy="44" r="4.5" fill="#212121"/><circle cx="61" cy="44" r="4.5" fill="#212121"/>'
            '<ellipse cx="50" cy="57" rx="7" ry="5" fill="#5D4037"/>'
            '<path d="M42 66 Q50 72 58 66" stroke="#5D4037" stroke-width="2.5" fill="none"/>')


def lounging(body, towel):
    return (f'<rect x="6" y="64" width="168" height="26" rx="6" fill="{towel}"/>'
            '<rect x="6" y="72" width="168" height="5" fill="#FFFFFF" opacity="0.7"/>'
            f'<ellipse cx="96" cy="60" rx="64" ry="18" fill="{body}" stroke="#5D4037" stroke-width="2"/>'
            f'<ellipse cx="152" cy="64" rx="16" ry="8" fill="{body}"/>')


def customer4():
    return ('<rect x="40" y="120" width="16" height="58" fill="#00695C"/><rect x="64" y="120" width="16" height="58" '
            'fill="#00695C"/><rect x="28" y="62" width="64" height="66" rx="14" fill="#7E57C2"/>'
            '<circle cx="60" cy="36" r="28" fill="#8D5524"/><path d="M32 30 Q60 0 88 30" fill="#212121"/>'
            '<circle cx="50" cy="36" r="4" fill="#222"/><circle cx="70" cy="36" r="4" fill="#222"/>'
            '<path d="M48,48 Q60,58 72,48" stroke="#222" stroke-width="3" fill="none"/>')


PICTURES = {
    **{f"BeachFeeding{n.title().replace('_', '')}": (100, 100, food_svg(n)) for n in FOODS},
    "BeachFeedingTray": (320, 200, '<rect x="10" y="30" width="300" height="150" rx="30" fill="#A1887F" '
                                   'stroke="#4E342E" stroke-width="8"/><rect x="40" y="56" width="240" height="98" '
                                   'rx="20" fill="#D7CCC8"/>'),
    "BeachFeedingTable": (600, 60, '<rect x="0" y="6" width="600" height="20" rx="6" fill="#8D6E63"/>'
                                   '<rect x="10" y="24" width="580" height="34" fill="#A1887F"/>'
                                   '<rect x="0" y="24" width="600" height="4" fill="#6D4C41"/>'),
    "BeachFeedingIcebox": (250, 130, '<rect x="4" y="10" width="242" height="116" rx="14" fill="#E3F2FD" '
                                     'stroke="#1565C0" stroke-width="6"/><rect x="4" y="4" width="242" height="22" '
                                     'rx="8" fill="#1E88E5"/><rect x="14" y="34" width="222" height="84" rx="6" '
                                     'fill="#B3E5FC"/>'),
    "BeachFeedingDoor": (115, 100, '<rect x="3" y="3" width="109" height="94" rx="8" fill="#64B5F6" '
                                   'stroke="#0D47A1" stroke-width="5"/><rect x="14" y="14" width="30" height="72" '
                                   'rx="6" fill="#FFFFFF" opacity="0.35"/><rect x="88" y="38" width="10" '
                                   'height="26" rx="4" fill="#0D47A1"/>'),
    "BeachFeedingUmbrella": (300, 300, '<path d="M150 60 L150 300" stroke="#5D4037" stroke-width="10"/>'
                                       '<path d="M10 140 Q150 -40 290 140 Z" fill="#FF7043" stroke="#BF360C" '
                                       'stroke-width="5"/><path d="M150 140 Q110 30 150 12 Q190 30 150 140 Z" '
                                       'fill="#FFF3E0"/>'),
    "BeachFeedingLeoDad": (180, 100, lounging("#F9A825", "#42A5F5")),
    "BeachFeedingLeoMom": (180, 100, lounging("#FFCA28", "#EC407A")),
    "BeachFeedingPumaPapa": (180, 100, lounging("#A1887F", "#66BB6A")),
    "BeachFeedingLeoDadHead": (100, 100, lion_head("#E65100", "#FBC02D")),
    "BeachFeedingLeoMomHead": (100, 100, lion_head("#FFB300", "#FFE082")),
    "BeachFeedingPumaHead": (100, 100, '<circle cx="26" cy="22" r="14" fill="#8D6E63"/><circle cx="74" cy="22" '
                                       'r="14" fill="#8D6E63"/>' + lion_head("#8D6E63", "#BCAAA4")[0:0] +
                             '<circle cx="50" cy="52" r="34" fill="#A1887F" stroke="#4E342E" stroke-width="2"/>'
                             '<circle cx="39" cy="46" r="4.5" fill="#212121"/><circle cx="61" cy="46" r="4.5" '
                             'fill="#212121"/><ellipse cx="50" cy="60" rx="7" ry="5" fill="#4E342E"/>'),
    "BeachFeedingCustomer4": (120, 180, customer4()),
}

# Sprite name -> (size in world units, placeholder colour, picture file).
SPRITES = {
    **{"BeachFeeding/" + n: ([0.62, 0.62], "#FFFFFF", f"BeachFeeding{n.title().replace('_', '')}") for n in FOODS},
    # The pooled copies that go on the tray and into the hands: the same pictures, drawn larger.
    **{"BeachFeeding/Served/" + n: ([2.4, 2.4], "#FFFFFF", f"BeachFeeding{n.title().replace('_', '')}") for n in FOODS},
    "BeachFeeding/Tray": ([6.4, 4.0], "#A1887F", "BeachFeedingTray"),
    "BeachFeeding/Table": ([10.5, 1.3], "#8D6E63", "BeachFeedingTable"),
    "BeachFeeding/Icebox": ([5.0, 2.6], "#E3F2FD", "BeachFeedingIcebox"),
    "BeachFeeding/Door": ([2.3, 2.0], "#64B5F6", "BeachFeedingDoor"),
    "BeachFeeding/Umbrella": ([3.4, 3.4], "#FF7043", "BeachFeedingUmbrella"),
    "BeachFeeding/LeoDad": ([2.6, 1.45], "#F9A825", "BeachFeedingLeoDad"),
    "BeachFeeding/LeoMom": ([2.6, 1.45], "#FFCA28", "BeachFeedingLeoMom"),
    "BeachFeeding/PumaPapa": ([2.6, 1.45], "#A1887F", "BeachFeedingPumaPapa"),
    "BeachFeeding/LeoDadHead": ([1.0, 1.0], "#FBC02D", "BeachFeedingLeoDadHead"),
    "BeachFeeding/LeoMomHead": ([1.0, 1.0], "#FFE082", "BeachFeedingLeoMomHead"),
    "BeachFeeding/PumaHead": ([0.9, 0.9], "#A1887F", "BeachFeedingPumaHead"),
    "BeachFeeding/Customer1": ([1.5, 2.6], "#F28C28", "BeachCustomer1"),
    "BeachFeeding/Customer2": ([1.5, 2.6], "#F28C28", "BeachCustomer2"),
    "BeachFeeding/Customer3": ([1.5, 2.6], "#F28C28", "BeachCustomer3"),
    "BeachFeeding/Customer4": ([1.5, 2.6], "#7E57C2", "BeachFeedingCustomer4"),
    "BeachFeeding/Sky": ([30, 7.5], "#8FD3F4", "BeachSky"),
    "BeachFeeding/Sea": ([30, 1.6], "#2E86C1", "BeachSea"),
    "BeachFeeding/Sand": ([30, 5.2], "#F2D6A2", "BeachSand"),
    "BeachFeeding/Sun": ([1.6, 1.6], "#FFD93B", "BeachSun"),
    "BeachFeeding/Cloud": ([2.6, 2.0], "#FFFFFF", "BeachBubble"),
    "BeachFeeding/CloudDot": ([0.5, 0.5], "#FFFFFF", "BeachBubbleDot"),
}


def box(size, offset=(0, 0), enabled=True):
    # The beach's colliders are on unless a caller says otherwise (the cafe's start off).
    return cafe_box(size, offset, enabled)


def customer(name, picture, pos):
    icons = [node(f, scale=1.4, active=False, components=[sprite("BeachFeeding/" + f, 62)]) for f in FOODS]
    cloud_group = node("cloud_group", pos=(1.75, 1.5), children=[
        node("cloud", active=False, children=[
            node("main", components=[sprite("BeachFeeding/Cloud", 60)]),
            node("middle", pos=(-1.05, -0.55), components=[sprite("BeachFeeding/CloudDot", 60)]),
            node("small", pos=(-1.25, -0.85), scale=0.6, components=[sprite("BeachFeeding/CloudDot", 60)]),
        ]),
        node("icons", children=[node("holder", pos=(0, 0.1), children=icons)]),
    ])
    character = node("character", components=[sprite(picture, 2), animator("BeachFeedingCustomer")], children=[
        node("Telo", children=[node("Ruka_2", pos=(0.55, -0.1), children=[node("hand", scale=0.45)])])])
    return node(name, pos=pos, components=[box((1.3, 2.4), (0, 0), enabled=False)],
                children=[character, node("shadow", pos=(0, -1.3)),
                          cloud_group])


def idle_figure(name, body, head, pos, head_pos):
    return node(name, pos=pos, components=[animator("BeachFeedingIdle")], children=[
        node("Telo", components=[sprite(body, 10)], children=[
            node("Golova", pos=head_pos, children=[node("head_sprite", components=[sprite(head, 11)])])])])


def seat(name, x):
    return node(name, pos=(x, -1.2), children=[node("Tray_Point", pos=(0, -0.8))])


def icebox():
    # Five food sources behind each door, drawn behind the doors; the icebox's own collider is its lid.
    centre, left, right = 3.8, 2.55, 5.05
    slots = [(-0.6, 0.4), (0, 0.4), (0.6, 0.4), (-0.3, -0.4), (0.3, -0.4)]
    sources = []
    for i, f in enumerate(FOODS):
        cx = left if i < 5 else right
        dx, dy = slots[i % 5]
        sources.append(node(f, pos=(cx - centre + dx, -0.15 + dy),
                            components=[sprite("BeachFeeding/" + f, 21), box((0.58, 0.58))]))
    return node("Icebox", pos=(centre, -3.6), components=[
        sprite("BeachFeeding/Icebox", 20), box((5.0, 0.45), (0, 1.08)),
        {"type": "BeachIcebox", "fields": {"_doorLTransform": {"path": "Icebox/door_left"},
                                            "_doorRTransform": {"path": "Icebox/door_right"}}}],
        children=sources + [
            node("door_left", pos=(left - centre, -0.15), components=[sprite("BeachFeeding/Door", 24), box((2.3, 2.0))]),
            node("door_right", pos=(right - centre, -0.15), components=[sprite("BeachFeeding/Door", 23), box((2.3, 2.0))]),
        ])


def scene():
    templates = [node("item_" + f.lower()[5:], pos=(3.8, -3.6), scale=0.25, components=[sprite("BeachFeeding/Served/" + f, 100)])
                 for f in FOODS]
    fields = {
        "points": {"path": "points"},
        "customers": {"path": "customers"},
        "_trayTemplate": {"path": "Tray"},
        "_outTrayPos": {"path": "tray_out"},
        "_resetTrayPos": {"path": "tray_reset"},
        "tablePosition": {"path": "coins_table"},
        "_cupidController": {"path": "LumoCupid"},
        "_icebox": {"path": "Icebox"},
        "_pumaPapaAnimator": {"path": "idle_figures/puma_papa"},
        "_leoDadAnimator": {"path": "idle_figures/leo_dad"},
        "_leoMomAnimator": {"path": "idle_figures/leo_mom"},
        **{FIELDS[f]: {"path": "food_templates/item_" + f.lower()[5:]} for f in FOODS},
    }
    return {"objects": [
        cafe.main_camera("#8FD3F4FF"),
        {"template": "BackButton"},
        {"template": "Game/Prefabs/LumoCupid"},
        node("SceneController", components=[{"type": "BeachController", "fields": fields}]),
        node("background", children=[
            node("sky", pos=(0, 2.3), components=[sprite("BeachFeeding/Sky", -100)]),
            node("sun", pos=(6.6, 3.7), components=[sprite("BeachFeeding/Sun", -99)]),
            node("sea", pos=(0, -0.1), components=[sprite("BeachFeeding/Sea", -95)]),
            node("sand", pos=(0, -3.0), components=[sprite("BeachFeeding/Sand", -90)]),
            node("umbrella", pos=(-5.6, -1.0), components=[sprite("BeachFeeding/Umbrella", -50)]),
        ]),
        node("idle_figures", children=[
            # Heads toward the middle, so that the cupid's targets stay in view on a 4:3 tablet too.
            idle_figure("leo_dad", "BeachFeeding/LeoDad", "BeachFeeding/LeoDadHead", (-6.6, -2.1), (1.15, 0.45)),
            idle_figure("leo_mom", "BeachFeeding/LeoMom", "BeachFeeding/LeoMomHead", (-5.5, -3.25), (1.15, 0.45)),
            idle_figure("puma_papa", "BeachFeeding/PumaPapa", "BeachFeeding/PumaHead", (-5.7, -4.25), (1.15, 0.4)),
        ]),
        node("table", pos=(0, -1.9), components=[sprite("BeachFeeding/Table", 45)]),
        node("points", children=[node("points_group", children=[
            node("visit_left", pos=(-11, -1.2)), node("visit_right", pos=(11, -1.2)),
            seat("final_left", -3.5), seat("final_middle", 0), seat("final_right", 3.5)])]),
        node("customers", children=[
            customer("visitor_orange", "BeachFeeding/Customer1", (-11, -1.2)),
            customer("visitor_blue", "BeachFeeding/Customer2", (-11, -1.2)),
            customer("visitor_green", "BeachFeeding/Customer3", (11, -1.2)),
            customer("visitor_violet", "BeachFeeding/Customer4", (11, -1.2)),
        ]),
        icebox(),
        node("food_templates", children=templates),
        node("Tray", pos=(-2.9, -3.45), scale=0.35, components=[sprite("BeachFeeding/Tray", 160),
                                                                box((6.4, 4.0))], children=[
            node("Positions", children=[node("place_1", pos=(-1.3, 0.2)), node("place_2", pos=(1.3, 0.2))])]),
        node("tray_out", pos=(-11, -3.45)),
        node("tray_reset", pos=(-11.5, -3.45)),
        node("coins_table", pos=(-4.6, -1.8)),
    ]}


def controller(states, default, clips, triggers, exits=()):
    return {
        "clips": [{"name": s, "length": clips[s][0], **({"loop": True} if clips[s][1] else {})} for s in states],
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "states": states,
        "defaultState": default,
        "transitions": [{"to": target, "conditions": [{"parameter": t}]} for t, target in triggers.items()] +
                       [{"from": a, "to": b, "exitTime": 1.0} for a, b in exits],
    }


ANIMATIONS = {
    # The eating and drinking clips' lengths time each bite (2 s: the food fades from 1.5 s).
    "BeachFeedingCustomer": controller(
        ["idle", "walk", "idle_sit", "Anim_Drinking", "Anim_Eating", "dont_receive"], "idle",
        {"idle": (1.0, True), "walk": (0.6, True), "idle_sit": (1.0, True), "Anim_Drinking": (2.0, False),
         "Anim_Eating": (2.0, False), "dont_receive": (1.0, False)},
        {"walk": "walk", "idle_sit": "idle_sit", "drink": "Anim_Drinking", "eat": "Anim_Eating",
         "dont_receive": "dont_receive"},
        exits=[("Anim_Drinking", "idle_sit"), ("Anim_Eating", "idle_sit")]),
    "BeachFeedingIdle": controller(["idle_chill_out"], "idle_chill_out", {"idle_chill_out": (3.0, True)}, {}),
}


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "BeachFeeding.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
    for name, (w, h, body) in PICTURES.items():
        with open(os.path.join("assets", "sprites", "svg", name + ".svg"), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
    write(os.path.join("assets", "sprites", "BeachFeeding.json"),
          {"sprites": {n: {"size": s, "color": c, "picture": f"svg/{p}.svg"} for n, (s, c, p) in SPRITES.items()}})
