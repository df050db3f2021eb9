"""Scene pieces the finding games share: the camera, the interface canvas drawn by it, rect nodes,
images and texts, and writing a game's pictures and sprite list. Built on the cafe's scene helpers."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "feeding", "content"))
from make_cafe_feeding import animator, node, sprite, write  # noqa: E402,F401

SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'


def ref(path):
    return {"path": path}


def circle(radius, enabled=True):
    return {"type": "CircleCollider2D", "enabled": enabled, "fields": {"radius": radius}}


def camera(colour, size=5):
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "fields": {"orthographicSize": size, "backgroundColor": colour, "clearFlags": "SolidColor"}},
        {"type": "AudioListener"}]}


def rect(name, pos=(0, 0), size=(10, 10), anchor=(0.5, 0.5), pivot=(0.5, 0.5), components=(), children=None,
         active=True):
    return node(name, active=active, children=children, components=[
        {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                             "pivot": list(pivot), "anchoredPosition": list(pos),
                                             "sizeDelta": list(size)}}] + list(components))


def image(name, preserve=True):
    return {"type": "Image", "fields": {"sprite": name, "preserveAspect": preserve, "raycastTarget": False}}


def text(value, size=28, colour="#3E2723FF"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": "MiddleCenter", "color": colour}}


def canvas(name, children, mode="ScreenSpaceCamera", layer="Canvas"):
    fields = {"renderMode": mode, "sortingLayerName": layer, "sortingOrder": 0}
    if mode == "ScreenSpaceCamera":
        fields.update({"worldCamera": ref("Main Camera"), "planeDistance": 10})
    return node(name, children=children, components=[
        {"type": "RectTransform"}, {"type": "Canvas", "fields": fields},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}}])


def write_pictures(game, pictures, sprites):
    """pictures: file name -> (width, height, svg body); sprites: sprite name -> (size, colour, picture)."""
    for name, (w, h, body) in pictures.items():
        with open(os.path.join("assets", "sprites", "svg", name + ".svg"), "w", encoding="utf-8") as f:
            f.write(SVG.format(w=w, h=h, body=body))
    write(os.path.join("assets", "sprites", game + ".json"),
          {"sprites": {n: {"size": s, "color": c, "picture": f"svg/{p}.svg"} for n, (s, c, p) in sprites.items()}})
