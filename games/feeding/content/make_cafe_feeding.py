#!/usr/bin/env python3
"""Writes the cafe feeding scene (assets/scenes/CafeFeeding.json) and its animation controllers.

The scene's tree is regular (four desserts, four coffees, three salvers, three clients with the same
parts), so it is generated rather than written by hand. Run from the repository root after a change;
the output is committed.
"""
import json
import os

ES_SMALL = "\u0441"  # the Cyrillic letter in "staff_сontainer"
DESSERTS = [f"dessert_{i}" for i in range(4)]
COFFEES = [f"coffee_{i}" for i in range(4, 8)]
PICTURE = {**{f"dessert_{i}": f"dessert_images_{i}" for i in range(4)},
           **{f"coffee_{i}": f"coffee_images_{i}" for i in range(4, 8)}}


def node(name, pos=None, scale=None, components=None, children=None, active=True):
    n = {"name": name}
    if pos is not None:
        n["position"] = list(pos) + [0] * (3 - len(pos))
    if scale is not None:
        n["scale"] = scale if isinstance(scale, list) else [scale, scale, 1]
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def sprite(name, order=0, layer=None, color=None):
    fields = {"sortingOrder": order}
    if name:
        fields["sprite"] = name
    if layer:
        fields["sortingLayer"] = layer
    if color:
        fields["color"] = color
    return {"type": "SpriteRenderer", "fields": fields}


def box(size, offset=(0, 0), enabled=False):
    return {"type": "BoxCollider2D", "enabled": enabled, "fields": {"size": list(size), "offset": list(offset)}}


def animator(controller):
    return {"type": "Animator", "fields": {"controller": "animations/" + controller}}


def product(name):
    if "dessert" in name:
        # Its own sprite is the product at rest and in flight; child 0 its finished look.
        return node(name, scale=0.3, active=False,
                    components=[sprite(PICTURE[name], 4), box((2.6, 2.6))],
                    children=[node("finished", active=False, components=[sprite(PICTURE[name], 4)])])
    return node(name, scale=0.32, active=False, components=[box((2.6, 2.6))],
                children=[node("finished", active=False, components=[sprite(PICTURE[name], 4)]),
                          node("empty_cup", components=[sprite("CafeCupEmpty", 8)]),
                          node("filling_cup", active=False, components=[sprite("CafeCupFilling", 8)])])


def menu(names, pos):
    return node(names[0].split("_")[0] + "_menu_list", pos=pos, scale=0.3,
                children=[node(n, active=False, components=[sprite(PICTURE[n], 5), box((2.6, 2.6))])
                          for n in names])


def machine(kind, pos, menu_pos, show, throw, body, board):
    children = [
        menu(DESSERTS if kind == "dessert" else COFFEES, menu_pos),
        node("tray_placeholder", children=[node("show_point", pos=show), node("throw_point", pos=throw)]),
        node("light", pos=(menu_pos[0] - 0.1, -0.75), active=False, components=[sprite("CafeMachineLight", 3)]),
        # Above the clients waiting by the door (2), which stand behind it in the close-up.
        node("menu_board", pos=board, components=[sprite("CafeMenuBoard", 3)]),
    ]
    if kind == "coffee":
        children.append(node("coffee", pos=(show[0], show[1] + 0.6), components=[{
            "type": "ParticleSystem",
            "fields": {"duration": 1.0, "looping": False, "playOnAwake": False, "startSize": 0.12,
                       "startColor": "#6B3E26FF"}}]))
    return node(kind + "_machine", pos=pos, components=[sprite(body, 2)], children=children)


def salver(i):
    def holder(name, pos, items, scale):
        return node(name, pos=pos, children=[
            node(n, scale=scale, active=False, components=[sprite(PICTURE[n], 2, "Foreground")]) for n in items])
    return node(f"salver_{i}", pos=(-0.32, -2.7), scale=0.2, active=False,
                components=[sprite("CafeSalver", 1, "Foreground")],
                children=[holder("dessert_holder", (-1.5, 0.9), DESSERTS, 1.5),
                          holder("coffee_holder", (1.5, 0.9), COFFEES, 1.5)])


def order_item(name, scale):
    return node(name, pos=(-1.0, 0.1) if "dessert" in name else (1.0, 0.1), scale=scale, active=False,
                components=[sprite(PICTURE[name], 12)],
                children=[node("tick", active=False, components=[sprite("CafeTick", 13)]),
                          node("cross", active=False, components=[sprite("CafeCross", 13)])])


# A client's own scale: it walks from the door at START_SCALE and grows by 0.3 twice on its way to the
# bar, which gives SIT_SCALE, the scale it keeps at the bar and takes again at its chair. The two axes
# differ, so the client's parts undo the difference (COMPENSATE) and the animal keeps its proportions,
# drawn LOOK times its sprite's size at the bar and the chair.
SIT_SCALE = (2.31, 4.51)
START_SCALE = (SIT_SCALE[0] - 0.6, SIT_SCALE[1] - 0.6)
LOOK = 2.2
COMPENSATE = [LOOK / SIT_SCALE[0], LOOK / SIT_SCALE[1], 1]
# The animal is drawn this far (world units at the chair) below its client's position: seated, its lower
# body is below the table top, where the salver stands, so it eats at the table, not on it; at the bar
# it stands behind the counter.
DROP = 0.55


def local(world_offset):
    """The client-local position of an offset given in world units at the bar's scale."""
    return (world_offset[0] / SIT_SCALE[0], world_offset[1] / SIT_SCALE[1])


# How far the animal is drawn below its position while it waits (at START_SCALE).
WAIT_DROP = DROP * START_SCALE[1] / SIT_SCALE[1]


def client(name, face, pos):
    # The wish cloud floats above and to the right of the head, at the same place when seated.
    cloud = node("helper_cloud", pos=local((1.1, 1.7)), scale=COMPENSATE, children=[
        node("cloud_wish_char", components=[animator("CafeCloud")], children=[
            node("cloud_base", scale=0.15, active=False, components=[sprite("CafeCloud", 11)], children=[
                node("staff_" + ES_SMALL + "ontainer", children=[
                    node("dessert_container", children=[order_item(n, 0.5) for n in DESSERTS]),
                    node("coffee_container", children=[order_item(n, 0.65) for n in COFFEES]),
                ])])])])
    character = node("character", pos=local((0, -DROP)), scale=COMPENSATE, components=[sprite(face, 2), animator("CafeClient")], children=[
        node("Telo", children=[node("Ruka_2", children=[
            node("2324_10", pos=(0.22, 0.2), scale=0.12, components=[sprite(None, 3)])])])])
    # The bar's scale is set by the client (its pictures are drawn half as high as they show).
    bar = node("patience_bar", pos=local((0, -0.26)), scale=[0, 0, 1], children=[
        node("frame", components=[sprite("CafePatienceFrame", 11)]),
        node("back", components=[sprite("CafePatienceBack", 12)]),
        node("line", components=[sprite("CafePatienceLine", 13)]),
    ])
    # The tap target is the drawn animal.
    size = (0.55 * COMPENSATE[0], 0.65 * COMPENSATE[1])
    offset = (0, size[1] / 2 + local((0, -DROP))[1])
    return node(name, pos=pos, scale=[START_SCALE[0], START_SCALE[1], 1],
                components=[box(size, offset), {"type": "AnimalFeedingBehavior"}],
                children=[character, cloud, bar])


def chair(name, pos, visible=True):
    return node(name, pos=pos, active=visible, children=[node("chair_img", components=[sprite("CafeChair", 0)])])


def scene():
    table_pos = (0.4, -1.75)
    chairs = node("target_chairs", children=[
        chair("client_chair_left", (-1.79 - table_pos[0], -1.95 - table_pos[1])),
        chair("client_chair_right", (2.55 - table_pos[0], -1.95 - table_pos[1])),
        # A third child lets the chair draw name either chair.
        chair("client_chair_spare", (0, 0), visible=False),
    ])
    cafe = node("cafe_feeding", components=[sprite("CafeWall", -100), animator("CafeBackground")], children=[
        # The floor reaches the back wall at the door's sill (y 1.6): the clients wait on it by the
        # door, and the table and the bar stand on it.
        node("floor", pos=(0, -1.7), scale=[1, 6.6 / 2.8, 1], components=[sprite("CafeFloor", -90)]),
        node("door", pos=(0.15, 1.6 + 2.8 * 0.85 / 2), scale=0.85, components=[sprite("CafeDoor", -80)]),
        node("table_test_left", pos=(-7.4, -2.9), children=[
            node("target_chairs", children=[node("client_chair_right", pos=(0.9, 0.1), children=[
                node("chair_right_img", components=[sprite("CafeChair", -15)])])]),
            node("table_cloth", components=[sprite("CafeTableCloth", -14)]),
        ]),
        node("table_centrall", pos=table_pos, components=[sprite("CafeTable", 1)], children=[chairs]),
        node("bar_counter", pos=(0, -3.95), components=[sprite("CafeBar", 6)], children=[
            node("client_holder", pos=(0.54, 1.2))]),
        node("trash", pos=(-3.4, -2.35), components=[sprite("CafeTrash", 1), animator("CafeTrash")], children=[
            node("lid", pos=(0, 0.45), components=[sprite("CafeTrashLid", 2)]),
            node("label", components=[sprite(None, 2)]),
            node("thrown", pos=(0, 0.55), scale=0.25, active=False, components=[sprite(None, 3)]),
        ]),
        node("available_orders", children=[product(n) for n in DESSERTS + COFFEES]),
        node("machines", children=[
            machine("dessert", (-10.83, -2.95), (1.57, 1.98), (1.5, -0.6), (2.6, -1.0), "CafeDessertMachine", (1.47, 3.12)),
            machine("coffee", (10.28, -3.11), (1.98, 2.0), (1.35, -0.5), (0.4, -0.9), "CafeCoffeeMachine", (1.38, 3.45)),
        ]),
        node("active_salvers", children=[salver(i) for i in range(1, 4)]),
        node("fade_screen", components=[sprite("CafeFadeScreen", 10, color="#00000000")]),
        node("clients_pool",
             components=[{"type": "FeedingClientsSpawner", "fields": {"_controllers": {"path": "SceneController"}}}],
             # In a line on the floor to the right of the door, clear of the back button, the wallet
             # and the clock.
             children=[client("char_dog_mom", "CafeDog", (1.6, 1.3 + WAIT_DROP)),
                       client("char_cat", "CafeCat", (2.7, 1.35 + WAIT_DROP)),
                       client("char_rabbit_dad", "CafeRabbit", (3.8, 1.3 + WAIT_DROP))]),
        node("servicedClients"),
    ])
    return {"objects": [
        main_camera("#4E342EFF"),
        {"template": "BackButton"},
        node("SceneController", components=[{"type": "ClientsFeedingController"}, {"type": "TutorialController"}]),
        cafe,
    ]}


def main_camera(background, position=(0, 0, -10)):
    """The scene's main camera: orthographic size 5 at `position`, cleared to `background`."""
    return {"name": "Main Camera", "tag": "MainCamera", "position": list(position), "components": [
        {"type": "Camera", "fields": {"orthographicSize": 5, "backgroundColor": background,
                                      "clearFlags": "SolidColor"}},
        {"type": "AudioListener"}]}


def controller(states, default, triggers, lengths, loops=()):
    return {
        "clips": [{"name": s, "length": lengths.get(s, 1.0), **({"loop": True} if s in loops else {})}
                  for s in states],
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "states": states,
        "defaultState": default,
        "transitions": [{"to": target, "conditions": [{"parameter": t}]} for t, target in triggers.items()],
    }


ANIMATIONS = {
    "CafeClient": controller(
        ["idle", "walk", "screams", "idle_sit", "sad", "sit_on_chair_joy", "sit_on_chair_sad", "eating_idle",
         "drinking_idle", "take_dessert", "take_coffee_test", "throw_order"], "idle",
        {"Char_move_to_target": "walk", "Char_screams": "screams", "Char_idle": "idle", "Char_idle_sit": "idle_sit",
         "Char_idle_sad": "sad", "Char_idle_joy": "sit_on_chair_joy", "Char_idle_eating": "eating_idle",
         "Char_idle_drinking": "drinking_idle", "Char_take_dessert": "take_dessert",
         "Char_take_coffee": "take_coffee_test", "Char_throw_product": "throw_order"},
        # The two items are handed 2.5 s apart: take - 0.5 + 0.7 + eating must stay below that.
        {"eating_idle": 0.8, "drinking_idle": 0.8, "take_dessert": 1.0, "take_coffee_test": 1.0},
        loops=("idle", "walk", "screams", "idle_sit")),
    "CafeCloud": controller(["cloud_idle", "cloud_show", "cloud_hide"], "cloud_idle",
                            {"cloud_wish_show": "cloud_show", "cloud_wish_hide": "cloud_hide"},
                            {"cloud_show": 0.5, "cloud_hide": 0.5}, loops=("cloud_idle",)),
    "CafeBackground": controller(["bg_idle", "bg_near", "bg_far"], "bg_idle",
                                 {"Bg_move_approach": "bg_near", "bg_move_retraction": "bg_far"},
                                 {"bg_near": 0.5, "bg_far": 0.5}, loops=("bg_idle",)),
    "CafeTrash": controller(["trash_idle", "throw_left", "throw_right"], "trash_idle",
                            {"Left_throw": "throw_left", "Right_throw": "throw_right"},
                            {"throw_left": 0.5, "throw_right": 0.5}, loops=("trash_idle",)),
}


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "CafeFeeding.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
