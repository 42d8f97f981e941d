#!/usr/bin/env python3
"""Writes the app's Lottie animations into resources/animations/.

    scripts/make-animations.py

The animations are drawn here in code rather than exported from a design tool, so that a change
of colour or timing is a reviewed one-line edit. Output is deterministic: running the script
again on an unchanged file gives byte-identical JSON.

  record  a pulsing red recording dot with an expanding ring, 1 s, loops without a seam
  sp_N    the splash: the speedometer dial fills, the needle sweeps and settles, the app's
          name rises in, 2 s, on the app's dark colour
"""

import json
import math
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "resources" / "animations"

DARK = "#1d1937"
TRACK = "#3a3468"
ACCENT = "#4b6dff"
LIGHT = "#f4f3fb"
MUTED = "#8e89b8"
RECORD_RED = "#ff3b4e"
NEEDLE = "#ff5a5f"

EASE_OUT = ({"x": [0.4], "y": [1]}, {"x": [0.2], "y": [0.8]})
EASE_IN_OUT = ({"x": [0.58], "y": [1]}, {"x": [0.42], "y": [0]})


def rgba(hex_colour, alpha=1.0):
    # rlottie truncates when it turns a channel back into a byte, so 29 / 255 would come out
    # as 28; a quarter-step bias lands on the intended byte whether a player truncates or rounds.
    value = hex_colour.lstrip("#")
    return [min(1.0, round((int(value[i:i + 2], 16) + 0.25) / 255, 6)) for i in (0, 2, 4)] + [alpha]


def static(value):
    return {"a": 0, "k": value}


def animated(keys, ease=EASE_IN_OUT):
    """keys: [(frame, value), ...]; every segment gets the same easing."""
    frames = []
    for (t, v), (_, nxt) in zip(keys, keys[1:]):
        as_list = v if isinstance(v, list) else [v]
        nxt_list = nxt if isinstance(nxt, list) else [nxt]
        frames.append({"t": t, "s": as_list, "e": nxt_list, "i": ease[0], "o": ease[1]})
    last_t, last_v = keys[-1]
    frames.append({"t": last_t, "s": last_v if isinstance(last_v, list) else [last_v]})
    return {"a": 1, "k": frames}


def transform(position=(0, 0), anchor=(0, 0), scale=None, rotation=None, opacity=None):
    return {
        "o": opacity or static(100),
        "r": rotation or static(0),
        "p": position if isinstance(position, dict) else static([*position, 0]),
        "a": static([*anchor, 0]),
        "s": scale or static([100, 100, 100]),
    }


def group(name, items, **tr):
    # rlottie recognises a group's transform only when "ty" is its first key.
    shape_tr = {"ty": "tr", **transform(**tr)}
    return {"ty": "gr", "nm": name, "it": items + [shape_tr]}


def ellipse(size, position=(0, 0)):
    return {"ty": "el", "d": 1, "s": static([size, size]), "p": static(list(position))}


def rect(width, height, position=(0, 0), radius=0):
    return {"ty": "rc", "d": 1, "s": static([width, height]), "p": static(list(position)),
            "r": static(radius)}


def path(points, closed=False, in_tangents=None, out_tangents=None):
    zeros = [[0, 0] for _ in points]
    return {"ty": "sh", "ks": static({"v": [list(p) for p in points],
                                      "i": in_tangents or zeros, "o": out_tangents or zeros,
                                      "c": closed})}


def fill(colour, opacity=None):
    return {"ty": "fl", "c": static(rgba(colour)), "o": opacity or static(100), "r": 1}


def stroke(colour, width, opacity=None):
    return {"ty": "st", "c": static(rgba(colour)), "o": opacity or static(100),
            "w": static(width), "lc": 2, "lj": 2}


def trim(end):
    return {"ty": "tm", "s": static(0), "e": end, "o": static(0), "m": 1}


def layer(index, name, shapes, frames, ks=None):
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ks": ks or transform(),
            "ao": 0, "shapes": shapes, "ip": 0, "op": frames, "st": 0, "bm": 0}


def composition(name, frames, rate, width, height, layers):
    # Lottie draws the first layer on top, so callers list layers front to back.
    return {"v": "5.7.4", "nm": name, "fr": rate, "ip": 0, "op": frames, "w": width, "h": height,
            "ddd": 0, "assets": [], "layers": layers}


def arc(cx, cy, radius, start_deg, end_deg):
    """A circular arc as cubic Bezier vertices, clockwise on screen, at most 90 degrees a piece."""
    pieces = max(1, math.ceil((end_deg - start_deg) / 90))
    step = math.radians(end_deg - start_deg) / pieces
    handle = 4 / 3 * math.tan(step / 4) * radius
    vertices, ins, outs = [], [], []
    for k in range(pieces + 1):
        a = math.radians(start_deg) + k * step
        tangent = (-math.sin(a), math.cos(a))
        vertices.append([round(cx + radius * math.cos(a), 3), round(cy + radius * math.sin(a), 3)])
        ins.append([round(-tangent[0] * handle, 3), round(-tangent[1] * handle, 3)])
        outs.append([round(tangent[0] * handle, 3), round(tangent[1] * handle, 3)])
    ins[0], outs[-1] = [0, 0], [0, 0]
    return path(vertices, in_tangents=ins, out_tangents=outs)


def record_animation():
    frames, rate, size = 30, 30, 120
    centre = (size / 2, size / 2)
    dot_scale = animated([(0, [100, 100, 100]), (15, [84, 84, 100]), (30, [100, 100, 100])])
    # The ring starts hidden behind the dot and is fully faded at the end, so frame 30 and
    # frame 0 look the same and the loop has no seam.
    ring_scale = animated([(0, [100, 100, 100]), (30, [230, 230, 100])], EASE_OUT)
    ring_opacity = animated([(0, 80), (30, 0)], EASE_OUT)
    dot = group("dot", [ellipse(44), fill(RECORD_RED)], position=centre, scale=dot_scale)
    ring = group("ring", [ellipse(36), stroke(RECORD_RED, 4)], position=centre, scale=ring_scale,
                 opacity=ring_opacity)
    return composition("record", frames, rate, size, size, [
        layer(1, "dot", [dot], frames),
        layer(2, "ring", [ring], frames),
    ])


# The dial opens at the bottom: it runs clockwise from 135 degrees to 405 degrees (0 is east).
DIAL_START, DIAL_SWEEP = 135, 270


def dial_ticks(cx, cy, radius):
    shapes = []
    for k in range(11):
        a = math.radians(DIAL_START + DIAL_SWEEP * k / 10)
        length = 22 if k % 5 == 0 else 13
        outer = (cx + radius * math.cos(a), cy + radius * math.sin(a))
        inner = (cx + (radius - length) * math.cos(a), cy + (radius - length) * math.sin(a))
        shapes.append(path([[round(v, 3) for v in outer], [round(v, 3) for v in inner]]))
    return shapes


# Stroke letters on a 1 x 1 box, y down: each letter is a list of strokes (point lists).
LETTERS = {
    "T": [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]],
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.62), (0.78, 0.62)]],
    "C": "arc",
    "H": [[(0, 0), (0, 1)], [(1, 0), (1, 1)], [(0, 0.5), (1, 0.5)]],
    "O": "ellipse",
    "R": [[(0, 1), (0, 0), (0.55, 0)], [(0.55, 0.55), (0, 0.55)], [(0.45, 0.55), (1, 1)]],
}


def letter_shapes(letter, x, y, width, height):
    kind = LETTERS[letter]
    cx, cy = x + width / 2, y + height / 2
    if kind == "ellipse":
        return [{"ty": "el", "d": 1, "s": static([width, height]), "p": static([cx, cy])}]
    if kind == "arc":
        shape = arc(0, 0, 1, 40, 320)
        shape["ks"]["k"]["v"] = [[round(cx + v[0] * width / 2, 3), round(cy + v[1] * height / 2, 3)]
                                 for v in shape["ks"]["k"]["v"]]
        for key in ("i", "o"):
            shape["ks"]["k"][key] = [[round(t[0] * width / 2, 3), round(t[1] * height / 2, 3)]
                                     for t in shape["ks"]["k"][key]]
        return [shape]
    shapes = [path([[x + px * width, y + py * height] for px, py in points]) for points in kind]
    if letter == "R":  # the bowl of the R
        bowl = path([[x + 0.55 * width, y], [x + 0.55 * width, y + 0.55 * height]],
                    in_tangents=[[0, 0], [0.42 * width, 0]], out_tangents=[[0.42 * width, 0], [0, 0]])
        shapes.append(bowl)
    return shapes


def word(text, cx, top, letter_width, letter_height, gap):
    total = len(text) * letter_width + (len(text) - 1) * gap
    x = cx - total / 2
    shapes = []
    for letter in text:
        shapes += letter_shapes(letter, x, top, letter_width, letter_height)
        x += letter_width + gap
    return shapes


def splash_animation():
    frames, rate, width, height = 60, 30, 400, 800
    cx, cy, radius = 200, 340, 130
    needle_length = radius - 38
    # Needle drawn pointing up (270 degrees); rotation r turns it to 270 + r degrees.
    needle_start = DIAL_START - 270
    needle_rotation = animated([(4, needle_start), (30, needle_start + DIAL_SWEEP),
                                (44, needle_start + DIAL_SWEEP * 0.62)])
    needle = group("needle", [
        path([[-7, 0], [0, -needle_length], [7, 0]], closed=True), fill(NEEDLE),
        ellipse(26), fill(LIGHT),
    ], position=(cx, cy), rotation=needle_rotation)
    hub = group("hub", [ellipse(10), fill(DARK)], position=(cx, cy))
    dial = group("dial", [arc(cx, cy, radius, DIAL_START, DIAL_START + DIAL_SWEEP),
                          trim(animated([(0, 0), (30, 100)])), stroke(ACCENT, 16)])
    track = group("track", [arc(cx, cy, radius, DIAL_START, DIAL_START + DIAL_SWEEP), stroke(TRACK, 16)])
    ticks = group("ticks", dial_ticks(cx, cy, radius - 22) + [stroke(MUTED, 4)],
                  opacity=animated([(6, 0), (20, 100)]))
    name = group("name", word("TACHORA", 0, 0, 34, 48, 14) + [stroke(LIGHT, 6)],
                 position=animated([(30, [cx, 586, 0]), (48, [cx, 566, 0])], EASE_OUT),
                 opacity=animated([(30, 0), (48, 100)], EASE_OUT))
    background = group("background", [rect(width, height, (width / 2, height / 2)), fill(DARK)])
    return composition("sp_N", frames, rate, width, height, [
        layer(1, "hub", [hub], frames),
        layer(2, "needle", [needle], frames),
        layer(3, "dial", [ticks, dial, track], frames),
        layer(4, "name", [name], frames),
        layer(5, "background", [background], frames),
    ])


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, animation in (("record", record_animation()), ("sp_N", splash_animation())):
        (OUT / f"{name}.json").write_text(json.dumps(animation, separators=(",", ":")) + "\n")
        print(f"wrote {OUT / name}.json")


if __name__ == "__main__":
    main()
