#!/usr/bin/env python3
"""Writes the forest barbecue scene (assets/scenes/ForestSorter.json), its animation controllers and
its sprites (assets/sprites/ForestSorter.json with SVG drawings of our own).

The scene is regular (three customers with the same parts, two skewers, three ingredient kinds with
pools of six, four diners at two tables), so it is generated. Run from the repository root after a
change; the output is committed. The forest backdrop, trees and some animals are the forest feeding
game's drawings.

World layout (camera size 5 at the origin): customers walk at y -2.6 from x -12 to the counter place
at x -3.6 and off to x 12. The skewer is filled at the counter point (-1.4, -2.2), where it lies
level after its -59.2 degree turn; the ingredient bins stand below it, the sauce bottles to the right
and the grill at (3, -1.2). Two tables with four diners sit at the back, either side of the central
tree at x 0.
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "feeding", "content"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "feeding", "forest", "content"))
import make_forest_feeding as forest  # noqa: E402  node (with rotation), circle, box, ref, controller, animal
import make_cafe_feeding as cafe  # noqa: E402  the cafe's scene helpers
from make_cafe_feeding import animator, write  # noqa: E402
from make_cafe_sprites import SVG  # noqa: E402

node, ref, controller = forest.node, forest.ref, forest.controller
INK = forest.INK

KINDS = ["meat", "tomato", "sausage"]
PIECE = {"meat": "1meat", "tomato": "1tomato", "sausage": "2sausage"}
SAUCES = ["ketchup", "mustard", "mayo"]
SAUCE_COLOUR = {"ketchup": "#D32F2F", "mustard": "#FBC02D", "mayo": "#FFF8E1"}
SLOTS = [("slot_a", KINDS), ("slot_b", KINDS), ("slot_c", ["meat", "tomato"])]
CUSTOMERS = [("bear_cust", "ForestBear"), ("fox_cust", "ForestFox"), ("hare_cust", "ForestSorterHare")]
DINERS = [("diner_hedgehog", "ForestHedgehog"), ("diner_raccoon", "ForestRaccoon"),
          ("diner_fox", "ForestFox"), ("diner_bear", "ForestBear")]
GRILL = (3, -1.2)
COUNTER = (-1.4, -2.2)
TURN = 59.2  # degrees the skewer turns back at the counter
U = (math.cos(math.radians(TURN)), math.sin(math.radians(TURN)))
V = (-U[1], U[0])


def sprite(name, order=0, layer=None, color=None):
    fields = {"sortingOrder": order}
    if name:
        fields["sprite"] = name
    if layer:
        fields["sortingLayer"] = layer
    if color:
        fields["color"] = color
    return {"type": "SpriteRenderer", "fields": fields}


def bg(name, order):
    return sprite(name, order, "Background")


def polygon(points, enabled=False):
    return {"type": "PolygonCollider2D", "enabled": enabled,
            "fields": {"points": [[round(x, 3), round(y, 3)] for x, y in points]}}


def rect_points(w, h):
    return [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]


def on_skewer(d, e=0.0):
    """A skewer-local point that lies d along and e across the skewer once it is turned level."""
    return (round(d * U[0] + e * V[0], 3), round(d * U[1] + e * V[1], 3))


def grill_local(world):
    return (round(world[0] - GRILL[0], 3), round(world[1] - GRILL[1], 3))


def particles(name, pos, colour, active=False, size=0.25):
    return node(name, pos=pos, active=active, components=[{
        "type": "ParticleSystem",
        "fields": {"duration": 2.0, "looping": True, "playOnAwake": True, "startSize": size,
                   "startColor": colour, "startLifetime": 1.5, "rateOverTime": 8}}])


# --- the grill

def piece(kind, order=110):
    return node(PIECE[kind], active=False, children=[
        node("raw", components=[sprite("ForestSorterRaw" + kind.title(), order)]),
        node("fried", active=False, components=[sprite("ForestSorterFried" + kind.title(), order)]),
    ])


def kind_bin(kind, world):
    return node(kind, pos=grill_local(world), components=[sprite("ForestSorterBin" + kind.title(), 105),
                                                          polygon(rect_points(1.2, 0.8))],
                children=[node(kind + "pool", pos=(0, 0.1), children=[piece(kind) for _ in range(6)])])


def skewer(name):
    splats = [node(f"{s}_splat_{i + 1}", pos=on_skewer(-1.2 + 0.4 * i, 0.1),
                   components=[sprite("ForestSorterSplat" + s.title(), 112, color="#FFFFFF00"),
                               {"type": "BoxCollider2D", "enabled": False, "fields": {"size": [0.42, 0.42]}}])
              for s in SAUCES for i in range(7)]
    layers = [node(s, children=[x for x in splats if x["name"].startswith(s + "_")]) for s in SAUCES]
    corners = [on_skewer(d, e) for d, e in [(-1.75, -0.3), (1.75, -0.3), (1.75, 0.3), (-1.75, 0.3)]]
    return node(name, components=[sprite("ForestSorterSkewer", 109), polygon(corners)], children=[
        particles("smoke", on_skewer(0, 0.35), "#ECEFF1B0", size=0.2),
        *[node(f"ingredientpoint{i + 1}", pos=on_skewer(-1.05 + 0.7 * i, 0.02)) for i in range(4)],
        node("skewerpoint", pos=on_skewer(1.6, 0.02)),
        node("helperPoint1", pos=on_skewer(-1.2, 0.1)),
        node("helperPoint2", pos=on_skewer(1.2, 0.1)),
        *layers,
    ])


def grill():
    bottles = [node(s, pos=grill_local((1.3 + 0.85 * i, -3.7)),
                    components=[sprite("ForestSorterBottle" + s.title(), 120),
                                {"type": "CircleCollider2D", "enabled": False, "fields": {"radius": 0.45}}])
               for i, s in enumerate(SAUCES)]
    # The lid stands open (its own picture) until it is closed over the skewer: then its closed look,
    # with the roast dial, shows instead.
    cap = node("grillcap", pos=(0, 1.0), components=[
        sprite("ForestSorterLidOpen", 114), animator("ForestSorterGrillCap"),
        {"type": "BoxCollider2D", "enabled": False, "fields": {"size": [3.4, 1.4], "offset": [0, 0.2]}}], children=[
        node("grillcapclosed", active=False, children=[
            node("closed_lid", components=[sprite("ForestSorterLid", 117)]),
            node("dial", pos=(0, 0.05), components=[sprite("ForestSorterDial", 118)]),
            node("indicatorarrow", pos=(0, 0.05), components=[sprite("ForestSorterNeedle", 119)]),
            particles("littlesmoke", (0, 0.6), "#CFD8DCB0", size=0.15),
        ])])
    return node("grill", pos=GRILL, components=[sprite("ForestSorterGrill", 115)], children=[
        node("ingredients", children=[
            kind_bin("meat", (-2.7, -3.8)), kind_bin("tomato", (-1.4, -3.8)), kind_bin("sausage", (-0.1, -3.8)),
            node("sauces", children=bottles),
        ]),
        cap,
        particles("main_smoke", (0, 1.9), "#B0BEC5C0", size=0.35),
        node("skewer", pos=(2.9, -1.2), children=[
            node("skewer_jar", pos=(0, -0.2), components=[sprite("ForestSorterJar", 111)]),
            node("skewerpool", children=[skewer("skewer_1"), skewer("skewer_2")]),
        ]),
    ])


# --- customers

def order_picture(order_base):
    """The order picture (and the sticker's layout): the skewer, the sauce, then three slot groups."""
    def pic_piece(kind):
        long = PIECE[kind].startswith("2")
        # A long piece covers its slot and the next one, 0.56 further on.
        return node(PIECE[kind], pos=(0.51 if long else 0, 0), active=False,
                    components=[sprite("ForestSorterRaw" + kind.title(), order_base + 2, color="#FFFFFF00")])
    return node("Barbecue", children=[
        node("skewer_pic", active=False, components=[sprite("ForestSorterSkewerPic", order_base, color="#FFFFFF00")]),
        node("Sauce", pos=(0.95, 0.05), children=[
            node(s, active=False, components=[sprite("ForestSorterDrop" + s.title(), order_base + 3, color="#FFFFFF00")])
            for s in SAUCES]),
        *[node(name, pos=(-0.56 + 0.56 * i, 0), scale=0.55, children=[pic_piece(k) for k in kinds])
          for i, (name, kinds) in enumerate(SLOTS)],
    ])


def customer(name, look):
    clouds = node("Clouds", pos=(1.35, 3.0), children=[
        node("cloud_main", scale=[1, 1, 1], components=[sprite("ForestSorterCloud", 50)]),
        node("cloud_middle", pos=(-0.95, -0.95), components=[sprite("ForestSorterCloudPuff", 50)]),
        node("cloud_small", pos=(-1.3, -1.3), scale=[0.6, 0.6, 1], components=[sprite("ForestSorterCloudPuff", 50)]),
    ])
    orders = node("Orders", pos=(1.35, 3.05), children=[node("Food", children=[order_picture(52)])])
    character = node("character", components=[sprite(look, 40), animator("ForestSorterCustomer")], children=[
        node("Telo", children=[node("Ruka_1", children=[
            node("stuff_ctrlr", pos=(0.75, 1.0)),
            node("a_0012", pos=(0.72, 0.95), components=[sprite("ForestPaw", 45)]),
        ])])])
    return node(name, pos=(-30, -2.6), components=[forest.box((1.6, 2.4), (0, 1.2), enabled=False)],
                children=[character, node("Helper_clouds", children=[clouds, orders])])


# --- the diners

def diner(name, look):
    return node(name, pos=(0, 20), scale=0.6, components=[
        sprite(look, 10, "Background"), animator("ForestSorterDiner"),
        {"type": "SorterBgCustomer", "fields": {"_characterTransform": ref("back/diners/" + name)}}], children=[
        node("Telo", children=[node("Ruka_2", children=[
            node("dishes_11", pos=(0.75, 1.1), scale=0.8, components=[sprite(None, 12, "Background")])])]),
        node("shot_target", pos=(0.1, 1.9)),
    ])


def table(name, x):
    def holder(hname, pos, kind):
        return node(hname, pos=pos, children=[
            node(f"{kind}_{i + 1}", active=False, components=[bg(f"ForestSorter{kind.title()}{i + 1}", 3)])
            for i in range(2)])
    return node(name, pos=(x, 0.45), components=[bg("ForestSorterTable", 2), {
        "type": "BackgroundMug", "fields": {
            "_mugPoints": [ref(f"back/{name}/seat_left"), ref(f"back/{name}/seat_right")],
            "_leftFoodOnMugTray": ref(f"back/{name}/left_food"),
            "_rightFoodOnMugTray": ref(f"back/{name}/right_food"),
            "_leftDrinkOnMugTray": ref(f"back/{name}/left_drink"),
            "_rightDrinkOnMugTray": ref(f"back/{name}/right_drink")}}], children=[
        node("seat_left", pos=(-1.25, -0.45)),
        node("seat_right", pos=(1.25, -0.45)),
        holder("left_food", (-0.5, 0.5), "plate"), holder("left_drink", (-0.15, 0.55), "cup"),
        holder("right_food", (0.5, 0.5), "plate"), holder("right_drink", (0.15, 0.55), "cup"),
    ])


# --- the sticker

def ui_rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                "pivot": list(pivot), "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def ui_image(name, pos, size, picture, active=False, alpha=0):
    colour = "#FFFFFF%02X" % round(alpha * 255)
    return node(name, active=active, components=[
        ui_rect(pos, size), {"type": "Image", "fields": {"sprite": picture, "color": colour,
                                                         "preserveAspect": True, "raycastTarget": False}}])


def sticker():
    def slot(name, x, kinds):
        return node(name, components=[ui_rect((x, 0), (60, 60))], children=[
            ui_image(PIECE[k], (35 if PIECE[k].startswith("2") else 0, 0), (100 if PIECE[k].startswith("2") else 48, 44),
                     "ForestSorterRaw" + k.title()) for k in kinds])
    barbecue = node("Barbecue", components=[ui_rect((0, 0), (400, 60))], children=[
        ui_image("skewer_pic", (-10, 0), (330, 22), "ForestSorterSkewerPic"),
        node("Sauce", components=[ui_rect((170, 0), (40, 40))], children=[
            ui_image(s, (0, 0), (34, 34), "ForestSorterDrop" + s.title()) for s in SAUCES]),
        *[slot(name, -110 + 70 * i, kinds) for i, (name, kinds) in enumerate(SLOTS)],
    ])
    panel = node("HelpSticker", active=True, components=[
        # Top right, clear of the clock in the middle and the wallet on the left.
        ui_rect((0, 70), (400, 60), anchor=(1, 1), pivot=(1, 1)),
        {"type": "Image", "fields": {"sprite": "ForestSorterSticker", "color": "#FFFFFF00", "raycastTarget": False}}],
        children=[barbecue])
    return node("StickerCanvas", components=[
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": 5}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}}], children=[panel])


def scene():
    back = node("back", children=[
        node("backdrop", pos=(0, 1.2), components=[bg("ForestBackdrop", -100)]),
        node("meadow", pos=(0, -3.2), components=[bg("ForestMeadow", -95)]),
        *[node(f"tree_{i}", pos=p, scale=s, components=[bg(k, -90 + i)])
          for i, (p, s, k) in enumerate([((-8.3, 1.4), 1.1, "ForestPine"), ((8.4, 1.5), 1.15, "ForestOak"),
                                         ((-3.2, 2.6), 0.7, "ForestPine"), ((3.4, 2.7), 0.7, "ForestPine")])],
        node("central_tree", pos=(0, 1.9), scale=0.95, components=[bg("ForestOak", -80)]),
        *[node(f"bush_{i}", pos=p, components=[bg("ForestBush", -70)]) for i, p in enumerate([(-7.2, -0.4), (7.4, -0.5)])],
        table("table_left", -5.6),
        table("table_right", 5.6),
        node("diners", children=[diner(n, look) for n, look in DINERS]),
    ])
    stand = node("stand", children=[
        node("counter", pos=(2.4, -3.55), components=[sprite("ForestSorterCounter", 100)]),
        node("points", children=[node("Start_point", pos=(-12, -2.6)), node("Final_point", pos=(-3.6, -2.6)),
                                 node("After_service_point", pos=(12, -2.6))]),
        node("cooking_points", children=[node("select_ingredient_point", pos=COUNTER),
                                         node("grillpoint", pos=(3, -0.6))]),
        node("grill_helper_point", pos=(3, 0.1)),
        grill(),
        node("customers", children=[customer(n, look) for n, look in CUSTOMERS]),
    ])
    fields = {
        "_customers": ref("stand/customers"),
        "_points": ref("stand/points"),
        "_coockingpoints": ref("stand/cooking_points"),
        "_grill": ref("stand/grill"),
        "_helpSticker": ref("StickerCanvas/HelpSticker"),
        "_grillHelperPoint": ref("stand/grill_helper_point"),
        "_cupidController": ref("LumoCupid"),
        "_centralTree": ref("back/central_tree"),
    }
    diners = {
        "_backgroundCustomers": [ref(f"back/diners/{n}") for n, _ in DINERS],
        "_backgroundMugs": [ref("back/table_left"), ref("back/table_right")],
    }
    return {"objects": [
        cafe.main_camera("#9FD8F5FF"),
        {"template": "BackButton"},
        {"template": "Game/Prefabs/LumoCupid"},
        node("SceneController", components=[{"type": "ForestSorterController", "fields": fields},
                                            {"type": "SorterBgCustomersController", "fields": diners}]),
        back,
        stand,
        sticker(),
    ]}


# --- animation controllers

SEATED = {"forest_eat_put_back": [(0.3, "TakeFoodFromTray"), (1.7, "PutFoodBackToTray")],
          "forest_drinkin_put_back": [(0.3, "TakeDrinkFromTray"), (1.7, "PutDrinkBackToTray")]}
DINER_STATES = ["idle_sit_talk", "forest_drinkin_put_back", "sit_on_chair_joy", "forest_eat_put_back", "rjet3"]
ANIMATIONS = {
    "ForestSorterCustomer": controller(
        ["idle", "walk_talk_foot", "walk_foot", "wait_idle", "joy"], "idle",
        {"wait_order": "wait_idle", "receive_order": "joy"}, {"joy": 1.5},
        loops=("idle", "walk_talk_foot", "walk_foot", "wait_idle"), exits={"joy": "idle"}),
    "ForestSorterGrillCap": controller(["Grill_open", "Grill_close"], "Grill_open", {},
                                       {"Grill_open": 0.5, "Grill_close": 0.5}),
    "ForestSorterDiner": controller(DINER_STATES, "idle_sit_talk", {}, {s: 2.0 for s in DINER_STATES}, events=SEATED),
}


# --- sprites

def svg_skewer():
    """The stick drawn along 59.2 degrees, so that it lies level once turned back at the counter."""
    w, h = 180, 300  # 0.01 world units a pixel
    x0, y0 = w / 2 - 175 * U[0], h / 2 + 175 * U[1]
    x1, y1 = w / 2 + 175 * U[0], h / 2 - 175 * U[1]
    return (w, h, f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" stroke="#8D6E63" stroke-width="7" stroke-linecap="round"/>'
                  f'<circle cx="{x0:.1f}" cy="{y0:.1f}" r="9" fill="#5D4037"/>')


def meat(fill, dark):
    return (f'<rect x="6" y="8" width="48" height="44" rx="12" fill="{fill}" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M16 22 Q30 16 44 24 M14 36 Q30 30 46 38" stroke="{dark}" stroke-width="4" fill="none"/>')


def tomato(fill):
    return (f'<circle cx="30" cy="32" r="24" fill="{fill}" stroke="{INK}" stroke-width="2.5"/>'
            '<path d="M22 10 L30 16 L38 10 L34 18 L30 14 L26 18 Z" fill="#558B2F"/>'
            '<circle cx="22" cy="26" r="4" fill="#FFFFFF" opacity="0.5"/>')


def sausage(fill, mark):
    return (f'<rect x="4" y="12" width="112" height="30" rx="15" fill="{fill}" stroke="{INK}" stroke-width="2.5"/>'
            + "".join(f'<path d="M{x} 16 L{x + 8} 38" stroke="{mark}" stroke-width="3"/>' for x in range(24, 100, 18)))


def bin_svg(inner):
    return ('<path d="M4 16 L116 16 L104 76 L16 76 Z" fill="#A1887F" stroke="#4E342E" stroke-width="3"/>'
            '<ellipse cx="60" cy="16" rx="56" ry="10" fill="#D7CCC8" stroke="#4E342E" stroke-width="3"/>' + inner)


def bottle(colour, label):
    return (f'<rect x="14" y="30" width="44" height="84" rx="12" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="26" y="8" width="20" height="26" rx="4" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            '<rect x="30" y="0" width="12" height="10" rx="3" fill="#37474F"/>'
            f'<rect x="20" y="58" width="32" height="30" rx="4" fill="#FFFFFF" stroke="{INK}" stroke-width="2"/>'
            f'<text x="36" y="80" font-size="18" text-anchor="middle" fill="{INK}" font-family="sans-serif">{label}</text>')


def splat(colour):
    return (f'<path d="M20 6 Q30 0 36 10 Q46 12 40 22 Q44 34 30 32 Q20 40 14 30 Q2 28 8 18 Q4 6 20 6 Z" '
            f'fill="{colour}" stroke="#5D4037" stroke-width="1.5"/>')


def drop(colour):
    return f'<path d="M20 2 Q34 22 32 28 Q30 38 20 38 Q10 38 8 28 Q6 22 20 2 Z" fill="{colour}" stroke="{INK}" stroke-width="2.5"/>'


HARE_EARS = (f'<ellipse cx="40" cy="8" rx="9" ry="26" fill="#BDBDBD" stroke="{INK}" stroke-width="2"/>'
             f'<ellipse cx="66" cy="6" rx="9" ry="26" fill="#BDBDBD" stroke="{INK}" stroke-width="2"/>'
             '<ellipse cx="40" cy="9" rx="4" ry="18" fill="#F8BBD0"/><ellipse cx="66" cy="7" rx="4" ry="18" fill="#F8BBD0"/>')

SPRITES = {
    "ForestSorterHare": ((1.7, 2.5), "#BDBDBD", (110, 160),
                         f'<g transform="translate(0 20)">{forest.animal("#BDBDBD", "#FAFAFA", HARE_EARS)}</g>', (0.5, 0)),
    "ForestSorterSkewer": ((1.8, 3.0), "#8D6E63", svg_skewer()[:2], svg_skewer()[2]),
    "ForestSorterSkewerPic": ((2.0, 0.14), "#8D6E63", (200, 14),
                              '<rect x="0" y="4" width="200" height="6" rx="3" fill="#8D6E63"/><circle cx="6" cy="7" r="6" fill="#5D4037"/>'),
    "ForestSorterRawMeat": ((0.6, 0.6), "#E57373", (60, 60), meat("#E57373", "#FFCDD2")),
    "ForestSorterFriedMeat": ((0.6, 0.6), "#6D4C41", (60, 60), meat("#8D4E2A", "#4E2A14")),
    "ForestSorterRawTomato": ((0.6, 0.6), "#E53935", (60, 60), tomato("#E53935")),
    "ForestSorterFriedTomato": ((0.6, 0.6), "#8E2418", (60, 60), tomato("#9A3B24")),
    "ForestSorterRawSausage": ((1.25, 0.45), "#F48FB1", (120, 54), sausage("#F48FB1", "#EC407A")),
    "ForestSorterFriedSausage": ((1.25, 0.45), "#A0522D", (120, 54), sausage("#A0522D", "#5D2E0F")),
    "ForestSorterBinMeat": ((1.2, 0.8), "#A1887F", (120, 80),
                            bin_svg('<rect x="30" y="6" width="26" height="18" rx="6" fill="#E57373"/>'
                                    '<rect x="60" y="4" width="26" height="18" rx="6" fill="#EF9A9A"/>')),
    "ForestSorterBinTomato": ((1.2, 0.8), "#A1887F", (120, 80),
                              bin_svg('<circle cx="44" cy="12" r="11" fill="#E53935"/><circle cx="72" cy="10" r="11" fill="#EF5350"/>')),
    "ForestSorterBinSausage": ((1.2, 0.8), "#A1887F", (120, 80),
                               bin_svg('<rect x="24" y="4" width="70" height="12" rx="6" fill="#F48FB1"/>'
                                       '<rect x="30" y="12" width="64" height="10" rx="5" fill="#F06292"/>')),
    "ForestSorterBottleKetchup": ((0.72, 1.14), "#D32F2F", (72, 116), bottle("#D32F2F", "K")),
    "ForestSorterBottleMustard": ((0.72, 1.14), "#FBC02D", (72, 116), bottle("#FBC02D", "M")),
    "ForestSorterBottleMayo": ((0.72, 1.14), "#FFF8E1", (72, 116), bottle("#FFF8E1", "Y")),
    "ForestSorterSplatKetchup": ((0.42, 0.36), "#D32F2F", (46, 40), splat("#D32F2F")),
    "ForestSorterSplatMustard": ((0.42, 0.36), "#FBC02D", (46, 40), splat("#FBC02D")),
    "ForestSorterSplatMayo": ((0.42, 0.36), "#FFF8E1", (46, 40), splat("#FFF8E1")),
    "ForestSorterDropKetchup": ((0.3, 0.3), "#D32F2F", (40, 40), drop("#D32F2F")),
    "ForestSorterDropMustard": ((0.3, 0.3), "#FBC02D", (40, 40), drop("#FBC02D")),
    "ForestSorterDropMayo": ((0.3, 0.3), "#FFF8E1", (40, 40), drop("#FFF8E1")),
    "ForestSorterGrill": ((3.6, 2.0), "#37474F", (180, 100),
                          '<rect x="4" y="8" width="172" height="70" rx="10" fill="#455A64" stroke="#212121" stroke-width="3"/>'
                          + "".join(f'<path d="M{x} 14 L{x} 72" stroke="#263238" stroke-width="4"/>' for x in range(20, 170, 16))
                          + '<rect x="20" y="78" width="10" height="22" fill="#37474F"/><rect x="150" y="78" width="10" height="22" fill="#37474F"/>'
                          '<path d="M14 40 Q90 30 166 40" stroke="#FF7043" stroke-width="5" fill="none" opacity="0.8"/>'),
    "ForestSorterLid": ((3.4, 1.1), "#546E7A", (170, 55),
                        '<path d="M4 52 Q4 6 85 6 Q166 6 166 52 Z" fill="#607D8B" stroke="#212121" stroke-width="3"/>'
                        '<rect x="70" y="0" width="30" height="10" rx="4" fill="#37474F"/>'),
    "ForestSorterLidOpen": ((3.4, 1.6), "#546E7A", (170, 80),
                            '<path d="M14 78 L30 8 Q90 -6 150 8 L160 78 Z" fill="#607D8B" stroke="#212121" stroke-width="3"/>'
                            '<path d="M40 60 L50 18 Q90 10 130 18 L138 60 Z" fill="#455A64"/>'
                            '<rect x="70" y="0" width="30" height="9" rx="4" fill="#37474F"/>'),
    "ForestSorterDial": ((0.6, 0.6), "#ECEFF1", (60, 60),
                         '<circle cx="30" cy="30" r="27" fill="#ECEFF1" stroke="#263238" stroke-width="3"/>'
                         '<path d="M30 30 L30 6 A24 24 0 0 1 52 38 Z" fill="#FFCC80"/>'),
    "ForestSorterNeedle": ((0.08, 0.26), "#D32F2F", (8, 26), '<rect x="2" y="0" width="4" height="26" rx="2" fill="#D32F2F"/>', (0.5, 0)),
    "ForestSorterJar": ((0.8, 1.0), "#B0BEC5", (80, 100),
                        '<rect x="6" y="10" width="68" height="88" rx="10" fill="#B0BEC5" stroke="#37474F" stroke-width="3" opacity="0.95"/>'
                        '<rect x="2" y="4" width="76" height="12" rx="4" fill="#78909C"/>'),
    "ForestSorterCounter": ((11.0, 1.8), "#8D6E63", (440, 72),
                            '<rect x="0" y="0" width="440" height="14" rx="4" fill="#BCAAA4" stroke="#5D4037" stroke-width="2"/>'
                            '<rect x="6" y="14" width="428" height="58" fill="#A1887F"/>'
                            + "".join(f'<path d="M{x} 14 L{x} 72" stroke="#8D6E63" stroke-width="2"/>' for x in range(30, 440, 40))),
    "ForestSorterCloud": ((2.6, 1.5), "#FFFFFF", (104, 60),
                          '<path d="M20 52 C2 52 2 30 18 28 C18 10 42 4 50 18 C58 2 86 6 84 26 C100 26 100 52 82 52 Z" '
                          'fill="#FFFFFF" stroke="#90A4AE" stroke-width="2.5"/>'),
    "ForestSorterCloudPuff": ((0.45, 0.35), "#FFFFFF", (36, 28),
                              '<ellipse cx="18" cy="14" rx="16" ry="12" fill="#FFFFFF" stroke="#90A4AE" stroke-width="2"/>'),
    "ForestSorterSticker": ((4, 0.6), "#FFF8E1", (400, 60),
                            '<rect x="2" y="2" width="396" height="56" rx="14" fill="#FFF8E1" stroke="#8D6E63" stroke-width="4"/>'),
    "ForestSorterTable": ((2.0, 1.0), "#8D6E63", (100, 50),
                          '<rect x="0" y="0" width="100" height="12" rx="4" fill="#A1887F" stroke="#5D4037" stroke-width="2"/>'
                          '<rect x="10" y="12" width="8" height="38" fill="#6D4C41"/><rect x="82" y="12" width="8" height="38" fill="#6D4C41"/>'),
    "ForestSorterPlate1": ((0.5, 0.25), "#FFFFFF", (50, 25),
                           '<ellipse cx="25" cy="18" rx="24" ry="6" fill="#FFFFFF" stroke="#90A4AE" stroke-width="2"/>'
                           '<rect x="10" y="8" width="30" height="8" rx="4" fill="#A0522D"/>'),
    "ForestSorterPlate2": ((0.5, 0.25), "#FFFFFF", (50, 25),
                           '<ellipse cx="25" cy="18" rx="24" ry="6" fill="#FFFFFF" stroke="#90A4AE" stroke-width="2"/>'
                           '<circle cx="18" cy="12" r="6" fill="#E53935"/><circle cx="32" cy="12" r="6" fill="#8D4E2A"/>'),
    "ForestSorterCup1": ((0.22, 0.32), "#FFB74D", (22, 32),
                         '<path d="M2 2 L20 2 L17 30 L5 30 Z" fill="#FFB74D" stroke="#5D4037" stroke-width="1.5"/>'),
    "ForestSorterCup2": ((0.22, 0.32), "#AED581", (22, 32),
                         '<path d="M2 2 L20 2 L17 30 L5 30 Z" fill="#AED581" stroke="#5D4037" stroke-width="1.5"/>'),
}


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "ForestSorter.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
    library = {}
    for name, (size, colour, (w, h), body, *pivot) in SPRITES.items():
        path = f"svg/{name}.svg"
        with open(os.path.join("assets", "sprites", path), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
        library[name] = {"size": list(size), "color": colour, "picture": path}
        if pivot:
            library[name]["pivot"] = list(pivot[0])
    with open(os.path.join("assets", "sprites", "ForestSorter.json"), "w", encoding="utf-8") as f:
        json.dump({"sprites": library}, f, indent=1)
        f.write("\n")
