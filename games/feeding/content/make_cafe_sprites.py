#!/usr/bin/env python3
"""Writes the cafe feeding scene's sprites: assets/sprites/CafeFeeding.json and its SVG pictures.

Every picture is a small drawing of our own; run from the repository root after a change, the output
is committed.
"""
import json
import os

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'


def face(fur, inner, ears):
    return (f'<ellipse cx="55" cy="104" rx="30" ry="26" fill="{fur}" stroke="#3E2723" stroke-width="2"/>'
            f'<ellipse cx="55" cy="108" rx="17" ry="16" fill="{inner}"/>'
            f'<ellipse cx="33" cy="126" rx="10" ry="4" fill="{fur}" stroke="#3E2723" stroke-width="1.5"/>'
            f'<ellipse cx="77" cy="126" rx="10" ry="4" fill="{fur}" stroke="#3E2723" stroke-width="1.5"/>' + ears +
            f'<ellipse cx="55" cy="50" rx="36" ry="30" fill="{fur}" stroke="#3E2723" stroke-width="2"/>'
            f'<ellipse cx="55" cy="60" rx="18" ry="12" fill="{inner}"/>'
            '<circle cx="42" cy="44" r="5" fill="#212121"/><circle cx="68" cy="44" r="5" fill="#212121"/>'
            '<circle cx="43.5" cy="42.5" r="1.6" fill="#FFFFFF"/><circle cx="69.5" cy="42.5" r="1.6" fill="#FFFFFF"/>'
            '<ellipse cx="55" cy="55" rx="5" ry="3.5" fill="#4E342E"/>'
            '<path d="M47 64 Q55 71 63 64" stroke="#4E342E" stroke-width="2.5" fill="none"/>'
            '<circle cx="33" cy="58" r="5" fill="#F48FB1" opacity="0.6"/>'
            '<circle cx="77" cy="58" r="5" fill="#F48FB1" opacity="0.6"/>')


DOG_EARS = ('<ellipse cx="22" cy="45" rx="10" ry="22" fill="#8D6E63" transform="rotate(15 22 45)"/>'
            '<ellipse cx="88" cy="45" rx="10" ry="22" fill="#8D6E63" transform="rotate(-15 88 45)"/>')
CAT_EARS = ('<path d="M26 34 L30 6 L50 24 Z" fill="#FFB74D" stroke="#3E2723" stroke-width="2"/>'
            '<path d="M84 34 L80 6 L60 24 Z" fill="#FFB74D" stroke="#3E2723" stroke-width="2"/>')
RABBIT_EARS = ('<ellipse cx="42" cy="14" rx="8" ry="20" fill="#ECEFF1" stroke="#3E2723" stroke-width="2"/>'
               '<ellipse cx="68" cy="14" rx="8" ry="20" fill="#ECEFF1" stroke="#3E2723" stroke-width="2"/>'
               '<ellipse cx="42" cy="15" rx="4" ry="14" fill="#F8BBD0"/>'
               '<ellipse cx="68" cy="15" rx="4" ry="14" fill="#F8BBD0"/>')


def dessert(kind):
    if kind == 0:  # cupcake
        return ('<path d="M28 58 L72 58 L64 92 L36 92 Z" fill="#F06292" stroke="#880E4F" stroke-width="2"/>'
                '<ellipse cx="50" cy="50" rx="26" ry="16" fill="#FFF8E1" stroke="#BCAAA4" stroke-width="2"/>'
                '<ellipse cx="50" cy="38" rx="16" ry="11" fill="#FFF8E1" stroke="#BCAAA4" stroke-width="2"/>'
                '<circle cx="50" cy="24" r="7" fill="#D32F2F"/>')
    if kind == 1:  # doughnut
        return ('<circle cx="50" cy="55" r="34" fill="#D7A86E" stroke="#6D4C41" stroke-width="2"/>'
                '<circle cx="50" cy="55" r="29" fill="#BA68C8"/>'
                '<circle cx="50" cy="55" r="11" fill="#FFFFFF" stroke="#6D4C41" stroke-width="2"/>'
                '<rect x="34" y="36" width="8" height="3" fill="#FFEB3B" transform="rotate(30 38 37)"/>'
                '<rect x="60" y="40" width="8" height="3" fill="#4FC3F7" transform="rotate(-20 64 41)"/>'
                '<rect x="62" y="68" width="8" height="3" fill="#81C784" transform="rotate(50 66 69)"/>')
    if kind == 2:  # cake slice
        return ('<path d="M14 78 L86 78 L86 48 L14 62 Z" fill="#FFE0B2" stroke="#795548" stroke-width="2"/>'
                '<path d="M14 62 L86 48 L86 40 L14 54 Z" fill="#6D4C41"/>'
                '<path d="M14 70 L86 62 L86 66 L14 74 Z" fill="#E57373"/>'
                '<circle cx="66" cy="36" r="7" fill="#C62828"/>')
    return ('<path d="M36 54 L64 54 L50 94 Z" fill="#FFCC80" stroke="#8D6E63" stroke-width="2"/>'  # ice cream
            '<circle cx="50" cy="44" r="18" fill="#A5D6A7" stroke="#388E3C" stroke-width="2"/>'
            '<circle cx="50" cy="26" r="13" fill="#F8BBD0" stroke="#AD1457" stroke-width="2"/>')


def coffee(drink, cup, topping):
    return (f'<rect x="20" y="34" width="50" height="52" rx="8" fill="{cup}" stroke="#37474F" stroke-width="2"/>'
            '<path d="M70 46 Q90 48 88 62 Q86 74 70 72" stroke="#37474F" stroke-width="6" fill="none"/>'
            f'<ellipse cx="45" cy="36" rx="25" ry="7" fill="{drink}" stroke="#37474F" stroke-width="2"/>'
            + topping +
            '<ellipse cx="45" cy="90" rx="34" ry="5" fill="#B0BEC5"/>')


COFFEE_TOPS = [
    '<path d="M38 22 Q42 14 38 6 M50 22 Q54 14 50 6" stroke="#B0BEC5" stroke-width="3" fill="none"/>',
    '<path d="M45 40 C38 33 38 28 45 31 C52 28 52 33 45 40 Z" fill="#FFFFFF"/>',
    '<ellipse cx="45" cy="30" rx="20" ry="9" fill="#FFFFFF" stroke="#CFD8DC" stroke-width="2"/>'
    '<circle cx="45" cy="22" r="4" fill="#E53935"/>',
    '<path d="M30 36 L60 36" stroke="#FFFFFF" stroke-width="2" stroke-dasharray="4 3"/>',
]
COFFEE_LOOKS = [("#5D4037", "#ECEFF1"), ("#BCAAA4", "#4FC3F7"), ("#795548", "#FFB74D"), ("#9CCC65", "#F48FB1")]

SPRITES = {
    "CafeWall": ((17.8, 10), "#F3D9B1", (160, 90),
                 '<rect width="160" height="90" fill="#F3D9B1"/>'
                 + "".join(f'<rect x="{x}" width="8" height="90" fill="#EBC995"/>' for x in range(0, 160, 16))
                 + '<rect y="52" width="160" height="6" fill="#A1887F"/>'),
    "CafeFloor": ((17.8, 2.8), "#8D6E63", (160, 25),
                  '<rect width="160" height="25" fill="#8D6E63"/>'
                  + "".join(f'<rect x="{x}" width="1.5" height="25" fill="#6D4C41"/>' for x in range(0, 160, 10))),
    "CafeDoor": ((1.8, 2.8), "#6D4C41", (36, 56),
                 '<rect x="2" y="2" width="32" height="54" rx="3" fill="#795548" stroke="#4E342E" stroke-width="3"/>'
                 '<rect x="7" y="7" width="22" height="20" fill="#B3E5FC"/><circle cx="27" cy="34" r="2.5" fill="#FFD54F"/>'),
    "CafeChair": ((0.9, 1.0), "#A1887F", (45, 50),
                  '<rect x="6" y="2" width="8" height="46" fill="#795548"/><rect x="6" y="24" width="34" height="6" fill="#8D6E63"/>'
                  '<rect x="34" y="24" width="5" height="24" fill="#795548"/>'),
    "CafeTableCloth": ((1.6, 0.9), "#E57373", (80, 45),
                       '<path d="M4 4 L76 4 L70 40 L10 40 Z" fill="#EF9A9A" stroke="#C62828" stroke-width="2"/>'
                       '<path d="M10 16 L70 16 M12 28 L68 28" stroke="#FFFFFF" stroke-width="3"/>'),
    "CafeTable": ((3.0, 1.0), "#8D6E63", (150, 50),
                  '<rect x="2" y="2" width="146" height="12" rx="4" fill="#A1887F" stroke="#5D4037" stroke-width="2"/>'
                  '<rect x="18" y="14" width="10" height="34" fill="#6D4C41"/><rect x="122" y="14" width="10" height="34" fill="#6D4C41"/>'),
    "CafeBar": ((6.4, 2.4), "#5D4037", (160, 60),
                '<rect x="0" y="0" width="160" height="10" rx="3" fill="#BCAAA4" stroke="#4E342E" stroke-width="2"/>'
                '<rect x="6" y="10" width="148" height="50" fill="#6D4C41"/>'
                + "".join(f'<rect x="{x}" y="16" width="20" height="38" rx="3" fill="#795548"/>' for x in range(14, 150, 28))),
    "CafeTrash": ((0.7, 0.9), "#78909C", (35, 45),
                  '<path d="M3 2 L32 2 L28 44 L7 44 Z" fill="#90A4AE" stroke="#37474F" stroke-width="2"/>'
                  '<path d="M12 8 L13 38 M17.5 8 L17.5 38 M23 8 L22 38" stroke="#546E7A" stroke-width="2"/>'),
    "CafeTrashLid": ((0.8, 0.15), "#546E7A", (40, 8), '<rect width="40" height="8" rx="3" fill="#546E7A"/>'),
    "CafeCupEmpty": ((2.6, 2.6), "#ECEFF1", (100, 100), coffee("#FFFFFF", "#ECEFF1", "")),
    "CafeCupFilling": ((2.6, 2.6), "#8D6E63", (100, 100),
                       coffee("#8D6E63", "#ECEFF1", '<rect x="42" y="0" width="6" height="34" fill="#6D4C41"/>')),
    "CafeMachineLight": ((1.0, 0.4), "#FFF59D", (50, 20),
                         '<ellipse cx="25" cy="10" rx="24" ry="9" fill="#FFF59D" stroke="#FBC02D" stroke-width="2"/>'),
    "CafeDessertMachine": ((3.0, 3.2), "#F48FB1", (75, 80),
                           '<rect x="2" y="2" width="71" height="76" rx="8" fill="#F48FB1" stroke="#AD1457" stroke-width="3"/>'
                           '<rect x="12" y="12" width="51" height="34" rx="4" fill="#FCE4EC" stroke="#AD1457" stroke-width="2"/>'
                           '<path d="M26 38 L49 38 L45 24 L30 24 Z" fill="#F06292"/><circle cx="37.5" cy="20" r="6" fill="#FFF8E1"/>'
                           '<rect x="20" y="54" width="35" height="16" rx="3" fill="#880E4F"/>'),
    "CafeCoffeeMachine": ((3.0, 3.2), "#90A4AE", (75, 80),
                          '<rect x="2" y="2" width="71" height="76" rx="8" fill="#78909C" stroke="#263238" stroke-width="3"/>'
                          '<rect x="10" y="10" width="55" height="14" rx="3" fill="#37474F"/>'
                          '<circle cx="22" cy="17" r="4" fill="#EF5350"/><circle cx="37" cy="17" r="4" fill="#66BB6A"/>'
                          '<circle cx="52" cy="17" r="4" fill="#FFCA28"/>'
                          '<rect x="30" y="28" width="14" height="10" fill="#263238"/>'
                          '<path d="M30 44 L45 44 L43 60 L32 60 Z" fill="#FFFFFF" stroke="#263238" stroke-width="2"/>'
                          '<rect x="10" y="64" width="55" height="8" rx="2" fill="#455A64"/>'),
    "CafeSalver": ((6.0, 1.5), "#B0BEC5", (120, 30),
                   '<ellipse cx="60" cy="15" rx="58" ry="13" fill="#CFD8DC" stroke="#546E7A" stroke-width="3"/>'
                   '<ellipse cx="60" cy="13" rx="48" ry="8" fill="#ECEFF1"/>'),
    "CafeTick": ((1.6, 1.6), "#43A047", (60, 60),
                 '<circle cx="30" cy="30" r="27" fill="#66BB6A" stroke="#1B5E20" stroke-width="3"/>'
                 '<path d="M16 31 L26 42 L45 19" stroke="#FFFFFF" stroke-width="7" fill="none" stroke-linecap="round"/>'),
    "CafeCross": ((1.6, 1.6), "#E53935", (60, 60),
                  '<circle cx="30" cy="30" r="27" fill="#EF5350" stroke="#B71C1C" stroke-width="3"/>'
                  '<path d="M19 19 L41 41 M41 19 L19 41" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>'),
    "CafeCloud": ((4.6, 3.0), "#FFFFFF", (92, 60),
                  '<path d="M20 48 C4 48 4 28 18 26 C18 10 40 6 46 18 C54 4 78 8 76 26 C90 26 90 48 74 48 Z" '
                  'fill="#FFFFFF" stroke="#90A4AE" stroke-width="2.5"/>'
                  '<circle cx="14" cy="55" r="4" fill="#FFFFFF" stroke="#90A4AE" stroke-width="2"/>'),
    "CafeDog": ((0.55, 0.65), "#A1887F", (110, 130), face("#BCAAA4", "#EFEBE9", DOG_EARS), (0.5, 0)),
    "CafeCat": ((0.55, 0.65), "#FFB74D", (110, 130), face("#FFB74D", "#FFF3E0", CAT_EARS), (0.5, 0)),
    "CafeRabbit": ((0.55, 0.65), "#ECEFF1", (110, 130), face("#ECEFF1", "#FFFFFF", RABBIT_EARS), (0.5, 0)),
    "CafeMenuBoard": ((2.7, 2.4), "#4E342E", (75, 65),
                      '<rect x="2" y="2" width="71" height="61" rx="5" fill="#3E2723" stroke="#A1887F" stroke-width="3"/>'),
    "CafeFadeScreen": ((40, 24), "#000000", (40, 24), '<rect width="40" height="24" fill="#000000"/>'),
    "CafePatienceFrame": ((4.2, 0.36), "#37474F", (84, 14), '<rect width="84" height="14" rx="6" fill="#37474F"/>'),
    "CafePatienceBack": ((4.0, 0.26), "#ECEFF1", (80, 10), '<rect width="80" height="10" rx="4" fill="#ECEFF1"/>'),
    "CafePatienceLine": ((4.0, 0.26), "#66BB6A", (80, 10), '<rect width="80" height="10" rx="4" fill="#66BB6A"/>'),
}
for i in range(4):
    SPRITES[f"dessert_images_{i}"] = ((2.6, 2.6), "#F48FB1", (100, 100), dessert(i))
for i, (drink, cup) in enumerate(COFFEE_LOOKS):
    SPRITES[f"coffee_images_{i + 4}"] = ((2.6, 2.6), cup, (100, 100), coffee(drink, cup, COFFEE_TOPS[i]))

def sprite_library(sprites, picture=lambda name: f"svg/{name}.svg"):
    """Writes each sprite's SVG picture under assets/sprites and returns the library entries listing
    them. `sprites` maps a name to (size, colour, (width, height), SVG body[, pivot])."""
    library = {}
    for name, (size, colour, (w, h), body, *pivot) in sprites.items():
        path = picture(name)
        with open(os.path.join("assets", "sprites", path), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
        library[name] = {"size": list(size), "color": colour, "picture": path}
        if pivot:
            library[name]["pivot"] = list(pivot[0])
    return library


def write_library(file_name, library):
    """Writes assets/sprites/<file_name>."""
    with open(os.path.join("assets", "sprites", file_name), "w", encoding="utf-8") as f:
        json.dump({"sprites": library}, f, indent=1)
        f.write("\n")


def write_sprites(sprites, library_name, pivots=None):
    """Writes each picture as assets/sprites/svg/<name>.svg and their library as
    assets/sprites/<library_name>.json; `pivots` sets a pivot by name after the pictures' own."""
    library = sprite_library(sprites)
    for name, pivot in (pivots or {}).items():
        library[name]["pivot"] = pivot
    write_library(library_name + ".json", library)


if __name__ == "__main__":
    # The machines slide in by their left edge.
    write_sprites(SPRITES, "CafeFeeding", {"CafeDessertMachine": [0, 0.5], "CafeCoffeeMachine": [0.05, 0.5]})
