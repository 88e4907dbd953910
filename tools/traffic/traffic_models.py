#!/usr/bin/env python3
"""Writes the traffic car models: content/templates/traffic_<model>.json.

Each model is a small tree of the engine's primitives (boxes and cylinders) with its origin on the
ground between the wheels and its nose towards +z. The first part is the paint; the traffic gives each
car its own colour on every part of that colour. The same description always writes the same bytes.
Run from the repository root after editing: python3 tools/traffic/traffic_models.py
"""
import json
import os

GLASS = {"shader": "Legacy Shaders/Transparent/Diffuse", "color": [0.42, 0.55, 0.64, 0.55]}
DARK = {"shader": "Standard", "color": "#1C1D20", "glossiness": 0.2}
TYRE = {"shader": "Standard", "color": "#151515", "glossiness": 0.08}
RIM = {"shader": "Standard", "color": "#C4C8CC", "glossiness": 0.7, "metallic": 0.6}
HEAD = {"shader": "Standard", "color": "#F4F1D8", "glossiness": 0.9}
TAIL = {"shader": "Standard", "color": "#B0140E", "glossiness": 0.6}
PLATE = {"shader": "Standard", "color": "#E9E9E4", "glossiness": 0.3}
WHITE = {"shader": "Standard", "color": "#EDEDE8", "glossiness": 0.5}


def paint(color):
    return {"shader": "Standard", "color": color, "glossiness": 0.6, "metallic": 0.15}


def r3(v):
    return [round(x, 3) for x in v]


def part(name, pos, scale, material, rot=None, primitive="Cube", shadows=True):
    o = {"name": name, "position": r3(pos), "scale": r3(scale)}
    if rot:
        o["rotation"] = r3(rot)
    renderer = {"type": "MeshRenderer", "materials": [material]}
    if not shadows:
        renderer["castShadows"] = False
    o["components"] = [{"type": "MeshFilter", "primitive": primitive}, renderer]
    return o


def wheels(track, base, radius, front, rear):
    out = []
    for side, sx in (("R", 1), ("L", -1)):
        for axle, z in (("F", front), ("T", rear)):
            x = sx * track / 2
            out.append(part("Pneu" + axle + side, (x, radius, z), (2 * radius, 0.11, 2 * radius), TYRE, (0, 0, 90),
                            "Cylinder"))
            out.append(part("Aro" + axle + side, (x + sx * 0.02, radius, z), (1.2 * radius, 0.115, 1.2 * radius), RIM,
                            (0, 0, 90), "Cylinder"))
    return out


def lamps(width, y, front_z, rear_z):
    out = []
    for side, sx in (("R", 1), ("L", -1)):
        out.append(part("Farol" + side, (sx * (width / 2 - 0.28), y, front_z), (0.34, 0.14, 0.05), HEAD))
        out.append(part("Lanterna" + side, (sx * (width / 2 - 0.2), y, rear_z), (0.26, 0.14, 0.05), TAIL))
    return out


def car(name, color, length, width, low_h, cabin_len, cabin_h, cabin_z, trunk):
    """A hatch or a saloon: a lower body, a glazed cabin, bumpers, lamps and wheels."""
    clear = 0.2
    half = length / 2
    body_y = clear + low_h / 2
    top = clear + low_h
    o = [
        part("Carroceria", (0, body_y, 0), (width, low_h, length), paint(color)),
        part("Cabine", (0, top + cabin_h / 2, cabin_z), (width - 0.12, cabin_h, cabin_len), paint(color)),
        part("Teto", (0, top + cabin_h + 0.02, cabin_z), (width - 0.2, 0.04, cabin_len - 0.25), paint(color)),
        part("ParaBrisa", (0, top + cabin_h / 2, cabin_z + cabin_len / 2 + 0.01), (width - 0.22, cabin_h - 0.08, 0.04),
             GLASS, shadows=False),
        part("VidroTraseiro", (0, top + cabin_h / 2, cabin_z - cabin_len / 2 - 0.01),
             (width - 0.22, cabin_h - 0.1, 0.04), GLASS, shadows=False),
    ]
    for side, sx in (("D", 1), ("E", -1)):
        o.append(part("Janela" + side, (sx * ((width - 0.12) / 2 + 0.01), top + cabin_h / 2 + 0.02, cabin_z),
                      (0.03, cabin_h - 0.14, cabin_len - 0.3), GLASS, shadows=False))
        o.append(part("Friso" + side, (sx * (width / 2 + 0.005), body_y + 0.05, 0), (0.01, 0.05, length - 0.4), DARK))
    o += [
        part("ParaChoque", (0, clear + 0.12, half + 0.04), (width + 0.02, 0.2, 0.1), DARK),
        part("ParaChoqueTraseiro", (0, clear + 0.12, -half - 0.04), (width + 0.02, 0.2, 0.1), DARK),
        part("Grade", (0, body_y + 0.05, half + 0.01), (0.7, 0.14, 0.03), DARK),
        part("Placa", (0, clear + 0.3, -half - 0.02), (0.4, 0.13, 0.02), PLATE),
    ]
    o += lamps(width, body_y + 0.12, half + 0.01, -half - 0.01)
    o += wheels(width - 0.14, 0, 0.31, half - 0.75, -half + (0.75 if trunk else 0.65))
    return o


def pickup(color):
    length, width, clear = 4.9, 1.82, 0.28
    half = length / 2
    low_h = 0.6
    top = clear + low_h
    body_y = clear + low_h / 2
    o = [
        part("Carroceria", (0, body_y, 0), (width, low_h, length), paint(color)),
        part("Cabine", (0, top + 0.33, 0.45), (width - 0.08, 0.66, 1.7), paint(color)),
        part("ParaBrisa", (0, top + 0.33, 1.31), (width - 0.2, 0.58, 0.04), GLASS, shadows=False),
        part("VidroTraseiro", (0, top + 0.36, -0.41), (width - 0.3, 0.45, 0.04), GLASS, shadows=False),
        part("Cacamba", (0, top + 0.02, -1.5), (width - 0.16, 0.04, 1.8), DARK),
        part("Tampa", (0, top + 0.22, -half + 0.03), (width, 0.44, 0.06), paint(color)),
    ]
    for side, sx in (("D", 1), ("E", -1)):
        o.append(part("Janela" + side, (sx * ((width - 0.08) / 2 + 0.01), top + 0.38, 0.45), (0.03, 0.42, 1.4), GLASS,
                      shadows=False))
        o.append(part("Lateral" + side, (sx * (width / 2 - 0.03), top + 0.22, -1.5), (0.06, 0.44, 1.9), paint(color)))
    o += [
        part("ParaChoque", (0, clear + 0.1, half + 0.04), (width + 0.04, 0.22, 0.12), DARK),
        part("ParaChoqueTraseiro", (0, clear + 0.1, -half - 0.04), (width + 0.04, 0.22, 0.12), DARK),
        part("Grade", (0, body_y + 0.08, half + 0.01), (0.9, 0.22, 0.03), DARK),
        part("Placa", (0, clear + 0.3, -half - 0.09), (0.4, 0.13, 0.02), PLATE),
    ]
    o += lamps(width, body_y + 0.12, half + 0.01, -half - 0.01)
    o += wheels(width - 0.12, 0, 0.36, half - 0.9, -half + 1.0)
    return o


def kombi(color):
    length, width, clear = 4.3, 1.78, 0.22
    half = length / 2
    o = [
        part("Carroceria", (0, clear + 0.45, 0), (width, 0.9, length), paint(color)),
        part("Topo", (0, clear + 1.32, -0.05), (width - 0.04, 0.84, length - 0.1), WHITE),
        part("Teto", (0, clear + 1.76, -0.05), (width - 0.14, 0.05, length - 0.3), WHITE),
        part("ParaBrisa", (0, clear + 1.3, half - 0.08), (width - 0.2, 0.62, 0.04), GLASS, shadows=False),
        part("VidroTraseiro", (0, clear + 1.35, -half + 0.02), (width - 0.5, 0.45, 0.04), GLASS, shadows=False),
        part("Emblema", (0, clear + 0.72, half + 0.01), (0.3, 0.3, 0.02), WHITE),
    ]
    for side, sx in (("D", 1), ("E", -1)):
        for i, z in enumerate((0.9, 0.05, -0.8, -1.55)):
            o.append(part("Janela" + side + str(i), (sx * ((width - 0.04) / 2 + 0.01), clear + 1.36, z),
                          (0.03, 0.46, 0.66), GLASS, shadows=False))
    o += [
        part("ParaChoque", (0, clear + 0.1, half + 0.04), (width + 0.02, 0.16, 0.1), WHITE),
        part("ParaChoqueTraseiro", (0, clear + 0.1, -half - 0.04), (width + 0.02, 0.16, 0.1), WHITE),
        part("Placa", (0, clear + 0.32, -half - 0.02), (0.4, 0.13, 0.02), PLATE),
    ]
    o += lamps(width, clear + 0.6, half + 0.01, -half - 0.01)
    o += wheels(width - 0.16, 0, 0.33, half - 0.7, -half + 0.75)
    return o


MODELS = {
    "traffic_hatch": lambda: car("Hatch", "#C0392B", 3.9, 1.7, 0.62, 2.1, 0.56, -0.2, False),
    "traffic_sedan": lambda: car("Sedan", "#2E86C1", 4.5, 1.76, 0.6, 2.2, 0.55, -0.1, True),
    "traffic_pickup": lambda: pickup("#7F8C8D"),
    "traffic_kombi": lambda: kombi("#2874A6"),
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "templates")
    for name, build in MODELS.items():
        doc = {"name": name, "children": build()}
        text = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
        with open(os.path.join(root, name + ".json"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
