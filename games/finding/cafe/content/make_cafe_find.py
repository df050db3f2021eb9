#!/usr/bin/env python3
"""Writes the cafe lost and found scene (assets/scenes/CafeFind.json), its sprites
(assets/sprites/CafeFind.json with SVG pictures of our own) and its client's animation controller.

The shelf layouts, the cloud store and the three clients are regular, so they are generated. Run from
the repository root after a change; the output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "feeding", "content"))
# The cafe's scene helpers and picture frame: the same node, sprite, box, animator, controller and writer.
from make_cafe_feeding import ES_SMALL, animator, box, controller, main_camera, node, sprite, write  # noqa: E402
from make_cafe_sprites import write_sprites  # noqa: E402

# The things a cloud can ask for, by object name, with the sprite the hands know them by. There are 17
# names for an 18-thing store (three clients draw from the first 14 of a store that loses two to each),
# so the last name comes twice, with the same picture, on the store and on every shelf.
THINGS = [(f"lost_thing_{i}", f"lost_with_shadows_inmages_{i}") for i in range(9)] + [
    ("lost_thing_9", "teddy"), ("lost_thing_10", "lost_with_shadows_inmages_10"),
    ("lost_thing_11", "lost_images_26"), ("lost_thing_12", "lost_images_16"), ("lost_thing_13", "lost_images_9"),
    ("lost_thing_14", "lost_images_1"), ("lost_thing_15", "lost_images_8"), ("lost_thing_16", "lost_images_28")]
STORE = THINGS + [THINGS[-1]]

# Where the shelf's three planks hold the things (world), six a plank, clear of the hand-over point.
SHELF_X = [9.6 + 1.25 * k for k in range(6)]
SHELF_Y = [2.3, 0.75, -0.8]  # the top row below the countdown dial


def shelf_layout(name):
    things = []
    for i, (thing, picture) in enumerate(STORE):
        things.append(node(thing, pos=(SHELF_X[i % 6], SHELF_Y[i // 6]),
                           components=[sprite(picture, 0), box((1.0, 1.0), enabled=True)]))
    return node(name, active=False, children=things)


def store_thing(thing, picture):
    # Its first child is the shadow it casts in the cloud, hidden when the thing is handed over.
    return node(thing, scale=0.8, active=False, components=[sprite(picture, 13)],
                children=[node("shadow", pos=(0, -0.42), components=[sprite("CafeFindThingShadow", 12)])])


def client(name, face, pos):
    character = node("character", scale=3, components=[sprite(face, 2), animator("CafeFindClient")], children=[
        node("Telo", pos=(0, 0.36), scale=0.2, children=[
            node("Ruka_2", pos=(0.9, 0), children=[node("given_thing", scale=0.7, components=[sprite(None, 3)])]),
            node("Ruka_1", pos=(-0.9, 0), children=[node("given_thing", scale=0.7, components=[sprite(None, 3)])]),
        ])])
    cloud = node("helper_cloud", pos=(1.3, 2.9), children=[
        node("cloud_wish_char", components=[animator("CafeCloud")], children=[
            node("cloud_base", scale=0.7, active=False, components=[sprite("CafeCloud", 11)], children=[
                node("staff_" + ES_SMALL + "ontainer", children=[node("lost_things", pos=(0.1, -0.85))])])])])
    # Placed by the client high over the counter; its pictures hang below that point.
    bar = node("patience_bar", scale=[0, 0, 1], children=[
        node("back", pos=(0, -4.4), components=[sprite("CafeFindPatienceBack", 11)]),
        node("line", pos=(-2.0, -4.4), components=[sprite("CafeFindPatienceLine", 12)]),
    ])
    love = node("love_big", pos=(0, 2.3), active=False, components=[sprite("CafeFindHeart", 14)])
    return node(name, pos=pos, components=[box((1.5, 1.9), (0, 0.95)), {"type": "AnimalCafeFindBehavior"}],
                children=[character, cloud, bar, love])


def scene():
    cafe = node("cafe_find", pos=(5, 0), components=[sprite("CafeFindWall", -100)], children=[
        node("floor", pos=(0, -2.8), components=[sprite("CafeFindFloor", -90)]),
        node("door", pos=(-12.4, 0.8), components=[sprite("CafeDoor", -80)]),
        node("sign", pos=(0.2, 3.2), components=[sprite("CafeFindSign", -70)]),
        node("shelf", pos=(7.73, 0.85), components=[sprite("CafeFindShelf", -10)]),
        node("counter", pos=(0.2, -3.25), components=[sprite("CafeFindCounter", 20)]),
        node("available_things", pos=(-5, 0), children=[shelf_layout("shelf_a"), shelf_layout("shelf_b")]),
        node("things_for_the_cloud", children=[store_thing(t, p) for t, p in STORE]),
        node("used_things"),
        node("fade_screen", components=[sprite("CafeFadeScreen", 28, color="#00000000")]),
        node("clients_pool", pos=(-5, 0), components=[{"type": "CafeFindClientsSpawner"}], children=[
            client("char_dog_mom", "CafeDog", (-6, -1.5)),
            client("char_cat", "CafeCat", (-4, -1.5)),
            client("char_rabbit", "CafeRabbit", (-2, -1.5))]),
    ])
    return {"objects": [
        main_camera("#4E342EFF"),
        {"template": "BackButton"},
        node("SceneController", components=[{"type": "CafeFindController"}, {"type": "TutorialController"}]),
        cafe,
    ]}


ANIMATIONS = {
    "CafeFindClient": controller(
        ["idle", "screams", "walk", "find_idle", "obnimaet", "sad"], "idle",
        {"Char_screams": "screams", "Char_walk_out": "walk", "Char_find_idle": "find_idle",
         "Char_joy": "obnimaet", "Char_sad": "sad"},
        {"obnimaet": 1.0, "sad": 1.0}, loops=("idle", "screams", "walk", "find_idle")),
}


def thing_pictures():
    """Seventeen lost things, each its own shape and colours (100 x 100)."""
    return {
        "lost_with_shadows_inmages_0":  # umbrella
            '<path d="M10 50 Q50 0 90 50 Q80 42 70 50 Q60 42 50 50 Q40 42 30 50 Q20 42 10 50 Z" fill="#E53935" stroke="#7F0000" stroke-width="3"/>'
            '<path d="M50 50 L50 86 Q50 94 42 92" stroke="#5D4037" stroke-width="5" fill="none" stroke-linecap="round"/>',
        "lost_with_shadows_inmages_1":  # glasses
            '<circle cx="28" cy="52" r="18" fill="#B3E5FC" stroke="#263238" stroke-width="6"/>'
            '<circle cx="72" cy="52" r="18" fill="#B3E5FC" stroke="#263238" stroke-width="6"/>'
            '<path d="M46 50 Q50 44 54 50 M10 48 L2 40 M90 48 L98 40" stroke="#263238" stroke-width="5" fill="none"/>',
        "lost_with_shadows_inmages_2":  # hat
            '<ellipse cx="50" cy="74" rx="44" ry="12" fill="#6A1B9A" stroke="#311B92" stroke-width="3"/>'
            '<path d="M26 72 L30 28 Q50 18 70 28 L74 72 Z" fill="#8E24AA" stroke="#311B92" stroke-width="3"/>'
            '<rect x="28" y="56" width="44" height="9" fill="#FFD54F"/>',
        "lost_with_shadows_inmages_3":  # key
            '<circle cx="28" cy="50" r="18" fill="none" stroke="#FFA000" stroke-width="9"/>'
            '<path d="M46 50 L92 50 M80 50 L80 64 M68 50 L68 60" stroke="#FFA000" stroke-width="9" stroke-linecap="round"/>',
        "lost_with_shadows_inmages_4":  # scarf
            '<path d="M14 26 Q50 44 86 26 L86 40 Q50 58 14 40 Z" fill="#43A047" stroke="#1B5E20" stroke-width="3"/>'
            '<path d="M58 46 L66 92 L80 88 L70 42 Z" fill="#66BB6A" stroke="#1B5E20" stroke-width="3"/>'
            '<path d="M24 32 L24 42 M40 38 L40 48 M62 80 L76 76" stroke="#FFFFFF" stroke-width="4"/>',
        "lost_with_shadows_inmages_5":  # ball
            '<circle cx="50" cy="50" r="40" fill="#1E88E5" stroke="#0D47A1" stroke-width="3"/>'
            '<path d="M12 42 Q50 62 88 42 M50 10 Q34 50 50 90" stroke="#FFFFFF" stroke-width="7" fill="none"/>',
        "lost_with_shadows_inmages_6":  # book
            '<rect x="18" y="12" width="64" height="78" rx="4" fill="#F4511E" stroke="#BF360C" stroke-width="3"/>'
            '<rect x="26" y="12" width="6" height="78" fill="#BF360C"/>'
            '<rect x="40" y="28" width="32" height="14" rx="2" fill="#FFF3E0"/>',
        "lost_with_shadows_inmages_7":  # phone
            '<rect x="28" y="8" width="44" height="84" rx="8" fill="#37474F" stroke="#000000" stroke-width="3"/>'
            '<rect x="33" y="18" width="34" height="58" fill="#80DEEA"/>'
            '<circle cx="50" cy="84" r="4" fill="#CFD8DC"/>',
        "lost_with_shadows_inmages_8":  # mitten
            '<path d="M30 90 L30 40 Q30 14 52 14 Q74 14 74 40 L74 90 Z" fill="#EC407A" stroke="#880E4F" stroke-width="3"/>'
            '<path d="M30 52 Q12 46 14 34 Q18 24 30 34" fill="#EC407A" stroke="#880E4F" stroke-width="3"/>'
            '<rect x="28" y="76" width="48" height="14" fill="#FFFFFF" stroke="#880E4F" stroke-width="2"/>',
        "teddy":
            '<circle cx="26" cy="22" r="11" fill="#A1887F" stroke="#4E342E" stroke-width="2"/>'
            '<circle cx="74" cy="22" r="11" fill="#A1887F" stroke="#4E342E" stroke-width="2"/>'
            '<ellipse cx="50" cy="72" rx="26" ry="24" fill="#A1887F" stroke="#4E342E" stroke-width="2"/>'
            '<circle cx="50" cy="36" r="24" fill="#A1887F" stroke="#4E342E" stroke-width="2"/>'
            '<circle cx="41" cy="32" r="3.5" fill="#212121"/><circle cx="59" cy="32" r="3.5" fill="#212121"/>'
            '<ellipse cx="50" cy="44" rx="8" ry="6" fill="#D7CCC8"/><circle cx="50" cy="42" r="3" fill="#212121"/>',
        "lost_with_shadows_inmages_10":  # backpack
            '<rect x="22" y="22" width="56" height="70" rx="14" fill="#FDD835" stroke="#F57F17" stroke-width="3"/>'
            '<path d="M36 22 Q50 4 64 22" stroke="#F57F17" stroke-width="6" fill="none"/>'
            '<rect x="32" y="56" width="36" height="26" rx="5" fill="#FFB300" stroke="#F57F17" stroke-width="2"/>',
        "lost_images_26":  # watch
            '<rect x="38" y="4" width="24" height="92" rx="6" fill="#795548"/>'
            '<circle cx="50" cy="50" r="24" fill="#FFFFFF" stroke="#BDBDBD" stroke-width="6"/>'
            '<path d="M50 50 L50 34 M50 50 L62 56" stroke="#212121" stroke-width="4" stroke-linecap="round"/>',
        "lost_images_16":  # boot
            '<path d="M30 10 L58 10 L58 62 L88 70 Q94 90 84 92 L26 92 Z" fill="#00897B" stroke="#004D40" stroke-width="3"/>'
            '<rect x="26" y="84" width="64" height="8" fill="#004D40"/>',
        "lost_images_9":  # toy car
            '<path d="M8 66 L14 46 L34 44 L44 28 L70 28 L80 46 L92 50 L92 66 Z" fill="#FB8C00" stroke="#E65100" stroke-width="3"/>'
            '<path d="M48 32 L66 32 L72 44 L42 44 Z" fill="#B3E5FC"/>'
            '<circle cx="28" cy="68" r="11" fill="#212121"/><circle cx="72" cy="68" r="11" fill="#212121"/>',
        "lost_images_1":  # camera
            '<rect x="10" y="30" width="80" height="54" rx="8" fill="#546E7A" stroke="#263238" stroke-width="3"/>'
            '<rect x="30" y="18" width="24" height="14" rx="3" fill="#546E7A" stroke="#263238" stroke-width="3"/>'
            '<circle cx="50" cy="57" r="18" fill="#263238"/><circle cx="50" cy="57" r="10" fill="#4FC3F7"/>'
            '<circle cx="78" cy="40" r="4" fill="#FFEB3B"/>',
        "lost_images_8":  # hair bow
            '<path d="M50 50 L12 24 L12 76 Z" fill="#F06292" stroke="#AD1457" stroke-width="3"/>'
            '<path d="M50 50 L88 24 L88 76 Z" fill="#F06292" stroke="#AD1457" stroke-width="3"/>'
            '<circle cx="50" cy="50" r="10" fill="#EC407A" stroke="#AD1457" stroke-width="3"/>',
        "lost_images_28":  # rubber duck
            '<ellipse cx="52" cy="66" rx="38" ry="24" fill="#FFEE58" stroke="#F9A825" stroke-width="3"/>'
            '<circle cx="36" cy="36" r="20" fill="#FFEE58" stroke="#F9A825" stroke-width="3"/>'
            '<path d="M16 38 L2 44 L16 48 Z" fill="#FF7043"/><circle cx="32" cy="32" r="3.5" fill="#212121"/>',
    }


SPRITES = {
    "CafeFindWall": ((34, 10), "#FFE0B2", (340, 100),
                     '<rect width="340" height="100" fill="#FFE0B2"/>'
                     + "".join(f'<rect x="{x}" width="10" height="100" fill="#FFCC80"/>' for x in range(0, 340, 20))
                     + '<rect y="44" width="340" height="4" fill="#BCAAA4"/>'),
    "CafeFindFloor": ((34, 4.4), "#A1887F", (340, 44),
                      '<rect width="340" height="44" fill="#A1887F"/>'
                      + "".join(f'<rect x="{x}" width="2" height="44" fill="#8D6E63"/>' for x in range(0, 340, 17))),
    "CafeFindSign": ((3.6, 1.2), "#5D4037", (180, 60),
                     '<rect x="2" y="2" width="176" height="56" rx="8" fill="#5D4037" stroke="#3E2723" stroke-width="3"/>'
                     '<circle cx="40" cy="28" r="15" fill="none" stroke="#FFD54F" stroke-width="6"/>'
                     '<path d="M51 39 L64 52" stroke="#FFD54F" stroke-width="8" stroke-linecap="round"/>'
                     '<path d="M84 22 L160 22 M84 38 L140 38" stroke="#FFF8E1" stroke-width="6" stroke-linecap="round"/>'),
    "CafeFindShelf": ((7.8, 4.9), "#8D6E63", (780, 490),
                      '<rect x="4" y="4" width="772" height="482" rx="10" fill="#BCAAA4" stroke="#5D4037" stroke-width="8"/>'
                      '<rect x="18" y="18" width="744" height="454" fill="#D7CCC8"/>'
                      # Plank tops where the rows stand: world y 1.8, 0.25 and -1.3 (the shelf's centre 0.85).
                      + "".join(f'<rect x="10" y="{y}" width="760" height="22" fill="#795548"/>' for y in (150, 305, 460))),
    "CafeFindCounter": ((5.5, 2.5), "#6D4C41", (220, 100),
                        '<rect x="0" y="0" width="220" height="14" rx="4" fill="#BCAAA4" stroke="#4E342E" stroke-width="2"/>'
                        '<rect x="6" y="14" width="208" height="86" fill="#6D4C41"/>'
                        + "".join(f'<rect x="{x}" y="24" width="34" height="66" rx="4" fill="#8D6E63"/>'
                                  for x in range(16, 200, 46))),
    "CafeFindPatienceBack": ((4.2, 1.6), "#37474F", (84, 32), '<rect width="84" height="32" rx="10" fill="#37474F"/>'),
    "CafeFindPatienceLine": ((4.0, 1.2), "#66BB6A", (80, 24), '<rect width="80" height="24" rx="8" fill="#66BB6A"/>',
                             (0, 0.5)),
    "CafeFindThingShadow": ((0.8, 0.2), "#8D6E63", (80, 20), '<ellipse cx="40" cy="10" rx="38" ry="8" fill="#BDBDBD"/>'),
    "CafeFindHeart": ((0.9, 0.8), "#E91E63", (90, 80),
                      '<path d="M45 76 C10 50 2 30 14 16 C26 4 40 10 45 22 C50 10 64 4 76 16 C88 30 80 50 45 76 Z" '
                      'fill="#E91E63" stroke="#880E4F" stroke-width="3"/>'),
}
for _name, _body in thing_pictures().items():
    SPRITES[_name] = ((1.0, 1.0), "#FFFFFF", (100, 100), _body)


if __name__ == "__main__":
    write(os.path.join("assets", "scenes", "CafeFind.json"), scene())
    for name, doc in ANIMATIONS.items():
        write(os.path.join("assets", "animations", name + ".json"), doc)
    write_sprites(SPRITES, "CafeFind")
