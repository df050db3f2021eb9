#!/usr/bin/env python3
"""Writes the circus finding scene (assets/scenes/CircusFind.json), its sprites (assets/sprites/CircusFind.json
with SVG pictures of our own) and the tornado's animation controller. The sky, tent, wheel and cabins
are the circus feeding game's.

Twenty packages lie on a staggered grid over the ground (no two within reach of the placement's 0.5
radius, and no other collider anywhere: the wheel and the bin have none); fifteen are placed, fully
transparent at first, and fade in while the tornado passes. Run from the repository root after a
change; the output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
from finding_scene import animator, camera, circle, image, node, rect, ref, sprite, text, write, write_pictures  # noqa: E402
from make_cafe_feeding import controller  # noqa: E402

INK = "#3E2723"
CANDIDATES = 20
TORNADO_SECONDS = 3.0


def package(colour, tape):
    # A little cardboard box, its flaps open: the voices speak of boxes blown about.
    return (f'<path d="M14 34 L86 34 L86 92 L14 92 Z" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M14 34 L4 16 L40 22 L50 34 Z" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M86 34 L96 16 L60 22 L50 34 Z" fill="{colour}" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="42" y="34" width="16" height="58" fill="{tape}"/>'
            f'<path d="M14 34 L86 34 L86 92 L14 92 Z" fill="none" stroke="{INK}" stroke-width="3"/>')


PICTURES = {
    "CircusFindPackage1": (100, 100, package("#D7A86E", "#EF5350")),
    "CircusFindPackage2": (100, 100, package("#C8A165", "#42A5F5")),
    "CircusFindPackage3": (100, 100, package("#E0B97D", "#AB47BC")),
    "CircusFindTornado": (120, 160,
                          '<path d="M6 10 Q60 -6 114 10 Q96 40 88 52 Q70 80 66 104 Q60 132 62 156 Q54 130 50 104 '
                          'Q40 76 30 52 Q18 34 6 10 Z" fill="#90A4AE" stroke="#546E7A" stroke-width="4"/>'
                          + "".join(f'<path d="M{20 + k * 6} {24 + k * 28} Q60 {34 + k * 28} {100 - k * 8} {22 + k * 28}" '
                                    'stroke="#ECEFF1" stroke-width="5" fill="none"/>' for k in range(4))),
    "CircusFindBin": (100, 110,
                      '<path d="M8 8 L92 8 L82 106 L18 106 Z" fill="#43A047" stroke="#1B5E20" stroke-width="4"/>'
                      + "".join(f'<path d="M{30 + 20 * k} 22 L{32 + 18 * k} 94" stroke="#2E7D32" stroke-width="6"/>'
                                for k in range(3)) +
                      '<circle cx="50" cy="60" r="14" fill="#FFFFFF" stroke="#1B5E20" stroke-width="3"/>'
                      '<path d="M42 60 L48 66 L58 54" stroke="#1B5E20" stroke-width="4" fill="none"/>'),
    # Drawn standing: turned a quarter it lies flat on the bin.
    "CircusFindLid": (24, 200,
                      '<rect x="4" y="2" width="16" height="196" rx="8" fill="#66BB6A" stroke="#1B5E20" stroke-width="3"/>'
                      '<rect x="0" y="84" width="10" height="32" rx="4" fill="#1B5E20"/>'),
    "CircusFindBoard": (180, 110,
                        '<rect x="4" y="4" width="172" height="102" rx="14" fill="#8D6E63" stroke="#4E342E" stroke-width="6"/>'
                        '<rect x="16" y="16" width="148" height="78" rx="8" fill="#FFF8E1"/>'),
}
SPRITES = {
    **{f"CircusFind/Package{k}": ([0.9, 0.9], "#D7A86E", f"CircusFindPackage{k}") for k in (1, 2, 3)},
    "CircusFind/Tornado": ([3.0, 4.0], "#90A4AE", "CircusFindTornado"),
    "CircusFind/Bin": ([2.0, 2.2], "#43A047", "CircusFindBin"),
    "CircusFind/Lid": ([0.24, 2.0], "#66BB6A", "CircusFindLid"),
    "CircusFind/Board": ([1.8, 1.1], "#8D6E63", "CircusFindBoard"),
}


def packages():
    out = []
    for i in range(CANDIDATES):
        row, col = divmod(i, 5)
        x = -2.0 + 1.8 * col + (0.9 if row % 2 else 0)
        y = -1.2 - 1.0 * row
        out.append(node(f"circus_package_{i + 1}", pos=(round(x, 2), round(y, 2)), active=False,
                        components=[sprite(f"CircusFind/Package{i % 3 + 1}", 10, color="#FFFFFF00"), circle(0.4)]))
    return node("Packages", children=out)


def counter():
    # A board that drops into view with the packages still to find written on it, on a canvas in the world.
    logo = node("circus_package_logo", scale=[0.01, 0.01, 1], components=[
        {"type": "RectTransform", "fields": {"sizeDelta": [160, 100]}},
        {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "sortingLayerName": "Closest", "sortingOrder": 5}}],
        children=[rect("icon", pos=(-36, 0), size=(60, 60), components=[image("CircusFind/Package1")]),
                  rect("count", pos=(32, 0), size=(80, 70), components=[text("15", 46)])])
    return node("PackageCounter", pos=(5.8, 5.1), components=[sprite("CircusFind/Board", 1, "Closest")],
                children=[logo])


def wheel():
    cabins = [node(f"cabin_{k}", pos=(2.0 * c, 2.0 * s), components=[sprite("CircusCabin", -46)])
              for k, (c, s) in enumerate([(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)])]
    return node("WheelStand", pos=(-5.6, 1.4), scale=0.75, components=[sprite("CircusWheelStand", -48)], children=[
        node("BigWheel", pos=(0, 1.2), components=[sprite("CircusBigWheel", -47)],
             children=[node("Cabins", children=cabins)])])


def lid():
    # Closed: lying on the bin; the game opens it when the bin has risen.
    n = node("bin_lid", pos=(0, 1.37), components=[sprite("CircusFind/Lid", 21)])
    n["rotation"] = [0, 0, -90]
    return n


def scene():
    fields = {"_packagePool": ref("Packages"), "_targetPoint": ref("Bin"), "_tornado": ref("Tornado"),
              "_allObjectsToFind": ref("PackageCounter"),
              "_packageTextCount": ref("PackageCounter/circus_package_logo/count"),
              "_trash": ref("Bin/bin_body"), "_whell": ref("WheelStand/BigWheel")}
    tornado_animator = animator("CircusFindTornado")
    tornado_animator["enabled"] = False
    return {"objects": [
        camera("#4FC3F7FF"),
        {"template": "BackButton"},
        node("Grounds", children=[
            node("sky", pos=(0, 0.5), scale=1.3, components=[sprite("CircusSky", -100)]),
        ]),
        wheel(),
        packages(),
        # Its children: the body (shaken), the point the packages fly to, the lid (child 2).
        node("Bin", pos=(-4.3, -7), children=[
            node("bin_body", components=[sprite("CircusFind/Bin", 20)]),
            node("find_target", pos=(0, 0.9)),
            lid(),
        ]),
        node("Tornado", pos=(-9, -1.6), components=[sprite("CircusFind/Tornado", 30), tornado_animator]),
        counter(),
        node("SceneController", components=[{"type": "CircusFindController", "fields": fields}]),
    ]}


if __name__ == "__main__":
    write_pictures("CircusFind", PICTURES, SPRITES)
    write(os.path.join("assets", "scenes", "CircusFind.json"), scene())
    write(os.path.join("assets", "animations", "CircusFindTornado.json"),
          controller(["tornado_move"], "tornado_move", {}, {"tornado_move": TORNADO_SECONDS}))
