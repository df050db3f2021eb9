#!/usr/bin/env python3
"""Writes the cafe pizza game's two scenes (assets/scenes/CafeSorter.json, the delivery scene, and
assets/scenes/CafeCooking.json, the kitchen), their animation controllers and their sprites
(assets/sprites/CafePizza.json with SVG pictures of our own).

Both trees are regular (five pizzas, three clients with the same parts, two ingredients per recipe),
so they are generated. Run from the repository root after a change; the output is committed.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "feeding", "content"))
# The cafe's scene helpers and drawings: one node, sprite, box, animator and file writer for every scene.
import make_cafe_feeding as cafe  # noqa: E402  the cafe's scene helpers
from make_cafe_feeding import ANIMATIONS as FEEDING_ANIMATIONS  # noqa: E402
from make_cafe_feeding import ES_SMALL, animator, box, controller, node, sprite, write  # noqa: E402
from make_cafe_sprites import SVG, face  # noqa: E402

PIZZAS = [f"pizza_{i}" for i in range(5)]
# Two ingredients a recipe, in card order; no ingredient name holds "dough" or is another's unit minus
# its last two characters.
RECIPES = {"pizza_0": ["tomato", "cheese"], "pizza_1": ["cheese", "mushroom"], "pizza_2": ["tomato", "olive"],
           "pizza_3": ["mushroom", "pepper"], "pizza_4": ["olive", "pepper"]}
INGREDIENTS = ["tomato", "cheese", "mushroom", "olive", "pepper"]
UNITS = 2    # card units per ingredient
PIECES = 3   # pieces on the pizza per ingredient (at least the units)
BOARD = (1.3, 1.0)
PIZZA_SIZE = 3.5

# --- pictures ---

TOPPING = {
    "tomato": '<circle cx="50" cy="50" r="40" fill="#E53935" stroke="#B71C1C" stroke-width="5"/>'
              '<circle cx="50" cy="50" r="22" fill="#EF5350"/><circle cx="38" cy="40" r="5" fill="#FFCDD2"/>',
    "cheese": '<path d="M10 80 L50 12 L90 80 Z" fill="#FFD54F" stroke="#F9A825" stroke-width="5"/>'
              '<circle cx="45" cy="60" r="8" fill="#FFF59D"/><circle cx="62" cy="48" r="6" fill="#FFF59D"/>',
    "mushroom": '<path d="M12 52 Q50 0 88 52 Z" fill="#A1887F" stroke="#5D4037" stroke-width="5"/>'
                '<rect x="38" y="50" width="24" height="36" rx="6" fill="#EFEBE9" stroke="#5D4037" stroke-width="4"/>',
    "olive": '<ellipse cx="50" cy="50" rx="36" ry="28" fill="#33691E" stroke="#1B5E20" stroke-width="5"/>'
             '<ellipse cx="50" cy="50" rx="12" ry="9" fill="#C62828"/>',
    "pepper": '<path d="M50 14 C86 14 90 60 62 88 C54 96 46 96 38 88 C10 60 14 14 50 14 Z" fill="#43A047" '
              'stroke="#1B5E20" stroke-width="5"/><rect x="45" y="2" width="10" height="16" fill="#33691E"/>',
}
TOPPING_COLOUR = {"tomato": "#E53935", "cheese": "#FFD54F", "mushroom": "#A1887F", "olive": "#33691E",
                  "pepper": "#43A047"}


def pizza_svg(toppings, sauce=True):
    body = ('<circle cx="100" cy="100" r="96" fill="#E0A35A" stroke="#8D5524" stroke-width="5"/>'
            + ('<circle cx="100" cy="100" r="80" fill="#D84315"/>' if sauce else
               '<circle cx="100" cy="100" r="80" fill="#F3D19C"/>'))
    for k, t in enumerate(toppings):
        for j in range(4):
            a = (j * 90 + k * 45) * math.pi / 180
            x, y = 100 + 45 * math.cos(a) - 14, 100 + 45 * math.sin(a) - 14
            body += f'<g transform="translate({x:.0f} {y:.0f}) scale(0.28)">{TOPPING[t]}</g>'
    return body


def bowl(ingredient):
    # The ingredient heaped high over a shallow bowl.
    return (f'<g transform="translate(12 0) scale(0.76)">{TOPPING[ingredient]}</g>'
            '<path d="M4 52 Q50 100 96 52 Z" fill="#90CAF9" stroke="#1565C0" stroke-width="4"/>'
            '<rect x="2" y="48" width="96" height="8" rx="4" fill="#64B5F6" stroke="#1565C0" stroke-width="3"/>')


RACCOON_EARS = ('<circle cx="26" cy="26" r="12" fill="#757575" stroke="#3E2723" stroke-width="2"/>'
                '<circle cx="84" cy="26" r="12" fill="#757575" stroke="#3E2723" stroke-width="2"/>')
RACCOON = face("#9E9E9E", "#EEEEEE", RACCOON_EARS).replace(
    '<circle cx="42" cy="44" r="5"',
    '<path d="M24 40 Q42 30 52 44 Q42 54 24 48 Z M86 40 Q68 30 58 44 Q68 54 86 48 Z" fill="#424242"/>'
    '<circle cx="42" cy="44" r="5"')
BEAR_EARS = ('<circle cx="24" cy="30" r="12" fill="#8D6E63" stroke="#3E2723" stroke-width="2"/>'
             '<circle cx="86" cy="30" r="12" fill="#8D6E63" stroke="#3E2723" stroke-width="2"/>')
COOK = (face("#8D6E63", "#D7CCC8", BEAR_EARS)
        + '<path d="M30 26 Q30 0 55 4 Q80 0 80 26 Z" fill="#FFFFFF" stroke="#9E9E9E" stroke-width="2"/>'
          '<rect x="30" y="22" width="50" height="8" fill="#FFFFFF" stroke="#9E9E9E" stroke-width="2"/>'
          '<rect x="34" y="86" width="42" height="40" rx="6" fill="#FFFFFF" opacity="0.9"/>')

SPRITES = {
    # name: (size in world units, colour, (svg width, svg height), body)
    "CafePizzaWall": ((17.8, 10), "#FFE0B2", (178, 100),
                      '<rect width="178" height="100" fill="#FFE0B2"/>'
                      + "".join(f'<rect x="{x}" y="0" width="9" height="62" fill="#FFCC80"/>' for x in range(0, 178, 18))
                      + '<rect y="62" width="178" height="38" fill="#A1887F"/>'
                      '<rect x="14" y="12" width="40" height="30" rx="3" fill="#B3E5FC" stroke="#6D4C41" stroke-width="3"/>'),
    "CafeKitchenWall": ((17.8, 10), "#E0F2F1", (178, 100),
                        '<rect width="178" height="100" fill="#E0F2F1"/>'
                        + "".join(f'<rect x="{x}" y="{y}" width="10" height="10" fill="#B2DFDB" opacity="0.6"/>'
                                  for x in range(0, 178, 20) for y in range(0, 60, 20))
                        + '<rect y="56" width="178" height="44" fill="#BCAAA4"/>'
                          '<rect y="56" width="178" height="5" fill="#8D6E63"/>'),
    "CafeStove": ((3.4, 3.0), "#78909C", (136, 120),
                  '<rect x="4" y="4" width="128" height="112" rx="10" fill="#90A4AE" stroke="#37474F" stroke-width="5"/>'
                  '<rect x="18" y="18" width="100" height="70" rx="6" fill="#263238"/>'
                  '<circle cx="30" cy="102" r="6" fill="#FFCA28"/><circle cx="50" cy="102" r="6" fill="#FFCA28"/>'),
    "CafeStoveDoor": ((2.6, 1.8), "#546E7A", (104, 72),
                      '<rect x="3" y="3" width="98" height="66" rx="6" fill="#B0BEC5" opacity="0.35" stroke="#37474F" stroke-width="4"/>'
                      '<rect x="38" y="6" width="28" height="6" rx="3" fill="#37474F"/>'),
    "CafeStoveGlow": ((2.4, 1.6), "#FF7043", (96, 64),
                      '<ellipse cx="48" cy="40" rx="44" ry="20" fill="#FF7043" opacity="0.6"/>'),
    "CafeCook": ((0.55, 0.65), "#8D6E63", (110, 130), COOK, (0.5, 0)),
    "CafeRaccoon": ((0.55, 0.65), "#9E9E9E", (110, 130), RACCOON, (0.5, 0)),
    "CafeShovel": ((2.2, 0.5), "#8D6E63", (176, 40),
                   '<rect x="0" y="16" width="110" height="8" rx="4" fill="#6D4C41"/>'
                   '<path d="M106 4 L172 4 L172 36 L106 36 Z" fill="#BCAAA4" stroke="#5D4037" stroke-width="3"/>'),
    "CafePizzaBox": ((1.6, 1.2), "#D7A86E", (128, 96),
                     '<path d="M6 30 L122 30 L122 90 L6 90 Z" fill="#D7A86E" stroke="#6D4C41" stroke-width="4"/>'
                     '<path d="M6 30 L26 6 L102 6 L122 30 Z" fill="#E6BE8A" stroke="#6D4C41" stroke-width="4"/>'
                     '<circle cx="64" cy="60" r="18" fill="#E53935"/><path d="M52 60 L76 60 M64 48 L64 72" '
                     'stroke="#FFFFFF" stroke-width="5"/>'),
    "CafePizzaBoxSmall": ((0.9, 0.7), "#D7A86E", (128, 96),
                          '<path d="M6 20 L122 20 L122 90 L6 90 Z" fill="#D7A86E" stroke="#6D4C41" stroke-width="5"/>'
                          '<circle cx="64" cy="55" r="18" fill="#E53935"/>'),
    "CafeCounter": ((7.0, 2.2), "#6D4C41", (175, 55),
                    '<rect x="0" y="0" width="175" height="10" rx="3" fill="#D7CCC8" stroke="#4E342E" stroke-width="2"/>'
                    '<rect x="5" y="10" width="165" height="45" fill="#8D6E63"/>'
                    + "".join(f'<rect x="{x}" y="16" width="22" height="34" rx="3" fill="#A1887F"/>' for x in range(12, 160, 30))),
    "CafeBoard": ((4.6, 4.2), "#BCAAA4", (92, 84),
                  '<rect x="3" y="3" width="86" height="78" rx="12" fill="#D7A86E" stroke="#8D5524" stroke-width="4"/>'
                  '<path d="M14 20 L78 20 M14 42 L78 42 M14 64 L78 64" stroke="#C8915A" stroke-width="2"/>'),
    "CafeFlour": ((PIZZA_SIZE, PIZZA_SIZE), "#F3D19C", (100, 100),
                  '<circle cx="50" cy="50" r="48" fill="#F3D19C" stroke="#D7A86E" stroke-width="2"/>'),
    "CafeDoughBall": ((1.5, 1.35), "#F3D19C", (66, 60),
                      '<ellipse cx="33" cy="34" rx="30" ry="24" fill="#F3D19C" stroke="#C8915A" stroke-width="3"/>'
                      '<ellipse cx="24" cy="26" rx="8" ry="4" fill="#FFF3E0"/>'),
    "CafeDoughRolled": ((6.0, 6.0), "#F3D19C", (100, 100),
                        '<circle cx="50" cy="50" r="48" fill="#F3D19C" stroke="#C8915A" stroke-width="2"/>'),
    "CafeRollingPin": ((4.2, 0.6), "#A1887F", (168, 24),
                       '<rect x="0" y="8" width="30" height="8" rx="4" fill="#6D4C41"/>'
                       '<rect x="138" y="8" width="30" height="8" rx="4" fill="#6D4C41"/>'
                       '<rect x="28" y="2" width="112" height="20" rx="9" fill="#D7A86E" stroke="#8D5524" stroke-width="2"/>'),
    "CafePizzaBase": ((PIZZA_SIZE, PIZZA_SIZE), "#D84315", (200, 200), pizza_svg([])),
    "CafeRecipeCard": ((4.4, 5.2), "#FFF8E1", (88, 104),
                       '<rect x="3" y="3" width="82" height="98" rx="8" fill="#FFF8E1" stroke="#8D6E63" stroke-width="4"/>'),
    "CafeCardBar": ((1.0, 0.55), "#FFEB3B", (40, 22), '<rect width="40" height="22" rx="8" fill="#FFEB3B" opacity="0.8"/>'),
    "CafeCardBack": ((3.6, 1.1), "#FFE0B2", (72, 22), '<rect width="72" height="22" rx="6" fill="#FFE0B2"/>'),
    "CafeParsley": ((0.4, 0.4), "#2E7D32", (40, 40),
                    '<path d="M20 38 L20 20 M20 20 Q6 12 10 2 Q20 8 20 20 Q34 12 30 2 Q20 8 20 20" '
                    'stroke="#2E7D32" stroke-width="4" fill="#66BB6A"/>'),
    # The brush of the sauce wipe: a soft disc whose pixels the mask reads.
    "CafePizzaBrush": ((1.28, 1.28), "#FFFFFF", (128, 128),
                       '<defs><radialGradient id="g"><stop offset="0.6" stop-color="#FFFFFF" stop-opacity="1"/>'
                       '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
                       '<circle cx="64" cy="64" r="64" fill="url(#g)"/>'),
}
for p in PIZZAS:
    SPRITES["Cafe" + p.title().replace("_", "")] = ((PIZZA_SIZE, PIZZA_SIZE), "#E0A35A", (200, 200),
                                                    pizza_svg(RECIPES[p]))
for ing in INGREDIENTS:
    SPRITES["CafeTopping_" + ing] = ((0.7, 0.7), TOPPING_COLOUR[ing], (100, 100), TOPPING[ing])
    SPRITES["CafeBowl_" + ing] = ((2.4, 2.0), "#90CAF9", (100, 82), bowl(ing))


def pizza_picture(name):
    return "Cafe" + name.title().replace("_", "")


def particles(colour):
    return {"type": "ParticleSystem", "fields": {"duration": 1.0, "looping": True, "playOnAwake": False,
                                                  "startSize": 0.18, "startColor": colour}}


# --- the delivery scene ---

def pizza_client(name, picture, start):
    figure = node("character", components=[sprite(picture, 4), animator("CafePizzaClient")], children=[
        node("Telo", children=[node("Ruka_2", children=[
            node("pizza", pos=(0.25, 0.15), scale=0.5, active=False, components=[sprite("CafePizzaBoxSmall", 7)])])])])
    cloud = node("helper_cloud", pos=(0.55, 1.05), scale=0.2, active=False, children=[
        node("cloud_wish_char", components=[animator("CafeCloud")], children=[
            node("cloud_base", active=False, components=[sprite("CafeCloud", 11)], children=[
                node("staff_" + ES_SMALL + "ontainer", children=[
                    node("pizza_container", pos=(0, 0.1), scale=0.55, children=[
                        node(p, active=False, components=[sprite(pizza_picture(p), 12)]) for p in PIZZAS])])])])])
    return node(name, pos=start, scale=2.4, components=[{"type": "AnimalCafeSorterBehavior"}],
                children=[figure, cloud])


def sorter_scene():
    cook = node("char_tovik_cook", pos=(3.2, -1.9), scale=2.6, components=[
        sprite("CafeCook", 3), animator("CafeCook"),
        {"type": "CookerController", "fields": {
            "pizzaInStove": {"path": "cafe_sorter/stove/stove_anim/pizza_in_stove"},
            "pizzaInPack": {"path": "cafe_sorter/pissa_pack/pissa anim/pisssa_1/pizza"}}}], children=[
        node("Telo", children=[node("Ruka_2", pos=(-0.3, 0.35), children=[
            node("lopata", scale=[0.35, 0.35, 1], components=[sprite("CafeShovel", 4)], children=[
                node("Pizza", pos=(0.75, 0), scale=0.2, active=False, components=[sprite(pizza_picture("pizza_0"), 5)]),
                node("steam", pos=(0.75, 0.3), components=[particles("#ECEFF1CC")])])])])])
    stove = node("stove", pos=(6.2, 0.4), children=[
        node("stove_anim", components=[animator("CafeStove")], children=[
            node("stove_back", components=[sprite("CafeStove", 1)]),
            node("stove_door", pos=(0, 0.25), components=[sprite("CafeStoveDoor", 4)]),
            node("steam", pos=(0, 1.6), components=[particles("#FFFFFFCC")]),
            node("stove_glow", pos=(0, 0.25), active=False, components=[sprite("CafeStoveGlow", 2)]),
            node("pizza_in_stove", pos=(0, 0.1), scale=0.55, active=False,
                 components=[sprite(pizza_picture("pizza_0"), 3)])])])
    pack = node("pissa_pack", pos=(0.9, -2.7), components=[box((1.6, 1.2))], children=[
        node("pissa anim", components=[sprite("CafePizzaBox", 8), animator("CafePizzaBox")], children=[
            node("pisssa_1", children=[
                node("pizza", pos=(0, 0.55), scale=0.25, active=False, components=[sprite(pizza_picture("pizza_0"), 9)])])])])
    root = node("cafe_sorter", components=[sprite("CafePizzaWall", -100)], children=[
        node("floor", pos=(0, -3.6), components=[sprite("CafeFloor", -90)]),
        stove,
        cook,
        node("counter", pos=(-0.6, -3.4), components=[sprite("CafeCounter", 6)]),
        pack,
        node("pizza_container", children=[
            node(p, active=False, components=[sprite(pizza_picture(p), 0)]) for p in PIZZAS]),
        node("spawn_pos", children=[node("spawn_pos_left", pos=(-11, -2.4))]),
        # Off screen on the left; each walks from where it stands to the counter.
        node("clients_pool", components=[{"type": "CafeSorterSpawner"}], children=[
            pizza_client("char_dog_mom", "CafeDog", (-11, -2.4)),
            pizza_client("char_raccoon_dad", "CafeRaccoon", (-11.5, -2.4)),
            pizza_client("char_cat_dad", "CafeCat", (-12, -2.4))]),
        node("serviced_client"),
    ])
    return {"objects": [
        cafe.main_camera("#4E342EFF"),
        {"template": "BackButton"},
        node("SceneController", components=[{"type": "CafeSorterController"}, {"type": "TutorialController"}]),
        root,
    ]}


# --- the kitchen ---

def kitchen_pizza(name):
    groups = []
    for k, ing in enumerate(RECIPES[name]):
        pieces = []
        for j in range(PIECES):
            a = (j * 120 + k * 60) * math.pi / 180
            pieces.append(node(f"{ing}_piece_{j}", pos=(0.95 * math.cos(a), 0.95 * math.sin(a)), active=False,
                               components=[sprite("CafeTopping_" + ing, 5)]))
        groups.append(node(ing, children=pieces))
    parsley = node("parsley", children=[
        node(f"leaf_{j}", pos=(0.45 * math.cos(j * 2.1), 0.45 * math.sin(j * 2.1)), active=False,
             components=[sprite("CafeParsley", 6)]) for j in range(3)])
    return node(name, pos=BOARD, active=False, components=[sprite("CafePizzaBase", 2)],
                children=[node("ingridients", children=groups), parsley])


def recipe_card(name):
    rows = [1.2, -0.6]
    ings = RECIPES[name]
    return node(name, pos=(-11.55, 0.95), active=False, components=[sprite("CafeRecipeCard", 12)], children=[
        node("substrates", children=[
            node(ing, pos=(0, rows[k]), components=[sprite("CafeCardBack", 13)]) for k, ing in enumerate(ings)]),
        node("back_light", pos=(0, rows[0]), components=[sprite("CafeCardBar", 14)]),
        node("ingridient_name", children=[
            node(ing, pos=(-1.1, rows[k]), components=[sprite("CafeTopping_" + ing, 15)]) for k, ing in enumerate(ings)]),
        node("ingredients", children=[
            node(ing, pos=(0.4, rows[k]), children=[
                node(f"{ing}_{u + 1}", pos=(0.75 * u, 0), scale=0.8, components=[sprite("CafeTopping_" + ing, 15)])
                for u in range(UNITS)]) for k, ing in enumerate(ings)]),
    ])


def kitchen_scene():
    containers = node("containers", children=[
        node("dough", children=[
            node("dough_1", pos=(-5.8, -3.4), scale=0.85, components=[sprite("CafeDoughBall", 3), box((1.5, 1.35), enabled=True)]),
            node("dough_2", pos=(-4.4, -3.4), scale=0.85, components=[sprite("CafeDoughBall", 3), box((1.5, 1.35), enabled=True)])]),
        node("product_containers", children=[
            node(p, active=False, children=[
                node(ing, pos=(3.6 + 1.8 * k, -3.3), scale=0.5,
                     components=[sprite("CafeBowl_" + ing, 3), box((2.4, 2.0))])
                for k, ing in enumerate(RECIPES[p])]) for p in PIZZAS]),
    ])
    root = node(ES_SMALL + "ooking_pizza", components=[sprite("CafeKitchenWall", -100)], children=[
        node("table_surface", pos=BOARD, components=[sprite("CafeBoard", 0)]),
        # The sauce cover: the rolled dough's look over the sauced pizza, cleared where the mask is painted.
        node("sauce_cover", pos=BOARD + (0.5,), components=[
            {"type": "SpriteRenderer", "fields": {"sprite": "CafeFlour", "sortingOrder": 3,
                                                  "maskCamera": {"path": "MaskCam"}}}]),
        node("wipe_area", pos=BOARD + (1,), components=[box((PIZZA_SIZE, PIZZA_SIZE), enabled=True)]),
        node("roll_dough", pos=BOARD, scale=0, active=False, components=[sprite("CafeDoughRolled", 6), box((6, 6))]),
        node("rolling_pin", pos=(1.32, -0.7), components=[sprite("CafeRollingPin", 8, color="#FFFFFF00")]),
        node("pizza_container", pos=(0, 0), children=[kitchen_pizza(p) for p in PIZZAS]),
        node("menu_list", children=[recipe_card(p) for p in PIZZAS]),
        node("ingredients", children=[
            node(ing, active=False, components=[sprite("CafeTopping_" + ing, 10)]) for ing in INGREDIENTS]),
        containers,
    ])
    return {"objects": [
        cafe.main_camera("#37474FFF"),
        # Draws no layer into its own kept 100 x 75 target: the sauce mask the brush is stamped into.
        {"name": "MaskCam", "position": [0, 0, -10], "components": [
            {"type": "Camera", "fields": {"orthographicSize": 5, "cullingMask": 0, "clearFlags": "Nothing",
                                          "targetSize": [100, 75], "depth": -1}},
            {"type": "MaskCamera", "fields": {"_dust": {"path": ES_SMALL + "ooking_pizza/sauce_cover"},
                                              "_eraserMaterial": "CafePizzaBrush",
                                              "_backgroundCollider": {"path": ES_SMALL + "ooking_pizza/wipe_area"}}}]},
        {"template": "BackButton"},
        node("SceneController", components=[
            {"type": "CookingPizzaController", "fields": {
                "_rollDough": [[BOARD[0], BOARD[1] - 1.5, 0], [BOARD[0], BOARD[1] + 1.5, 0]],
                "_useSouse": [[BOARD[0] - 1.2, BOARD[1], 0], [BOARD[0] + 1.2, BOARD[1], 0]]}},
            {"type": "TutorialController"}]),
        root,
    ]}


def events(*pairs):
    return [{"time": t, "method": m} for t, m in pairs]


def clip_controller(clips, default, triggers=None):
    """States named like their clips; `clips` maps a name to (length, loop, events)."""
    return {
        "clips": [{"name": n, "length": l, **({"loop": True} if loop else {}), **({"events": ev} if ev else {})}
                  for n, (l, loop, ev) in clips.items()],
        "parameters": [{"name": t, "type": "trigger"} for t in (triggers or {})],
        "states": list(clips),
        "defaultState": default,
        "transitions": [{"to": s, "conditions": [{"parameter": t}]} for t, s in (triggers or {}).items()],
    }


ANIMATIONS = {
    "CafePizzaClient": controller(["idle", "walk", "talk", "walk_out"], "idle",
                                  {"Char_walk": "walk", "Char_idle": "idle", "Char_idle_talk": "talk",
                                   "Char_walk_out": "walk_out"}, {}, loops=("idle", "walk", "talk", "walk_out")),
    "CafeStove": clip_controller({"stove_idle": (1.0, True, None), "stove_open": (0.5, False, None),
                                  "stove_close": (0.5, False, None), "cocking_pizza": (2.0, False, None)},
                                 "stove_idle"),
    "CafePizzaBox": clip_controller({"pack_idle": (1.0, True, None), "open_pack": (0.5, False, None),
                                     "close_pack": (0.5, False, None)}, "pack_idle"),
    # The cook's events: the box picture hidden as the pizza is taken, the pizza shown in the oven as
    # it goes in, taken out of the oven (the steam moves to the shovel) and shown in the box.
    "CafeCook": clip_controller({
        "Char_idle": (1.0, True, None),
        "get_pizza_on_shovel": (1.0, False, events((0.0, "DeactivatePizzaInStove"))),
        "walk_with_shovel_pizza": (1.0, True, None),
        "cook_with_pizza_idle": (1.0, True, None),
        "pizza_to_oven": (1.0, False, events((0.95, "ActivatePizzaInsStove"))),
        "pizza_from_oven": (1.0, False, events((0.1, "DectivatePizzaInsStove"))),
        "pizza_to_pack": (1.0, False, events((0.95, "ActivatePizzInPack"))),
        "walk_with_shovel": (1.0, True, None),
        "hide_shovel": (1.0, False, None)}, "Char_idle"),
}


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "CafeSorter.json"), sorter_scene())
    write(os.path.join("assets", "scenes", "CafeCooking.json"), kitchen_scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
    assert "CafeCloud" in FEEDING_ANIMATIONS  # the wish cloud's controller is the cafe feeding one
    library = {}
    for name, (size, colour, (w, h), body, *pivot) in SPRITES.items():
        with open(os.path.join("assets", "sprites", "svg", name + ".svg"), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
        library[name] = {"size": list(size), "color": colour, "picture": f"svg/{name}.svg"}
        if pivot:
            library[name]["pivot"] = list(pivot[0])
    library["CafePizzaBrush"]["readable"] = True
    write(os.path.join("assets", "sprites", "CafePizza.json"), {"sprites": library})
