#!/usr/bin/env python3
"""Writes the fleet's templates: the dealership's eleven vehicles, the small car, their display models,
the semi-trailers and the cargo objects, plus content/fleet/catalogue.json (names, prices, sheets).

The vehicles are described once, in VEHICLES below, as a few dimensions and their simulation data; the
models are built from the engine's primitives in a frame whose origin is on the ground under the
vehicle's centre, then shifted into the vehicle's root frame. The cab interior, cameras, lamps, sounds
and emitters are the test truck's (truck_presentation, truck_effects), moved to where each vehicle's cab,
lamps and exhaust are. Output is deterministic: the same description gives the same bytes.

Static parts are merged: each vehicle body, wheel, trailer frame and body and each load is one object
drawing one generated mesh, whose parts list goes to content/fleet/meshes.json for rodovia-fleetgen
(tools/fleet, run by the build) to turn into the mesh file.

Run from the repository root after editing the description:  python3 tools/fleet/fleet_templates.py
"""
import json
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEMPLATES = os.path.join(ROOT, "content", "templates")

# ---- materials ------------------------------------------------------------------------------------

def mat(color, gloss=0.3, metallic=0.0, shader="Standard"):
    m = {"shader": shader, "color": color, "glossiness": gloss}
    if metallic:
        m["metallic"] = metallic
    return m

GLASS = {"shader": "Legacy Shaders/Transparent/Diffuse", "color": [0.55, 0.7, 0.8, 0.35]}
BLACK = mat("#1A1B1E", 0.15)
TYRE = mat("#161616", 0.08)
RIM = mat("#C8CCD0", 0.7, 0.6)
CHROME = mat("#D8DCE0", 0.85, 0.8)
STEEL = mat("#5A5F66", 0.4, 0.5)
GREY = mat("#8A8F96", 0.3)
LAMP_HOUSING = mat("#2A2C30", 0.6)
TAIL_LENS = mat("#7A1010", 0.6)
RUBBER = mat("#202020", 0.1)


def r3(v):
    return [round(float(x), 4) for x in v]


def prim(name, kind, pos, scale, material, rot=None, shadows=True):
    o = {"name": name, "position": r3(pos), "scale": r3(scale)}
    if rot:
        o["rotation"] = r3(rot)
    rend = {"type": "MeshRenderer", "materials": [material]}
    if not shadows:
        rend["castShadows"] = False
    o["components"] = [{"type": "MeshFilter", "primitive": kind}, rend]
    return o


def box(name, center, size, material, rot=None, shadows=True):
    return prim(name, "Cube", center, size, material, rot, shadows)


def cyl_x(name, center, radius, length, material):
    """A cylinder whose axis runs across the vehicle (wheels, drums)."""
    return prim(name, "Cylinder", center, [2 * radius, length / 2, 2 * radius], material, [0, 0, 90])


def cyl_z(name, center, radius, length, material):
    """A cylinder along the vehicle (tanks, logs, exhaust silencers)."""
    return prim(name, "Cylinder", center, [2 * radius, length / 2, 2 * radius], material, [90, 0, 0])


def cyl_y(name, center, radius, length, material):
    return prim(name, "Cylinder", center, [2 * radius, length / 2, 2 * radius], material)


def group(name, children, pos=(0, 0, 0), active=True):
    o = {"name": name}
    if any(pos):
        o["position"] = r3(pos)
    if not active:
        o["active"] = False
    o["children"] = children
    return o


# ---- merged meshes ------------------------------------------------------------------------------------
# Static parts are not written as one object each: a group of them becomes one object drawing one
# generated mesh (tools/fleet's rodovia-fleetgen builds it at build time from content/fleet/meshes.json),
# one submesh per distinct material.

MESHES = {}  # mesh file -> its parts list, for meshes.json


def mat_key(m):
    return json.dumps(m, sort_keys=True)


def merged(name, parts, mesh, paint=None, pos=(0, 0, 0), active=True, shared=False):
    """An object named `name` drawing `parts` (primitives placed in its own frame) as the generated mesh
    `mesh`. With `paint`, the parts in that material are the paint submesh, laid out for a skin image and
    drawn with the shared material of the child `Pintura`, the one a skin or a colour is put on. With
    `shared`, every material is one of the template's `Materiais` (see wheel_materials), so all the wheels
    of a vehicle draw as one batch per material."""
    slots, materials, out = {}, [], []
    paint_key = mat_key(paint) if paint else None
    for p in parts:
        m = p["components"][1]["materials"][0]
        k = mat_key(m)
        if k != paint_key and k not in slots:
            slots[k] = len(materials)
            materials.append(m)
    skin = len(materials) if paint_key and any(mat_key(p["components"][1]["materials"][0]) == paint_key
                                               for p in parts) else -1
    for p in parts:
        k = mat_key(p["components"][1]["materials"][0])
        t = r3(list(p.get("position", [0, 0, 0])) + list(p.get("rotation", [0, 0, 0])) + list(p["scale"]))
        e = {"p": p["components"][0]["primitive"], "m": skin if k == paint_key else slots[k], "t": t}
        if p["components"][0].get("subdivisions", 1) > 1:
            e["d"] = p["components"][0]["subdivisions"]
        out.append(e)
    path = "generated/fleet/%s.rvm" % mesh
    desc = {"file": path, "submeshes": len(materials) + (1 if skin >= 0 else 0), "skin": skin, "parts": out}
    assert MESHES.get(path, desc) == desc, "two different meshes named " + mesh
    MESHES[path] = desc
    rend = {"type": "MeshRenderer", "materials": materials}
    if shared:
        rend = {"type": "MeshRenderer", "sharedMaterials": ["Materiais/" + shared_name(m) for m in materials]}
    o = {"name": name}
    if any(pos):
        o["position"] = r3(pos)
    if not active:
        o["active"] = False
    if skin >= 0:
        rend["sharedMaterials"] = ["Pintura"]
        o["children"] = [{"name": "Pintura", "components": [{"type": "MaterialAsset", "material": paint}]}]
    o["components"] = [{"type": "MeshFilter", "meshFile": path}, rend]
    return o


# The wheels' materials, shared by every wheel of a vehicle or trailer: the template carries them once.
WHEEL_MATERIALS = [("Pneu", TYRE), ("Aro", RIM), ("Cubo", CHROME), ("Borracha", RUBBER)]


def shared_name(m):
    for n, wm in WHEEL_MATERIALS:
        if mat_key(wm) == mat_key(m):
            return n
    raise KeyError("not a shared wheel material: " + mat_key(m))


def wheel_materials():
    """The `Materiais` child of a template whose wheels share their materials."""
    return {"name": "Materiais", "children": [{"name": n, "components": [{"type": "MaterialAsset", "material": m}]}
                                              for n, m in WHEEL_MATERIALS]}


def merged_group(g, mesh, paint=None):
    """`merged` for a group() of primitives, keeping its name, position and active flag."""
    return merged(g["name"], g["children"], mesh, paint, g.get("position", (0, 0, 0)), g.get("active", True))


def shift(objs, dy):
    """Moves ground-frame objects into a root frame dy above the ground."""
    out = []
    for o in objs:
        o = json.loads(json.dumps(o))
        if "position" in o:
            o["position"][1] = round(o["position"][1] - dy, 4)
        else:
            o["position"] = [0, round(-dy, 4), 0]
        out.append(o)
    return out


# ---- the vehicles ---------------------------------------------------------------------------------
# Dimensions in metres in the ground frame (z forward from the middle of the wheelbase, y up from the
# ground). axles: z of each axle, front first; "drive" lists the driven axles, "steer" the steered ones.

VEHICLES = [
    dict(key="van", index=0, name="Furgão Vetta 415", kind="van", paint="#E8E8EA", stripe="#1F5FA8",
         length=5.9, width=2.0, height=2.55, axles=[1.8, -1.85], drive=[1], steer=[0], radius=0.36,
         track=1.72, tyreWidth=0.24, cabLength=1.9, mass=2900, payload=1400, price=0,
         torque=dict(numberOfGears=6, maxVelocityKMh=145, speedOfGear=1.1, engineTorque=0.5,
                     speedEngineTorque=1.2),
         settings=dict(minVehicleRPM=800, maxVehicleRPM=4200),
         brakes=dict(vehicleBrakingForce=0.5), susp=dict(suspensionHardness=60000, suspensionSwing=4200,
                                                          vehicleStartHeight=0.2),
         fuel=dict(capacityInLiters=80, consumption=0.08), steer_deg=38,
         sheet=dict(potencia="150 cv a 3.500 rpm", torque="36,7 kgfm a 1.500 rpm", marchas="6 à frente e ré",
                    capacidade="1.400 kg (13 m³)"),
         targets=dict(zeroToSixty=8.5, topSpeed=145, climb=46)),
    dict(key="leve", index=1, name="Rodamax 816 Leve", kind="cabover", paint="#F2F2F2", stripe="#C0392B",
         length=6.6, width=2.2, height=2.75, axles=[1.65, -1.65], drive=[1], steer=[0], radius=0.4,
         track=1.8, tyreWidth=0.26, cabLength=1.75, mass=3800, payload=4200, price=45000, deck="short",
         torque=dict(numberOfGears=6, maxVelocityKMh=105, speedOfGear=0.8, engineTorque=0.55,
                     speedEngineTorque=1.0),
         settings=dict(minVehicleRPM=750, maxVehicleRPM=2800),
         brakes=dict(vehicleBrakingForce=0.65), susp=dict(suspensionHardness=90000, suspensionSwing=6000),
         fuel=dict(capacityInLiters=150, consumption=0.1), steer_deg=38,
         sheet=dict(potencia="160 cv a 2.200 rpm", torque="61 kgfm a 1.400 rpm", marchas="6 à frente e ré",
                    capacidade="4.200 kg"),
         targets=dict(zeroToSixty=9.0, topSpeed=105, climb=23)),
    dict(key="1313", index=2, name="Bravo 1313", kind="bonnet", paint="#2E6B3A", stripe="#E8C547",
         length=8.0, width=2.4, height=2.7, axles=[2.3, -2.0], drive=[1], steer=[0], radius=0.48,
         track=1.95, tyreWidth=0.3, cabLength=1.6, hoodLength=1.6, mass=5600, payload=6000, price=60000,
         deck="long", torque=dict(numberOfGears=5, maxVelocityKMh=85, speedOfGear=0.7, engineTorque=0.48,
                                  speedEngineTorque=0.7),
         settings=dict(minVehicleRPM=650, maxVehicleRPM=2600),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=130000, suspensionSwing=8000),
         fuel=dict(capacityInLiters=200, consumption=0.16), steer_deg=35,
         sheet=dict(potencia="130 cv a 2.800 rpm", torque="42 kgfm a 1.600 rpm", marchas="5 à frente e ré",
                    capacidade="7.000 kg"),
         targets=dict(zeroToSixty=13.5, topSpeed=85, climb=11)),
    dict(key="toco", index=3, name="Rodamax 1719 Toco", kind="cabover", paint="#1F5FA8", stripe="#F2F2F2",
         length=8.6, width=2.45, height=3.05, axles=[2.4, -2.4], drive=[1], steer=[0], radius=0.5,
         track=2.0, tyreWidth=0.32, cabLength=2.0, mass=6600, payload=9500, price=85000, deck="long",
         torque=dict(numberOfGears=6, maxVelocityKMh=105, speedOfGear=0.75, engineTorque=0.55,
                     speedEngineTorque=0.75),
         settings=dict(minVehicleRPM=700, maxVehicleRPM=2600),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=150000, suspensionSwing=9000),
         fuel=dict(capacityInLiters=275, consumption=0.18), steer_deg=35,
         sheet=dict(potencia="190 cv a 2.200 rpm", torque="71 kgfm a 1.300 rpm", marchas="6 à frente e ré",
                    capacidade="9.500 kg"),
         targets=dict(zeroToSixty=11.5, topSpeed=105, climb=10)),
    dict(key="truck", index=4, name="Rodamax 2430 Truck 6x2", kind="cabover", paint="#C0392B",
         stripe="#F2F2F2", length=10.2, width=2.5, height=3.15, axles=[3.2, -2.0, -3.35], drive=[1],
         steer=[0], radius=0.52, track=2.05, tyreWidth=0.34, cabLength=2.1, mass=8800, payload=14000,
         price=110000, deck="long", torque=dict(numberOfGears=9, maxVelocityKMh=105, speedOfGear=0.55,
                                                 engineTorque=0.62, speedEngineTorque=0.75),
         settings=dict(minVehicleRPM=650, maxVehicleRPM=2400),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=180000, suspensionSwing=11000),
         fuel=dict(capacityInLiters=400, consumption=0.22), steer_deg=34,
         sheet=dict(potencia="300 cv a 2.000 rpm", torque="112 kgfm a 1.100 rpm", marchas="9 à frente e 2 ré",
                    capacidade="14.000 kg"),
         targets=dict(zeroToSixty=11.5, topSpeed=105, climb=9.5)),
    dict(key="bitruck", index=5, name="Rodamax 3133 Bitruck 8x2", kind="cabover", paint="#E8C547",
         stripe="#1A1B1E", length=11.6, width=2.5, height=3.2, axles=[4.3, 3.0, -2.8, -4.15], drive=[2],
         steer=[0, 1], radius=0.52, track=2.05, tyreWidth=0.34, cabLength=2.1, mass=10500, payload=19000,
         price=140000, deck="long", torque=dict(numberOfGears=10, maxVelocityKMh=100, speedOfGear=0.5,
                                                 engineTorque=0.62, speedEngineTorque=0.7),
         settings=dict(minVehicleRPM=650, maxVehicleRPM=2400),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=200000, suspensionSwing=12000),
         fuel=dict(capacityInLiters=450, consumption=0.25), steer_deg=32,
         sheet=dict(potencia="330 cv a 1.900 rpm", torque="132 kgfm a 1.100 rpm",
                    marchas="10 à frente e 2 ré", capacidade="19.000 kg"),
         targets=dict(zeroToSixty=12.5, topSpeed=100, climb=7)),
    dict(key="cavalo1933", index=6, name="Rodamax 1933 Cavalo 4x2", kind="cabover", tractor=True,
         paint="#F2F2F2", stripe="#1F5FA8", length=6.1, width=2.5, height=3.55, axles=[1.85, -1.85],
         drive=[1], steer=[0], radius=0.52, track=2.05, tyreWidth=0.34, cabLength=2.25, mass=7800,
         payload=30000, price=175000,
         torque=dict(numberOfGears=12, maxVelocityKMh=110, speedOfGear=0.45, engineTorque=0.65,
                     speedEngineTorque=0.8),
         settings=dict(minVehicleRPM=600, maxVehicleRPM=2300),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=170000, suspensionSwing=10000),
         fuel=dict(capacityInLiters=500, consumption=0.25), steer_deg=36,
         sheet=dict(potencia="330 cv a 1.900 rpm", torque="163 kgfm a 1.100 rpm",
                    marchas="12 à frente e 2 ré", capacidade="PBTC 45.000 kg"),
         targets=dict(zeroToSixty=12.5, topSpeed=110, climb=33)),
    dict(key="bicudo1938", index=7, name="Bravo 1938 Bicudo 4x2", kind="bonnet", tractor=True,
         paint="#7A1E1E", stripe="#D8DCE0", length=6.9, width=2.5, height=3.3, axles=[2.3, -1.9],
         drive=[1], steer=[0], radius=0.52, track=2.05, tyreWidth=0.34, cabLength=1.9, hoodLength=1.9,
         mass=8200, payload=30000, price=210000,
         torque=dict(numberOfGears=12, maxVelocityKMh=110, speedOfGear=0.45, engineTorque=0.7,
                     speedEngineTorque=0.8),
         settings=dict(minVehicleRPM=600, maxVehicleRPM=2300),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=170000, suspensionSwing=10000),
         fuel=dict(capacityInLiters=600, consumption=0.27), steer_deg=36,
         sheet=dict(potencia="380 cv a 1.900 rpm", torque="185 kgfm a 1.100 rpm",
                    marchas="12 à frente e 2 ré", capacidade="PBTC 48.500 kg"),
         targets=dict(zeroToSixty=11.5, topSpeed=110, climb=34)),
    dict(key="cavalo2546", index=8, name="Rodamax 2546 Cavalo 6x2", kind="cabover", tractor=True,
         paint="#1F5FA8", stripe="#E8C547", length=7.1, width=2.5, height=3.75, axles=[2.3, -1.35, -2.7],
         drive=[1], steer=[0], radius=0.52, track=2.05, tyreWidth=0.34, cabLength=2.3, mass=9000,
         payload=35000, price=260000,
         torque=dict(numberOfGears=12, maxVelocityKMh=115, speedOfGear=0.47, engineTorque=0.7,
                     speedEngineTorque=0.85),
         settings=dict(minVehicleRPM=600, maxVehicleRPM=2300),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=190000, suspensionSwing=11000),
         fuel=dict(capacityInLiters=700, consumption=0.28), steer_deg=35,
         sheet=dict(potencia="460 cv a 1.900 rpm", torque="235 kgfm a 1.000 rpm",
                    marchas="12 à frente e 2 ré", capacidade="PBTC 57.000 kg"),
         targets=dict(zeroToSixty=11.0, topSpeed=115, climb=36)),
    dict(key="bicudo2651", index=9, name="Bravo 2651 Bicudo 6x4", kind="bonnet", tractor=True,
         paint="#1A1B1E", stripe="#C0392B", length=7.9, width=2.5, height=3.45, axles=[2.75, -1.45, -2.8],
         drive=[1, 2], steer=[0], radius=0.54, track=2.05, tyreWidth=0.34, cabLength=2.0, hoodLength=2.0,
         mass=10000, payload=40000, price=320000,
         torque=dict(numberOfGears=12, maxVelocityKMh=110, speedOfGear=0.45, engineTorque=0.6,
                     speedEngineTorque=0.85),
         settings=dict(minVehicleRPM=600, maxVehicleRPM=2200),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=200000, suspensionSwing=12000),
         fuel=dict(capacityInLiters=800, consumption=0.3), steer_deg=34,
         sheet=dict(potencia="510 cv a 1.800 rpm", torque="255 kgfm a 1.000 rpm",
                    marchas="12 à frente e 2 ré", capacidade="PBTC 74.000 kg"),
         targets=dict(zeroToSixty=12.5, topSpeed=110, climb=31)),
    dict(key="cavalo2862", index=10, name="Rodamax 2862 Cavalo 6x4", kind="cabover", tractor=True,
         paint="#E8E8EA", stripe="#2E6B3A", length=7.3, width=2.5, height=3.95, axles=[2.35, -1.4, -2.75],
         drive=[1, 2], steer=[0], radius=0.54, track=2.05, tyreWidth=0.34, cabLength=2.35, mass=10500,
         payload=45000, price=400000,
         torque=dict(numberOfGears=12, maxVelocityKMh=120, speedOfGear=0.48, engineTorque=0.58,
                     speedEngineTorque=0.9),
         settings=dict(minVehicleRPM=600, maxVehicleRPM=2200),
         brakes=dict(vehicleBrakingForce=0.6), susp=dict(suspensionHardness=210000, suspensionSwing=12000),
         fuel=dict(capacityInLiters=900, consumption=0.32), steer_deg=34,
         sheet=dict(potencia="620 cv a 1.800 rpm", torque="310 kgfm a 1.000 rpm",
                    marchas="12 à frente e 2 ré", capacidade="PBTC 80.000 kg"),
         targets=dict(zeroToSixty=12.5, topSpeed=115, climb=25)),
]

CAR = dict(key="car", index=None, name="Compacto", kind="car", paint="#D35400", stripe="#1A1B1E",
           length=4.1, width=1.75, height=1.45, axles=[1.25, -1.25], drive=[0], steer=[0], radius=0.31,
           track=1.5, tyreWidth=0.2, cabLength=2.2, mass=1100, payload=300,
           torque=dict(numberOfGears=5, maxVelocityKMh=165, speedOfGear=1.25, engineTorque=0.55,
                       speedEngineTorque=1.5),
           settings=dict(minVehicleRPM=850, maxVehicleRPM=6500),
           brakes=dict(vehicleBrakingForce=0.8), susp=dict(suspensionHardness=35000, suspensionSwing=3000,
                                                            vehicleStartHeight=0.18),
           fuel=dict(capacityInLiters=50, consumption=0.05), steer_deg=35)


def rest_height(v):
    """Height of the root above the ground at rest (the test truck's layout: 0.6 above the wheel base)."""
    return round(v["radius"] + 0.6, 3) if v["kind"] != "car" else round(v["radius"] + 0.35, 3)


def front_z(v):
    return v["axles"][0] + (v.get("frontOverhang") or (0.95 if v["kind"] == "cabover" else 0.85 if
                                                        v["kind"] == "van" else 1.0))


def cab_dims(v):
    """(cab front z, cab rear z, cab floor y, cab roof y) in the ground frame."""
    zf = front_z(v)
    if v["kind"] == "bonnet":
        zf = zf - v["hoodLength"]
    zr = zf - v["cabLength"]
    if v["kind"] == "cabover":
        floor = v["radius"] * 2 + 0.25
    elif v["kind"] == "bonnet":
        floor = v["radius"] * 2 + 0.15
    elif v["kind"] == "van":
        floor = 0.55
    else:
        floor = 0.3
    return zf, zr, floor, v["height"]


def wheel_mesh(v, side):
    """A wheel; `side` 0 makes it the same seen from either side, so one mesh serves every wheel."""
    r, w = v["radius"], v["tyreWidth"]
    s = 0 if side == 0 else 1 if side > 0 else -1
    parts = [cyl_x("Tyre", (0, 0, 0), r, w, TYRE),
             cyl_x("Rim", (s * 0.012, 0, 0), r * 0.62, w * 1.02, RIM),
             cyl_x("Hub", (s * 0.03, 0, 0), r * 0.22, w * 1.1, CHROME)]
    # Tread blocks around the tyre, so a turning wheel reads as turning.
    for i in range(8):
        a = math.pi * 2 * i / 8
        parts.append(box("Tread%d" % i, (0, r * math.sin(a) * 0.99, r * math.cos(a) * 0.99),
                         (w * 1.02, 0.05, r * 0.3), RUBBER, rot=(-math.degrees(a), 0, 0), shadows=False))
    return parts


def wheel_positions(v):
    """(name, x, z, axle index) of every wheel, main four first as the controller wants them."""
    ax = v["axles"]
    t = v["track"] / 2
    main = [("WheelFR", t, ax[0], 0), ("WheelFL", -t, ax[0], 0)]
    rear = v["drive"][0]
    main += [("WheelRR", t, ax[rear], rear), ("WheelRL", -t, ax[rear], rear)]
    extra = []
    for i, z in enumerate(ax):
        if i in (0, rear):
            continue
        extra += [("WheelX%dR" % i, t, z, i), ("WheelX%dL" % i, -t, z, i)]
    return main, extra


def lamps_and_body_points(v):
    zf = front_z(v)
    zr = -v.get("rearZ", abs(v["axles"][-1]) + (1.1 if v["kind"] in ("cabover", "bonnet") else 0.9))
    if v.get("tractor"):
        zr = v["axles"][-1] - 0.75
    return zf, zr


def cab_model(v, H):
    """The cab, bonnet, glass, grille, bumper, lamps' housings, steps and deflector."""
    W = v["width"]
    zf, zr, floor, roof = cab_dims(v)
    paint = paint_mat(v)
    stripe = mat(v["stripe"], 0.5)
    parts = []
    cw = W - 0.05
    if v["kind"] in ("cabover", "van", "bonnet"):
        body_bottom = floor - 0.35 if v["kind"] != "van" else 0.45
        h = roof - body_bottom
        cz = (zf + zr) / 2
        L = zf - zr
        if v["kind"] == "van":
            # One long body: a short bonnet and a raked windscreen in front of a tall box.
            zb = zf - 0.85
            parts.append(box("Body", (0, body_bottom + h / 2, (zb + (front_z(v) - v["length"])) / 2),
                             (cw, h, zb - (front_z(v) - v["length"])), paint))
            parts.append(box("Bonnet", (0, body_bottom + 0.45, zb + 0.42), (cw - 0.04, 0.9, 0.86), paint))
            parts.append(box("Windscreen", (0, body_bottom + 1.25, zb + 0.27), (cw - 0.12, 0.85, 0.05), GLASS,
                             rot=(-32, 0, 0), shadows=False))
            for sx, n in ((1, "R"), (-1, "L")):
                parts.append(box("Stripe" + n, (sx * (cw / 2 + 0.01), body_bottom + 0.95,
                                                (zb + front_z(v) - v["length"]) / 2),
                                 (0.02, 0.18, zb - (front_z(v) - v["length"]) - 0.2), stripe))
            glass_y = body_bottom + 1.35
            for s, n in ((1, "R"), (-1, "L")):
                parts.append(box("SideWindow" + n, (s * (cw / 2 + 0.005), glass_y, zb - 0.45), (0.03, 0.55, 0.9),
                                 GLASS, shadows=False))
            grille_z = zb + 0.86
            grille_y = body_bottom + 0.5
        else:
            parts.append(box("Cab", (0, body_bottom + h / 2, cz), (cw, h, L), paint))
            # The windscreen sits proud of the cab's face, with dark pillars around it.
            ws_h = min(1.05, h * 0.38)
            ws_y = roof - 0.2 - ws_h / 2
            # The frame is four bars, so the driver looks out through the glass between them.
            fw = cw - 0.1
            parts.append(box("FrameTop", (0, ws_y + ws_h / 2 + 0.03, zf + 0.01), (fw, 0.08, 0.04), BLACK))
            parts.append(box("FrameBottom", (0, ws_y - ws_h / 2 - 0.03, zf + 0.01), (fw, 0.08, 0.04), BLACK))
            for sx, n in ((1, "R"), (-1, "L")):
                parts.append(box("Pillar" + n, (sx * (fw / 2 - 0.04), ws_y, zf + 0.01), (0.08, ws_h + 0.1, 0.04),
                                 BLACK))
            parts.append(box("Windscreen", (0, ws_y, zf + 0.02), (cw - 0.22, ws_h, 0.02), GLASS, shadows=False))
            for s, n in ((1, "R"), (-1, "L")):
                parts.append(box("SideWindow" + n, (s * (cw / 2 + 0.005), ws_y, zf - 0.55),
                                 (0.03, ws_h * 0.9, 0.85), GLASS, shadows=False))
                parts.append(box("Door" + n, (s * (cw / 2 + 0.004), ws_y - ws_h / 2 - 0.55, zf - 0.55),
                                 (0.02, 1.0, 0.95), paint))
                parts.append(box("Step" + n, (s * (cw / 2 - 0.1), body_bottom - 0.15, zf - 0.55),
                                 (0.3, 0.06, 0.7), STEEL))
            # The stripe runs round the outside of the cab as three thin bands.
            sy_ = ws_y - ws_h / 2 - 0.35
            for sx, n in ((1, "R"), (-1, "L")):
                parts.append(box("Stripe" + n, (sx * (cw / 2 + 0.01), sy_, cz), (0.02, 0.16, L), stripe))
            parts.append(box("StripeFront", (0, sy_, zf + 0.01), (cw, 0.16, 0.02), stripe))
            parts.append(box("SunVisor", (0, roof - 0.12, zf + 0.12), (cw - 0.1, 0.08, 0.3), BLACK))
            if v["kind"] == "bonnet":
                hz = zf + v["hoodLength"] / 2
                hood_top = floor + 0.55
                parts.append(box("Bonnet", (0, (floor - 0.3 + hood_top) / 2, hz),
                                 (cw * 0.62, hood_top - floor + 0.3, v["hoodLength"]), paint))
                for s, n in ((1, "R"), (-1, "L")):
                    parts.append(box("Fender" + n, (s * (cw / 2 - 0.22), v["radius"] * 2 + 0.05, hz + 0.1),
                                     (0.5, 0.12, v["hoodLength"] * 0.9), paint))
                grille_z = zf + v["hoodLength"]
                grille_y = (floor - 0.3 + hood_top) / 2
                parts.append(box("Grille", (0, grille_y, grille_z + 0.02), (cw * 0.5, hood_top - floor + 0.1, 0.04),
                                 CHROME))
                parts.append(cyl_y("AirFilter", (cw / 2 - 0.15, floor + 0.9, zf + 0.25), 0.14, 0.9, CHROME))
            else:
                grille_z = zf
                grille_y = body_bottom + 0.55
                parts.append(box("Grille", (0, grille_y, zf + 0.02), (cw * 0.7, 0.55, 0.04), BLACK))
                for i in range(4):
                    parts.append(box("GrilleBar%d" % i, (0, grille_y - 0.2 + i * 0.13, zf + 0.045),
                                     (cw * 0.68, 0.03, 0.02), CHROME, shadows=False))
            if v.get("tractor") and v["kind"] == "cabover":
                parts.append(box("Deflector", (0, roof + 0.25, cz - 0.2), (cw - 0.2, 0.5, L * 0.8), paint,
                                 rot=(-8, 0, 0)))
            parts.append(box("RoofLamps", (0, roof + 0.05, zf - 0.1), (0.9, 0.1, 0.12), mat("#E8A020", 0.6)))
        # Bumper and the housings the lamp models sit in.
        bumper_y = v["radius"] + 0.15 if v["kind"] != "van" else 0.45
        parts.append(box("Bumper", (0, bumper_y, front_z(v) + 0.08), (cw, 0.32, 0.18),
                         GREY if v["kind"] != "van" else BLACK))
        for s, n in ((1, "R"), (-1, "L")):
            parts.append(box("HeadlampHousing" + n, (s * (cw / 2 - 0.35), head_y(v), front_z(v) + 0.01),
                             (0.45, 0.26, 0.06), LAMP_HOUSING, shadows=False))
    else:  # the small car
        zf = front_z(v)
        zr = zf - v["length"]
        parts.append(box("Lower", (0, 0.55, (zf + zr) / 2), (v["width"], 0.55, v["length"]), paint))
        parts.append(box("Cabin", (0, 1.08, (zf + zr) / 2 - 0.25), (v["width"] - 0.12, 0.55, 2.1), paint))
        parts.append(box("Windscreen", (0, 1.05, (zf + zr) / 2 + 0.88), (v["width"] - 0.2, 0.6, 0.04), GLASS,
                         rot=(-55, 0, 0), shadows=False))
        parts.append(box("RearWindow", (0, 1.05, (zf + zr) / 2 - 1.35), (v["width"] - 0.2, 0.55, 0.04), GLASS,
                         rot=(50, 0, 0), shadows=False))
        for s, n in ((1, "R"), (-1, "L")):
            parts.append(box("SideWindow" + n, (s * (v["width"] / 2 - 0.055), 1.1, (zf + zr) / 2 - 0.25),
                             (0.03, 0.4, 1.8), GLASS, shadows=False))
        parts.append(box("Bumper", (0, 0.4, zf + 0.03), (v["width"], 0.2, 0.1), BLACK))
        parts.append(box("RearBumper", (0, 0.4, zr - 0.03), (v["width"], 0.2, 0.1), BLACK))
        parts.append(box("Grille", (0, 0.6, zf + 0.01), (0.8, 0.15, 0.02), BLACK))
        for sx, n in ((1, "R"), (-1, "L")):
            parts.append(box("Stripe" + n, (sx * (v["width"] / 2 + 0.005), 0.72, (zf + zr) / 2),
                             (0.01, 0.06, v["length"] - 0.3), stripe))
    return parts


def paint_mat(v):
    return mat(v["paint"], 0.55, 0.1)


def head_y(v):
    if v["kind"] == "van":
        return 0.78
    if v["kind"] == "car":
        return 0.66
    if v["kind"] == "bonnet":
        _, _, floor, _ = cab_dims(v)
        return floor - 0.05
    return v["radius"] + 0.55


def chassis_model(v, H):
    """Rails, fuel tank, mud flaps, fifth wheel or deck: what sits under and behind the cab."""
    parts = []
    if v["kind"] in ("car", "van"):
        return parts
    zf, zr = lamps_and_body_points(v)
    rail_y = v["radius"] * 2 - 0.05
    rail_len = zf - zr - 0.2
    for s, n in ((1, "R"), (-1, "L")):
        parts.append(box("Rail" + n, (s * 0.45, rail_y, (zf + zr) / 2 - 0.1), (0.1, 0.3, rail_len), STEEL))
    # Cross members so the chassis reads from the side and from above.
    n_cross = max(3, int(rail_len / 1.5))
    for i in range(n_cross):
        z = zr + 0.3 + i * (rail_len - 0.6) / (n_cross - 1)
        parts.append(box("Cross%d" % i, (0, rail_y, z), (0.8, 0.12, 0.1), STEEL, shadows=False))
    # Fuel tank on the right, battery box on the left, between the axles.
    _, zcr, _, _ = cab_dims(v)
    tz = zcr - 0.55
    parts.append(cyl_z("FuelTank", (v["width"] / 2 - 0.35, rail_y - 0.2, tz), 0.3, 1.1, CHROME))
    parts.append(box("BatteryBox", (-(v["width"] / 2 - 0.35), rail_y - 0.2, tz), (0.5, 0.45, 0.7), BLACK))
    # Exhaust stack behind the cab.
    parts.append(cyl_y("ExhaustStack", (v["width"] / 2 - 0.3, v["height"] - 0.6, zcr - 0.15), 0.07,
                       v["height"] - rail_y, CHROME))
    # Mud flaps behind the last axle.
    last = v["axles"][-1]
    for s, n in ((1, "R"), (-1, "L")):
        parts.append(box("MudFlap" + n, (s * (v["track"] / 2), v["radius"] * 0.6, last - v["radius"] - 0.2),
                         (v["tyreWidth"] * 2.2, v["radius"] * 1.1, 0.03), RUBBER, shadows=False))
        # Wing over every rear axle group.
        parts.append(box("Wing" + n, (s * (v["track"] / 2), v["radius"] * 2 + 0.12,
                                      (v["axles"][1] + last) / 2), (v["tyreWidth"] * 2.4, 0.05,
                                                                    abs(v["axles"][1] - last) + v["radius"] * 2),
                         BLACK, shadows=False))
    if v.get("tractor"):
        fz = fifth_wheel_z(v)
        parts.append(cyl_y("FifthWheel", (0, rail_y + 0.2, fz), 0.45, 0.12, BLACK))
        parts.append(box("FifthWheelPlate", (0, rail_y + 0.1, fz), (0.95, 0.1, 1.1), STEEL))
    # Tail lamp bar at the back of the frame.
    parts.append(box("TailBar", (0, tail_y(v), zr + 0.05), (v["width"] - 0.1, 0.16, 0.08), BLACK))
    for s, n in ((1, "R"), (-1, "L")):
        parts.append(box("TailLens" + n, (s * (v["width"] / 2 - 0.25), tail_y(v), zr + 0.0), (0.4, 0.14, 0.04),
                         TAIL_LENS, shadows=False))
    return parts


def tail_y(v):
    if v["kind"] == "van":
        return 0.95
    if v["kind"] == "car":
        return 0.7
    return v["radius"] * 2 - 0.15


def fifth_wheel_z(v):
    ax = v["axles"]
    return round((ax[1] + ax[-1]) / 2 + 0.25, 3) if len(ax) > 2 else round(ax[-1] + 0.35, 3)


def deck_top(v):
    return round(v["radius"] * 2 + 0.3, 3)


def deck_span(v):
    """(front z, rear z) of the load deck of a rigid truck, behind the cab."""
    _, zcr, _, _ = cab_dims(v)
    zf, zr = lamps_and_body_points(v)
    return zcr - 0.15, zr + 0.05


# The painted body boxes are the panels the damage dents: each face is cut into 8 x 8 quads so a dent
# has vertices to move.
DENTED_PARTS = ("Cab", "Body", "Bonnet", "Lower", "Cabin")


def model_parts(v):
    H = rest_height(v)
    parts = cab_model(v, H) + chassis_model(v, H)
    if v.get("deck"):
        f, r = deck_span(v)
        parts.append(box("Deck", (0, deck_top(v) - 0.06, (f + r) / 2), (v["width"] - 0.05, 0.12, f - r), mat("#6B4A2B", 0.2)))
    for p in parts:
        if p["name"] in DENTED_PARTS:
            p["components"][0]["subdivisions"] = 8
    return shift(parts, H)


def dented_panels(v):
    # The whole body is one mesh; its painted boxes carry the extra vertices.
    return ["Body"]


def model_template(v):
    return merged("Model", model_parts(v), v["key"] + "_body", paint=paint_mat(v))


def wheel_object(v, x):
    # One mesh and one set of materials for all of a vehicle's wheels: they draw as instanced batches.
    return merged("Mesh", wheel_mesh(v, 0), "%s_wheel" % v["key"], shared=True)


def display_template(v):
    """The dealership's display model: the body with its wheels, standing on its own origin."""
    H = rest_height(v)
    main, extra = wheel_positions(v)
    wheels = []
    for name, x, z, _ in main + extra:
        wheels.append(group(name, [wheel_object(v, x)], pos=(x, v["radius"], z)))
    return {"name": "Display" + v["key"].capitalize(), "children": [wheel_materials(),
        {"name": "Body", "template": "model_" + v["key"], "position": [0, H, 0]},
        group("Wheels", wheels)]}


# ---- presentation and effects placement -------------------------------------------------------------

TRUCK_H = 1.1            # the test truck's root above the ground
TRUCK_CAB_FRONT = 3.95   # its cab front (root frame)
TRUCK_CAB_BOTTOM = 0.3   # its cab floor line (root frame)
TRUCK_HALF_W = 1.2


def presentation_sets(v):
    """`set` overrides that move the test truck's cab interior, cameras and lamps onto this vehicle."""
    H = rest_height(v)
    zf, zr_cab, floor, roof = cab_dims(v)
    L = v["length"]
    sx = (v["width"] - 0.05) / (2 * TRUCK_HALF_W)
    interior_h = roof - floor
    sy = min(1.0, interior_h / 1.7)
    # The interior's seat sits where the truck's sits relative to the cab front and floor.
    dz = zf - TRUCK_CAB_FRONT
    if v["kind"] == "van":
        dz = (zf - 0.85) - TRUCK_CAB_FRONT + 0.15
    if v["kind"] == "car":
        dz = (front_z(v) - 1.25) - TRUCK_CAB_FRONT
    dy = (floor - H) - (TRUCK_CAB_BOTTOM + 1.1 - TRUCK_H) * sy + 0.35 * (1 - sy)
    if v["kind"] == "cabover":
        dy = (floor - 0.35 - H) - TRUCK_CAB_BOTTOM
    if v["kind"] == "bonnet":
        dy = (floor - 0.35 - H) - TRUCK_CAB_BOTTOM
    if v["kind"] == "van":
        dy = (floor - 0.15 - H) - TRUCK_CAB_BOTTOM * sy
    if v["kind"] == "car":
        dy = (0.05 - H) - (TRUCK_CAB_BOTTOM - 0.55) * sy
    s = {}
    cab_off = [0, round(dy, 3), round(dz, 3)]
    s["Presentation/Cab:Transform.localPosition"] = cab_off
    s["Presentation/Cab:Transform.localScale"] = [round(sx, 3), round(sy, 3), 1]
    s["Presentation/Driver:Transform.localPosition"] = r3([-0.55 * sx, 0.95 * sy + dy, 2.6 + dz])
    s["Presentation/Driver:Transform.localScale"] = [1, round(sy, 3), 1]
    s["Presentation/Cameras/CabCamera:Transform.localPosition"] = r3([-0.55 * sx, 1.88 * sy + dy, 2.62 + dz])
    s["Presentation/Cameras/DriverCamera:Transform.localPosition"] = r3([-0.55 * sx, 1.86 * sy + dy, 2.67 + dz])
    # The cab's own roof and pillars are the model's now.
    for n in ("Roof", "PillarLeft", "PillarRight"):
        s["Presentation/Cab/%s:GameObject.activeSelf" % n] = False
    # Mirrors stand off the cab's sides at the windscreen's corners.
    my = (roof - 0.9 - H - dy) / sy if v["kind"] != "car" else (1.05 - H - dy) / sy
    for n, sgn in (("MirrorLeft", -1), ("MirrorRight", 1)):
        s["Presentation/Cab/%s:Transform.localPosition" % n] = r3([sgn * (v["width"] / 2 + 0.2) / sx, my, 3.6])
    back = max(10.0, L + 4.0)
    s["Presentation/Cameras/ChaseCamera:Transform.localPosition"] = r3([0, v["height"] + 1.5 - H, -back])
    s["Presentation/Cameras/OrbitFollowCamera:Transform.localPosition"] = r3([0, v["height"] + 2.5 - H,
                                                                              -back - 2])
    s["Presentation/Cameras/OrbitCamera:Transform.localPosition"] = r3([L * 0.6, v["height"] + 1 - H, -back + 2])
    s["Presentation/Cameras/CameraTarget:Transform.localPosition"] = r3([0, v["height"] * 0.65 - H, 0.3])
    s["Presentation/Cameras/WheelCamera:Transform.localPosition"] = r3([v["width"] / 2 + 0.75, 0.6 - H * 0.5,
                                                                        front_z(v) + 1.5])
    return s


def effects_sets(v):
    H = rest_height(v)
    zf = front_z(v) + 0.03
    _, zr = lamps_and_body_points(v)
    if v["kind"] == "van":
        zr = front_z(v) - v["length"]
    if v["kind"] == "car":
        zr = front_z(v) - v["length"]
    hw = v["width"] / 2
    hy = head_y(v) - H
    ty = tail_y(v) - H
    s = {}

    def put(path, x, y, z):
        s["Effects/%s:Transform.localPosition" % path] = r3([x, y, z])

    for side, sg in (("L", -1), ("R", 1)):
        hx = sg * (hw - 0.35)
        for n in ("Low", "High", "HeadOff"):
            put("Lamps/%s%s" % (n, side), hx, hy, zf)
        put("Lamps/Fog%s" % side, sg * (hw - 0.55), hy - 0.35, zf + 0.06)
        put("Lamps/FogOff%s" % side, sg * (hw - 0.55), hy - 0.35, zf + 0.06)
        for n in ("BrakeOn", "BrakeOff"):
            put("Lamps/%s%s" % (n, side), sg * (hw - 0.25), ty, zr - 0.03)
        for n in ("ReverseOn", "ReverseOff"):
            put("Lamps/%s%s" % (n, side), sg * (hw - 0.55), ty, zr - 0.03)
        for n in ("SignalOn", "SignalOff"):
            put("Lamps/%s%sF" % (n, side), sg * (hw - 0.06), hy, zf - 0.05)
            put("Lamps/%s%sR" % (n, side), sg * (hw - 0.06), ty + 0.18, zr - 0.03)
        put("LightSources/Head%s" % side, hx, hy, zf + 0.1)
        put("LightSources/Fog%sLight" % side, sg * (hw - 0.55), hy - 0.35, zf + 0.1)
        put("LightSources/Brake%s" % side, sg * (hw - 0.25), ty, zr - 0.2)
        put("LightSources/Reverse%s" % side, sg * (hw - 0.55), ty, zr - 0.2)
        put("LightSources/Signal%s" % side, sg * (hw - 0.06), hy, zf + 0.05)
    _, zcr, _, roof = cab_dims(v)
    put("Lamps/BeaconOn", 0, roof - H + 0.12, zf - 0.4)
    put("Lamps/BeaconOff", 0, roof - H + 0.12, zf - 0.4)
    put("LightSources/Beacon", 0, roof - H + 0.32, zf - 0.4)
    if v["kind"] in ("van", "car"):
        put("Emitters/Exhaust", 0.4, 0.3 - H, zr - 0.1)
    else:
        put("Emitters/Exhaust", hw - 0.3, v["height"] - 0.05 - H, zcr - 0.15)
    put("Emitters/EngineSmoke", 0, hy + 0.4, zf - 0.5)
    # The dentable panels are the cab's front and doors.
    zf_cab, zr_cab, floor, roof = cab_dims(v)
    if v["kind"] == "car":
        zf_cab, floor = front_z(v) - 0.2, 0.3
    pf = "Effects/Panels/PanelFront"
    s[pf + ":Transform.localPosition"] = r3([0, (floor + 0.5) - H, front_z(v) - 0.1])
    s[pf + ":Transform.localScale"] = r3([v["width"] - 0.15, 0.9, 0.25])
    for side, sg in (("Left", -1), ("Right", 1)):
        p = "Effects/Panels/Panel" + side
        s[p + ":Transform.localPosition"] = r3([sg * (hw - 0.1), floor + 0.5 - H, zf_cab - 0.55])
        s[p + ":Transform.localScale"] = r3([0.22, 0.9, 1.0])
    return s


PAINT_PANEL = None  # panel colour follows the paint (set per vehicle below)


def panel_colour_sets(v):
    c = v["paint"].lstrip("#")
    rgb = [round(int(c[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [1]
    s = {}
    for side in ("Front", "Left", "Right"):
        s["Effects/Panels/Panel%s:MeshRenderer.materials[0].color" % side] = rgb
    return s


# ---- the vehicle templates ----------------------------------------------------------------------------

PRESENTATION_WIRING = {
    "_cameras": {"vehicleCameras": [
        {"_camera": "Presentation/Cameras/ChaseCamera", "rotationType": "FollowPlayer", "internalCamera": False,
         "volume": 1},
        {"_camera": "Presentation/Cameras/CabCamera", "rotationType": "Cab_StyleCamera", "internalCamera": True,
         "volume": 0.8},
        {"_camera": "Presentation/Cameras/DriverCamera", "rotationType": "FirstPerson", "internalCamera": True,
         "volume": 0.8},
        {"_camera": "Presentation/Cameras/OrbitCamera", "rotationType": "Orbital", "internalCamera": False,
         "volume": 1},
        {"_camera": "Presentation/Cameras/OrbitFollowCamera", "rotationType": "OrbitalThatFollows",
         "internalCamera": False, "volume": 1},
        {"_camera": "Presentation/Cameras/WheelCamera", "rotationType": "LookAtThePlayer", "internalCamera": False,
         "volume": 1},
        {"_camera": "Presentation/Cameras/RoadsideCamera", "rotationType": "FixedCamera", "internalCamera": False,
         "volume": 1}],
        "cameraSettings": {"optionalTarget": "Presentation/Cameras/CameraTarget"}},
    "_speedometer": {
        "_speedometerModel1": {"canvas_Gauges": "Presentation/GaugeCanvas/Gauges"},
        "_speedometerModel2": {"masterObject": "Presentation/Cab/DashGauges",
                               "speedometerSpeedPointer": "Presentation/Cab/DashGauges/SpeedNeedle",
                               "speedometerRPMPointer": "Presentation/Cab/DashGauges/RpmNeedle",
                               "speedometerFuelPointer": "Presentation/Cab/DashGauges/FuelNeedle",
                               "gearText": "Presentation/Cab/DashGauges/GearText"}},
    "_lights": {
        "mainLights": {"lights": ["Effects/LightSources/HeadL", "Effects/LightSources/HeadR"],
                       "meshesLightOn_low": "Effects/Lamps/LowL", "meshesLightOn_high": "Effects/Lamps/HighL",
                       "meshesLightOff": "Effects/Lamps/HeadOffL"},
        "headlights": {"lights": ["Effects/LightSources/FogLLight", "Effects/LightSources/FogRLight"],
                       "meshesLightOn": "Effects/Lamps/FogL", "meshesLightOff": "Effects/Lamps/FogOffL"},
        "brakeLights": {"lights": ["Effects/LightSources/BrakeL", "Effects/LightSources/BrakeR"],
                        "meshesLightOn": ["Effects/Lamps/BrakeOnL", "Effects/Lamps/BrakeOnR"],
                        "meshesLightOff": ["Effects/Lamps/BrakeOffL", "Effects/Lamps/BrakeOffR"]},
        "reverseGearLights": {"lights": ["Effects/LightSources/ReverseL", "Effects/LightSources/ReverseR"],
                              "meshesLightOn": ["Effects/Lamps/ReverseOnL", "Effects/Lamps/ReverseOnR"],
                              "meshesLightOff": ["Effects/Lamps/ReverseOffL", "Effects/Lamps/ReverseOffR"]},
        "flashingLights": {
            "leftFlashingLight": {"light": ["Effects/LightSources/SignalL"],
                                  "meshesLightOn": ["Effects/Lamps/SignalOnLF", "Effects/Lamps/SignalOnLR"],
                                  "meshesLightOff": ["Effects/Lamps/SignalOffLF", "Effects/Lamps/SignalOffLR"]},
            "rightFlashingLight": {"light": ["Effects/LightSources/SignalR"],
                                   "meshesLightOn": ["Effects/Lamps/SignalOnRF", "Effects/Lamps/SignalOnRR"],
                                   "meshesLightOff": ["Effects/Lamps/SignalOffRF", "Effects/Lamps/SignalOffRR"]}},
        "extraLights": {"lights": ["Effects/LightSources/Beacon"], "meshesLightOn": "Effects/Lamps/BeaconOn",
                        "meshesLightOff": "Effects/Lamps/BeaconOff", "lightEffect": "Siren"}},
    "_sounds": {"engineSound": "Effects/Clips/Engine", "hornSound": "Effects/Clips/Horn",
                "handBrakeSound": "Effects/Clips/HandBrake", "airBrakeSound": "Effects/Clips/AirBrake",
                "reverseSirenSound": "Effects/Clips/Reverse", "blinkingSound": "Effects/Clips/Indicator",
                "windSound": "Effects/Clips/Wind", "wheelImpactSound": "Effects/Clips/WheelThump",
                "collisionSounds": ["Effects/Clips/Impact1", "Effects/Clips/Impact2", "Effects/Clips/Impact3"],
                "PenteTurbina": "Effects/Clips/TurboWhistle"},
    "_groundSounds": {"standardSkidSound": "Effects/Clips/Skid",
                      "groundSounds": [{"name": "Asfalto", "groundSound": "Effects/Clips/RollAsphalt"},
                                       {"name": "Terra", "groundTag": "dirt", "groundSound": "Effects/Clips/RollDirt",
                                        "skiddingSound": "Effects/Clips/SkidDirt"}]},
    "_particles": {"exhaustSmoke": [{"smoke": "Effects/Emitters/Exhaust"}],
                   "damageSmoke": ["Effects/Emitters/EngineSmoke"]},
    "wheelDustParticle": "Effects/Emitters/Dust",
    "_groundParticles": [{"groundTag": "dirt", "particleColor": [0.75, 0.65, 0.5, 0]}],
    "skidMarksShader": "Particles/Alpha Blended",
    "_skidMarks": {"customMaterial": "Effects/SkidMaterial", "otherGround": [{"groundTag": "dirt",
                                                                                "continuousMarking": True}]},
    "_groundFriction": {"grounds": [{"name": "Terra", "groundTag": "dirt", "terrainTextureIndices": [1],
                                     "forwardFriction": 0.9, "sidewaysFriction": 0.7, "torqueInThisGround": 0.85}]},
}


def colliders(v, H):
    """Box colliders of the body: the chassis, the cab (and bonnet), the deck or load space."""
    out = []
    zf = front_z(v)
    _, zr = lamps_and_body_points(v)
    if v["kind"] in ("van", "car"):
        zr = zf - v["length"]
        bottom = 0.35 if v["kind"] == "van" else 0.3
        h = v["height"] - bottom
        out.append({"type": "BoxCollider", "center": r3([0, bottom + h / 2 - H, (zf + zr) / 2]),
                    "size": r3([v["width"], h, v["length"]])})
        return out
    rail_y = v["radius"] * 2 - 0.05
    out.append({"type": "BoxCollider", "center": r3([0, rail_y - 0.1 - H, (zf + zr) / 2]),
                "size": r3([v["width"] - 0.2, 0.4, zf - zr])})
    czf, czr, floor, roof = cab_dims(v)
    bottom = floor - 0.35
    out.append({"type": "BoxCollider", "center": r3([0, (bottom + roof) / 2 - H, (czf + czr) / 2]),
                "size": r3([v["width"], roof - bottom, czf - czr])})
    if v["kind"] == "bonnet":
        out.append({"type": "BoxCollider", "center": r3([0, floor + 0.1 - H, czf + v["hoodLength"] / 2]),
                    "size": r3([v["width"] * 0.7, 0.9, v["hoodLength"]])})
    return out


def vehicle_template(v):
    H = rest_height(v)
    key = v["key"]
    main, extra = wheel_positions(v)
    susp = dict(v["susp"])
    travel = susp.get("vehicleStartHeight", 0.25)
    susp.setdefault("vehicleStartHeight", travel)
    susp.setdefault("vehicleCustomHeights", [round(travel - 0.05, 3), travel, round(travel + 0.05, 3)])
    wheel_y = v["radius"] - H + travel * 0.5
    wheel_objs = []
    for name, x, z, axle in main + extra:
        wheel_objs.append({"name": name, "position": r3([x, wheel_y, z]),
                           "components": [{"type": "WheelCollider", "radius": v["radius"],
                                           "mass": wheel_mass(v)}],
                           "children": [wheel_object(v, x)]})

    def wheel_class(name, x, axle):
        w = {"wheelCollider": "Wheels/" + name, "wheelMesh": "Wheels/%s/Mesh" % name,
             # The hand brake acts on the main rear axle only.
             "wheelDrive": axle in v["drive"], "wheelHandBrake": axle == v["drive"][0], "wheelTurn": axle in v["steer"]}
        if x < 0:
            w["wheelPosition"] = "Left"
        if axle in v["drive"] and len(v["drive"]) > 1:
            # A driven tandem shares the engine's torque between its two axles.
            w["torqueFactor"] = round(1.0 / len(v["drive"]), 3)
        if axle in v["steer"] and axle != 0:
            w["angleFactor"] = 0.7
        return w

    wheels = {"wheelMass": wheel_mass(v), "defaultFriction": tyre_friction(v)}
    for slot, (name, x, z, axle) in zip(("rightFrontWheel", "leftFrontWheel", "rightRearWheel", "leftRearWheel"),
                                         main):
        wheels[slot] = wheel_class(name, x, axle)
    if extra:
        wheels["extraWheels"] = [wheel_class(name, x, axle) for name, x, z, axle in extra]

    ctrl = {"type": "RodoVehicleController", "doorPosition": ["DoorLeft", "DoorRight"],
            "_mainSceneControl": "MainControl", "NomeParaSalvar": "Combustivel" + key.capitalize(),
            "_vehicleTorque": gearbox(v), "_suspension": susp,
            "_vehiclePhysicStabilizers": {"centerOfMass": "CenterOfMass"},
            # The hand brake holds the rear wheels without locking them, so it never stops the vehicle
            # shorter than the foot brake.
            "_brakes": dict({"ABSForce": ABS_FORCE[v["kind"]], "handBrakeLock": False}, **v["brakes"]),
            "_vehicleSettings": dict({"vehicleMass": v["mass"],
                                      "internalPlayerMesh": "Presentation/Driver"}, **v["settings"]),
            "_fuel": dict({"infinityFuel": False, "startingFuel": v["fuel"]["capacityInLiters"]}, **v["fuel"]),
            "_steeringWheel": {"maxAngle": v["steer_deg"], "steeringWheelObject": "Presentation/Cab/SteeringWheel"},
            "_wheels": wheels}
    for k, val in PRESENTATION_WIRING.items():
        ctrl[k] = val
    ctrl["_damage"] = {"deformMesh": {"meshes": dented_panels(v)}}
    comps = [{"type": "Rigidbody", "mass": v["mass"]}] + colliders(v, H) + [ctrl] + [
        {"type": t} for t in ("VehicleCameras", "VehicleGauges", "VehicleLights", "VehicleSounds",
                              "VehicleParticles", "VehicleDamage", "VehicleSkidMarks")]
    com_y = (v["radius"] * 2 + 0.05 if v["kind"] not in ("car", "van") else 0.55) - H
    com_z = round(0.15 * (v["axles"][0] + v["axles"][-1]) / 2 + 0.1, 3)
    _, _, floor, _ = cab_dims(v)
    door_z = cab_dims(v)[0] - 0.6 if v["kind"] != "car" else 0.2
    children = [
        {"name": "Body", "template": "model_" + key},
        {"name": "CenterOfMass", "position": r3([0, com_y, com_z])},
        {"name": "DoorLeft", "position": r3([-(v["width"] / 2 + 0.7), -H + 0.05 + 0.6, door_z])},
        {"name": "DoorRight", "position": r3([v["width"] / 2 + 0.7, -H + 0.05 + 0.6, door_z])},
        {"name": "Wheels", "children": wheel_objs},
    ]
    sets = {}
    sets.update(presentation_sets(v))
    # Addresses inside an instance are relative to its own root.
    children.append({"template": "truck_presentation", "set": strip("Presentation/", presentation_sets(v))})
    eff = effects_sets(v)
    eff.update(panel_colour_sets(v))
    eff = strip("Effects/", eff)
    children.append({"name": "Effects", "template": "truck_effects", "set": eff})
    if v.get("tractor"):
        fz = fifth_wheel_z(v)
        fy = PIN_H - H
        children.append({"name": "Pos_Articulado", "position": r3([0, fy, fz])})
        children.append({"name": "Engate", "position": r3([0, fy + 0.4, fz - 1.0]),
                         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.0, 2.6]}]})
    elif v.get("deck"):
        children.append(rigid_cargo(v, H))
    elif v["kind"] == "van":
        children.append(van_cargo(v, H))
    return {"name": "Fleet" + key.capitalize(), "tag": "Player", "components": comps,
            "children": children + [wheel_materials()]}


# Reverse shares first gear's torque curve and its engine-braking limit (speedOfGear × the first
# maxVelocityGears entry), so a first gear as long as a car's lets a truck reverse at 20–50 km/h. The
# catalogue's vehicles get a short first gear instead, limited at REVERSE_KMH, shifting up just below it;
# second gear pulls from a standstill (its curve starts high, not at 0.15) and shifts down well below
# first gear's up-shift, so the two never hunt.
REVERSE_KMH = 13.0
FIRST_GEAR = [[0, 1.4, 0, 0], [30, 0.75, -0.04, -0.04], [55, 0, 0, 0]]
SECOND_GEAR = [[0, 1.15, 0, 0], [40, 1, 0, 0], [50, 1, -0.01, -0.01], [75, 0, 0, 0]]


def gearbox(v):
    t = dict(v["torque"])
    if v.get("index") is None:
        return t
    s = t["speedOfGear"]
    top1 = int(v.get("reverseKMh", REVERSE_KMH) / s)
    up1 = s * (top1 - 1.5)  # the automatic up-shift: speedOfGear × (ideal + 17.5)
    ideal2 = min(40, int((up1 - 1.5) / s) + 20)  # the down-shift from second: speedOfGear × (ideal − 20)
    t["maxVelocityGears"] = [top1]
    t["idealVelocityGears"] = [top1 - 19, ideal2]
    t["gearsArray"] = [FIRST_GEAR, SECOND_GEAR]
    return t


# The foot brake works as a body force scaled by the vehicle's mass (ABS): these give a firm stop of
# about 0.65 g for a truck from 60 km/h, a little more for the van and the car.
ABS_FORCE = {"van": 0.1, "car": 0.115, "cabover": 0.092, "bonnet": 0.092}

# Sideways grip of the tyres: a truck's steady cornering ends at about 0.6 g, a car's later.
GRIP = {"van": 0.75, "car": 0.9, "cabover": 0.5, "bonnet": 0.5}


def tyre_friction(v):
    g = GRIP[v["kind"]]
    return {"ForwardFriction": {"ExtremumSlip": 1, "ExtremumValue": 1.5, "AsymptoteSlip": 1.5, "AsymptoteValue": 1},
            "SidewaysFriction": {"ExtremumSlip": 0.2, "ExtremumValue": g, "AsymptoteSlip": 0.5,
                                 "AsymptoteValue": round(g * 0.75, 3)}}


def strip(prefix, sets):
    return {k[len(prefix):] if k.startswith(prefix) else k: val for k, val in sets.items()}


def wheel_mass(v):
    return int(round(v["radius"] ** 2 * 900 / 10) * 10) if v["kind"] not in ("car",) else 25


# ---- cargo on the rigid trucks -----------------------------------------------------------------------

WOOD = mat("#8B5A2B", 0.15)
WOOD_DARK = mat("#5C3A1E", 0.15)
BARK = mat("#6B4423", 0.1)
LOG_END = mat("#D9B37A", 0.15)
TARP = mat("#2F5D8A", 0.25)
CRATE = mat("#B8874A", 0.15)
GREEN = mat("#3E8E41", 0.2)
TOMATO = mat("#C83A2A", 0.35)
ORANGE = mat("#E88A1A", 0.35)
GRAIN = mat("#D8B45A", 0.05)
BRICK = mat("#A8452E", 0.1)
SAND = mat("#C9A56B", 0.05)
CATTLE_SLAT = mat("#9A9A9A", 0.4, 0.4)
BOX_WHITE = mat("#EDEDED", 0.35)
REEFER = mat("#D0D4D8", 0.5, 0.3)
CARDBOARD = mat("#C49A6C", 0.1)


def load_set(deck_y, front, rear, width, height, key, variant):
    """Objects of one load, in the frame of the body they stand on (y up from the deck's floor line)."""
    L = front - rear
    cz = (front + rear) / 2
    w = width
    parts = []
    if variant == "bau":
        parts.append(box("Box", (0, deck_y + height / 2, cz), (w, height, L), BOX_WHITE))
        parts.append(box("Stripe", (0, deck_y + height - 0.35, cz), (w + 0.01, 0.25, L - 0.3), mat("#C0392B", 0.4)))
        parts.append(box("Doors", (0, deck_y + height / 2, rear - 0.01), (w - 0.1, height - 0.1, 0.02), GREY))
        for s in (-0.25, 0.25):
            parts.append(box("DoorBar%s" % ("L" if s < 0 else "R"), (s * w, deck_y + height / 2, rear - 0.03),
                             (0.04, height - 0.3, 0.03), CHROME, shadows=False))
    elif variant == "carroceria":
        side_h = 0.6
        for s, n in ((1, "R"), (-1, "L")):
            parts.append(box("Side" + n, (s * (w / 2 - 0.03), deck_y + side_h / 2, cz), (0.06, side_h, L), WOOD))
            for i in range(int(L / 1.2)):
                parts.append(box("Post%s%d" % (n, i), (s * (w / 2 - 0.01), deck_y + side_h / 2,
                                                       front - 0.6 - i * 1.2), (0.08, side_h + 0.04, 0.08),
                                 WOOD_DARK, shadows=False))
        parts.append(box("Front", (0, deck_y + side_h, front - 0.03), (w, side_h * 2, 0.06), WOOD))
        parts.append(box("Tail", (0, deck_y + side_h / 2, rear + 0.03), (w, side_h, 0.06), WOOD))
    elif variant == "granel":
        side_h = 1.4
        for s, n in ((1, "R"), (-1, "L")):
            parts.append(box("Side" + n, (s * (w / 2 - 0.03), deck_y + side_h / 2, cz), (0.06, side_h, L),
                             mat("#8A6A3A", 0.2)))
        parts.append(box("Front", (0, deck_y + side_h / 2, front - 0.03), (w, side_h, 0.06), mat("#8A6A3A", 0.2)))
        parts.append(box("Tail", (0, deck_y + side_h / 2, rear + 0.03), (w, side_h, 0.06), mat("#8A6A3A", 0.2)))
        parts.append(box("Grain", (0, deck_y + side_h - 0.15, cz), (w - 0.1, 0.3, L - 0.1), GRAIN))
        parts.append(box("GrainHeap", (0, deck_y + side_h + 0.05, cz), (w * 0.6, 0.3, L * 0.8), GRAIN,
                         rot=(0, 0, 0)))
    elif variant == "refrigeracao":
        parts.append(box("ReeferUnit", (0, deck_y + height - 0.55, front + 0.2), (w * 0.8, 0.9, 0.4), REEFER))
        parts.append(box("ReeferGrille", (0, deck_y + height - 0.55, front + 0.41), (w * 0.6, 0.6, 0.02), BLACK))
    elif variant in ("verduras", "frutasverduras", "caixas"):
        colours = [GREEN, TOMATO] if variant == "verduras" else [ORANGE, GREEN, TOMATO]
        if variant == "caixas":
            colours = [CARDBOARD]
        rows = int((L - 0.3) / 0.65)
        cols = max(1, int((w - 0.2) / 0.62))
        layers = 2 if variant != "caixas" else 3
        i = 0
        for r in range(rows):
            for c in range(cols):
                for lyr in range(layers):
                    if (r + c + lyr) % 5 == 4 and lyr == layers - 1:
                        continue
                    x = -((cols - 1) * 0.62) / 2 + c * 0.62
                    z = front - 0.45 - r * 0.65
                    y = deck_y + 0.2 + lyr * 0.42
                    parts.append(box("Crate%d" % i, (x, y, z), (0.56, 0.38, 0.58),
                                     CRATE if variant != "caixas" else CARDBOARD, shadows=lyr == layers - 1))
                    if variant != "caixas" and lyr == layers - 1:
                        parts.append(box("Produce%d" % i, (x, y + 0.2, z), (0.48, 0.06, 0.5),
                                         colours[(r * 3 + c) % len(colours)], shadows=False))
                    i += 1
    elif variant == "pneus":
        i = 0
        for r in range(int((L - 0.4) / 1.1)):
            for c in (-1, 1):
                for lyr in range(3):
                    parts.append(cyl_y("Tyre%d" % i, (c * w * 0.24, deck_y + 0.13 + lyr * 0.27, front - 0.7 - r * 1.1),
                                       0.5, 0.25, TYRE))
                    i += 1
    elif variant == "toras":
        for s, n in ((1, "R"), (-1, "L")):
            for i in range(max(2, int(L / 2.2))):
                parts.append(box("Stake%s%d" % (n, i), (s * (w / 2 - 0.05), deck_y + 0.75, front - 0.8 - i * 2.2),
                                 (0.1, 1.5, 0.1), STEEL))
        logs = [(-0.6, 0.25), (0, 0.25), (0.6, 0.25), (-0.3, 0.75), (0.3, 0.75), (0, 1.2)]
        for i, (x, y) in enumerate(logs):
            r = 0.26 - 0.02 * (i % 3)
            parts.append(cyl_z("Log%d" % i, (x * w / 2.4, deck_y + y, cz), r, L - 0.2, BARK))
            parts.append(cyl_z("LogEnd%d" % i, (x * w / 2.4, deck_y + y, rear + 0.05), r * 0.95, 0.04, LOG_END))
    elif variant == "obras":
        for i in range(3):
            parts.append(box("Bricks%d" % i, (-w * 0.22, deck_y + 0.35, front - 0.7 - i * 1.4), (0.9, 0.7, 1.0),
                             BRICK))
        for i in range(4):
            parts.append(cyl_z("Pipe%d" % i, (w * 0.25 + (i % 2) * 0.3, deck_y + 0.12 + (i // 2) * 0.25,
                                              cz - 0.5), 0.12, min(4.0, L - 1), GREY))
        parts.append(box("SandBags", (w * 0.2, deck_y + 0.2, rear + 1.0), (1.0, 0.4, 1.4), SAND))
    elif variant == "boiadeiro":
        side_h = 1.9
        for s, n in ((1, "R"), (-1, "L")):
            for k in range(5):
                parts.append(box("Slat%s%d" % (n, k), (s * (w / 2 - 0.03), deck_y + 0.25 + k * 0.4, cz),
                                 (0.05, 0.16, L), CATTLE_SLAT))
            for i in range(int(L / 1.5) + 1):
                parts.append(box("Post%s%d" % (n, i), (s * (w / 2 - 0.03), deck_y + side_h / 2,
                                                       front - 0.05 - i * (L - 0.1) / int(L / 1.5)),
                                 (0.08, side_h, 0.08), STEEL, shadows=False))
        parts.append(box("Roof", (0, deck_y + side_h, cz), (w, 0.06, L), CATTLE_SLAT))
        parts.append(box("Front", (0, deck_y + side_h / 2, front - 0.03), (w, side_h, 0.06), STEEL))
        parts.append(box("Gate", (0, deck_y + side_h / 2, rear + 0.03), (w, side_h, 0.06), CATTLE_SLAT))
    elif variant == "random":
        for i, (x, z, sz, m) in enumerate([(-0.5, 0.8, 0.9, CARDBOARD), (0.45, 1.4, 1.1, TARP),
                                           (-0.3, 2.8, 0.7, CRATE), (0.5, 3.6, 1.0, CARDBOARD)]):
            parts.append(box("Item%d" % i, (x * w / 2.4, deck_y + sz / 2, front - z), (sz, sz, sz), m))
    elif variant == "gasolina":
        tank_r = 1.1
        parts.append(cyl_z("Tank", (0, deck_y + tank_r, cz), tank_r, L - 0.4, mat("#C8CCD0", 0.6, 0.15)))
        parts.append(cyl_z("TankFront", (0, deck_y + tank_r, front - 0.22), tank_r * 0.97, 0.06, GREY))
        parts.append(cyl_z("TankRear", (0, deck_y + tank_r, rear + 0.22), tank_r * 0.97, 0.06, GREY))
        parts.append(box("Walkway", (0, deck_y + tank_r * 2 + 0.03, cz), (0.5, 0.05, L - 1.0), STEEL))
        for i in range(3):
            parts.append(cyl_y("Hatch%d" % i, (0, deck_y + tank_r * 2 + 0.08, front - 2 - i * (L - 4) / 2), 0.25,
                               0.1, GREY))
        parts.append(box("HazardPlate", (0, deck_y + tank_r, rear + 0.18), (0.5, 0.35, 0.02),
                         mat("#E88A1A", 0.3), shadows=False))
    return group(key, parts, active=False)


def rigid_cargo(v, H):
    f, r = deck_span(v)
    dy = deck_top(v) - H
    w = v["width"] - 0.05
    hmax = min(2.6, 4.1 - deck_top(v))
    loads = [("CargaBau", "bau"), ("CargaCarroceria", "carroceria"), ("CargaGranel", "granel"),
             ("Refrigeração", "refrigeracao"), ("Verduras", "verduras"), ("CargaPneus", "pneus"),
             ("Toras", "toras"), ("FrutasVerduras", "frutasverduras"), ("Obras", "obras"),
             ("CargaBoiadeiro", "boiadeiro"), ("CargaRandom", "random")]
    children = [merged_group(load_set(dy, f, r, w, hmax, k, variant), "%s_cargo_%s" % (v["key"], variant))
                for k, variant in loads]
    last = v["axles"][-1]
    for name, wide in (("LameiroPQN", 1.0), ("LameiroGDE", 1.6)):
        flap = {"name": name, "position": r3([0, v["radius"] * 0.55 - H, last - v["radius"] - 0.35]),
                "scale": r3([v["width"] * wide / 1.6 - 0.1, v["radius"] * 1.1 * (0.8 if wide < 1.2 else 1.1),
                             0.03]),
                "components": [{"type": "MeshFilter", "primitive": "Cube"},
                               {"type": "MeshRenderer", "enabled": False, "materials": [RUBBER]}]}
        children.append(flap)
    return group("Cargo", children)


def van_cargo(v, H):
    zf = front_z(v)
    front = zf - 1.9
    rear = zf - v["length"] + 0.15
    w = v["width"] - 0.25
    dy = 0.6 - H
    loads = [("CargaBau", "caixas"), ("Refrigeração", "refrigeracao")]
    children = []
    for k, variant in loads:
        g = load_set(dy, front, rear, w, 1.6, k, variant)
        if variant == "caixas":
            # Parcels stacked inside the van, two layers.
            g["children"] = [c for c in g["children"] if c["position"][1] < dy + 1.0]
        if variant == "refrigeracao":
            g["children"] = [box("ReeferUnit", (0, v["height"] + 0.12 - H, zf - 1.4), (1.0, 0.25, 0.8), REEFER)]
        children.append(merged_group(g, "%s_cargo_%s" % (v["key"], variant)))
    return group("Cargo", children)


# ---- semi-trailers and their loads -------------------------------------------------------------------
# A trailer's root is its king pin, the point the coupling joint holds; its deck floor is DECK_Y above
# the pin's height, its front DECK_FRONT ahead of it.

PIN_H = 1.3            # king pin above the ground when coupled (the tractors' fifth-wheel height)
COLLIDER_FRONT = -1.6  # where the deck's collider begins, behind the pin
DECK_FRONT = 1.2
DECK_LEN = 13.6
DECK_Y = 0.1           # deck floor above the pin
TRAILER_W = 2.55
T_RADIUS = 0.5
T_AXLES = [-9.1, -10.45, -11.8]
T_TRACK = 2.0


def trailer_wheels(axles, prefix=""):
    objs, names = [], []
    travel = 0.2
    y = T_RADIUS - PIN_H + travel * 0.5
    for i, z in enumerate(axles):
        for s, n in ((1, "R"), (-1, "L")):
            name = "W%d%s" % (i, n)
            vv = {"radius": T_RADIUS, "tyreWidth": 0.34}
            parts = wheel_mesh(vv, s)
            # Twin tyres read from the side as one wide tyre; a second tyre inboard.
            parts.append(cyl_x("TyreInner", (-s * 0.36, 0, 0), T_RADIUS, 0.32, TYRE))
            objs.append({"name": name, "position": r3([s * T_TRACK / 2, y, z]),
                         "components": [{"type": "WheelCollider", "radius": T_RADIUS, "mass": 200,
                                         "suspensionDistance": travel,
                                         "suspensionSpring": {"spring": 260000, "damper": 16000,
                                                              "targetPosition": 0.5},
                                         # A tridem's fixed axles scrub in a turn: softer side grip lets
                                         # its tyres slip rather than hold the pair back.
                                         "sidewaysFriction": {"extremumSlip": 0.3, "extremumValue": 0.6,
                                                              "asymptoteSlip": 0.8, "asymptoteValue": 0.45,
                                                              "stiffness": 1}}],
                         "children": [merged("Mesh", parts, "trailer_wheel_" + n, shared=True)]})
            names.append(prefix + "Wheels/" + name)
    return objs, names


def trailer_system(names, mass):
    """The trailer's own set-up and wheels: mass and centre of mass at start, a light rolling brake."""
    return {"type": "Sistema_Carreta", "PesoCarreta": mass, "CentroDaMassa": "CentroDaMassa", "Carreta": ".",
            "Torque": 0, "Freio": 30000, "Friccão": 400, "Rodas": [n + "/Mesh" for n in names], "Colisor": names}


def trailer_frame(length=DECK_LEN, front=DECK_FRONT, axles=T_AXLES, deck=True, deck_mat=None):
    rear = front - length
    parts = []
    for s, n in ((1, "R"), (-1, "L")):
        parts.append(box("Beam" + n, (s * 0.5, -0.2, (front + rear) / 2), (0.14, 0.4, length), STEEL))
        parts.append(box("SideRail" + n, (s * (TRAILER_W / 2 - 0.03), DECK_Y - 0.08, (front + rear) / 2),
                         (0.06, 0.2, length), STEEL))
        parts.append(box("Guard" + n, (s * (TRAILER_W / 2 - 0.1), -0.45, (front + axles[0] + 1.2) / 2 - 0.5),
                         (0.04, 0.3, abs(axles[0] - 1.2 - front) * 0.5), mat("#D8DCE0", 0.4, 0.3)))
        parts.append(box("MudFlap" + n, (s * T_TRACK / 2, T_RADIUS * 0.6 - PIN_H, axles[-1] - T_RADIUS - 0.3),
                         (0.7, 0.55, 0.03), RUBBER, shadows=False))
        parts.append(box("Wing" + n, (s * T_TRACK / 2, 2 * T_RADIUS + 0.1 - PIN_H, (axles[0] + axles[-1]) / 2),
                         (0.8, 0.05, abs(axles[0] - axles[-1]) + 2 * T_RADIUS + 0.1), BLACK, shadows=False))
    if deck:
        parts.append(box("Deck", (0, DECK_Y - 0.05, (front + rear) / 2), (TRAILER_W, 0.1, length),
                         deck_mat or mat("#6B4A2B", 0.2)))
    parts.append(box("Bumper", (0, 0.85 - PIN_H, rear + 0.1), (TRAILER_W - 0.2, 0.15, 0.12), mat("#C0392B", 0.3)))
    parts.append(box("KingPinPlate", (0, -0.04, 0), (1.0, 0.06, 1.2), STEEL))
    parts.append(box("TailBar", (0, 1.05 - PIN_H, rear + 0.05), (TRAILER_W - 0.1, 0.16, 0.08), BLACK))
    for s, n in ((1, "R"), (-1, "L")):
        parts.append(box("TailLens" + n, (s * (TRAILER_W / 2 - 0.3), 1.05 - PIN_H, rear), (0.45, 0.14, 0.04),
                         TAIL_LENS, shadows=False))
    return parts


def trailer_legs(z=-1.6):
    """Support legs: lowered (standing on the ground, with a collider) and raised."""
    def legs(name, drop, active, collider):
        parts = []
        for s in (1, -1):
            parts.append(box("Leg%s" % ("R" if s > 0 else "L"), (s * 0.85, -0.2 - drop / 2, z), (0.12, drop, 0.12), GREY))
            parts.append(box("Foot%s" % ("R" if s > 0 else "L"), (s * 0.85, -0.2 - drop, z), (0.3, 0.05, 0.3), STEEL))
        o = group(name, parts, active=active)
        if collider:
            o["components"] = [{"type": "BoxCollider", "center": r3([0, -0.2 - drop + 0.1, z]),
                                "size": [2.0, 0.2, 0.4]}]
        return o
    return [legs("PeBaixo", PIN_H - 0.2, True, True), legs("PeAlto", 0.55, False, False)]


def trailer_lamps():
    rear = DECK_FRONT - DECK_LEN
    def lamp(name, x, colour):
        return {"name": name, "position": r3([x, 1.22 - PIN_H, rear - 0.02]), "scale": [0.2, 0.14, 0.04],
                "active": False, "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                                {"type": "MeshRenderer", "castShadows": False,
                                                 "materials": [{"shader": "Unlit/Color", "color": colour}]}]}
    return group("Lamps", [lamp("LuzPiscaEsq", -(TRAILER_W / 2 - 0.15), [1, 0.55, 0, 1]),
                           lamp("LuzPiscaDir", TRAILER_W / 2 - 0.15, [1, 0.55, 0, 1]),
                           lamp("LuzFreio", 0, [1, 0.05, 0.05, 1])])


def trailer_loads_frame():
    """(deck floor y, front z, rear z, width) of the standard deck, in the trailer's frame."""
    return DECK_Y, DECK_FRONT - 0.1, DECK_FRONT - DECK_LEN + 0.1, TRAILER_W - 0.05


TRAILERS = [
    # key, object name, empty mass, own body variant (None: flat deck only)
    ("bau", "CarretaBau", 7500, "bau"),
    ("granel", "CarretaGranel", 7000, None),
    ("madeira", "CarretaMadeira", 6500, "madeira"),
    ("cacamba", "CarretaCaçamba", 8000, "cacamba"),
    ("boiadeiro", "CarretaBoiadeiro", 7500, "boiadeiro"),
    ("cebolao", "CarretaCebolao", 9000, "cebolao"),
    ("gasolina", "CarretaGasolina", 8500, "gasolina"),
]


def trailer_body(variant):
    y, f, r, w = trailer_loads_frame()
    if variant == "bau":
        return load_set(y, f, r, w, 2.7, "Body", "bau")["children"]
    if variant == "boiadeiro":
        return load_set(y, f, r, w, 2.7, "Body", "boiadeiro")["children"]
    if variant == "gasolina":
        parts = load_set(y, f, r, w, 2.7, "Body", "gasolina")["children"]
        return parts
    if variant == "madeira":
        parts = []
        for s, n in ((1, "R"), (-1, "L")):
            for i in range(6):
                parts.append(box("Stake%s%d" % (n, i), (s * (w / 2 - 0.05), y + 0.85, f - 0.8 - i * 2.4),
                                 (0.1, 1.7, 0.1), STEEL))
        parts.append(box("Headboard", (0, y + 0.9, f - 0.05), (w, 1.8, 0.1), STEEL))
        return parts
    if variant == "cacamba":
        parts = []
        L = f - r
        parts.append(box("Tub", (0, y + 0.8, (f + r) / 2), (w, 1.6, L - 0.5), mat("#D35400", 0.3)))
        parts.append(box("TubRim", (0, y + 1.62, (f + r) / 2), (w + 0.05, 0.08, L - 0.45), STEEL))
        parts.append(cyl_y("Ram", (0, y + 0.9, f - 0.1), 0.12, 1.8, CHROME))
        return parts
    if variant == "cebolao":
        parts = []
        L = f - r
        parts.append(prim("Drum", "Sphere", (0, y + 1.45, (f + r) / 2 - 0.5), (2.3, 2.3, L - 2.5), mat("#DADCDD", 0.5, 0.3),
                          rot=None))
        parts.append(cyl_z("DrumBand", (0, y + 1.45, (f + r) / 2 - 0.5), 1.18, 0.3, mat("#C0392B", 0.4)))
        parts.append(cyl_z("Chute", (0, y + 0.9, r + 0.4), 0.3, 0.8, STEEL))
        parts.append(box("Cradle", (0, y + 0.2, (f + r) / 2), (1.6, 0.4, L - 2), STEEL))
        return parts
    return []


def trailer_template(key, obj_name, empty_mass, variant):
    wheels, wheel_names = trailer_wheels(T_AXLES)
    mid = T_AXLES[1]
    # The deck's collider starts behind the tractor's frame so the two bodies, which collide, never
    # overlap at the fifth wheel. The body's centre of mass goes to `CentroDaMassa`, over the axles,
    # when the trailer starts.
    comps = [{"type": "Rigidbody", "mass": empty_mass},
             {"type": "BoxCollider", "center": r3([0, -0.05, (COLLIDER_FRONT + DECK_FRONT - DECK_LEN) / 2]),
              "size": r3([TRAILER_W, 0.3, COLLIDER_FRONT - (DECK_FRONT - DECK_LEN)])}]
    y, f, r, w = trailer_loads_frame()
    if variant in ("bau", "boiadeiro"):
        comps.append({"type": "BoxCollider", "center": r3([0, y + 1.35, (COLLIDER_FRONT + r) / 2]),
                      "size": r3([w, 2.7, COLLIDER_FRONT - r])})
    elif variant in ("gasolina", "cebolao", "cacamba"):
        comps.append({"type": "BoxCollider", "center": r3([0, y + 1.1, (COLLIDER_FRONT + r) / 2]),
                      "size": r3([w, 2.2, COLLIDER_FRONT - r])})
    comps.append({"type": "LuzesCarreta", "LuzPiscaEsq": "Lamps/LuzPiscaEsq", "LuzPiscaDir": "Lamps/LuzPiscaDir",
                  "LuzFreio": "Lamps/LuzFreio"})
    comps.append(trailer_system(wheel_names, empty_mass))
    children = [merged("Frame", trailer_frame(), "trailer_%s_frame" % key),
                merged("Body", trailer_body(variant), "trailer_%s_body" % key) if variant else None,
                {"name": "CentroDaMassa", "position": r3([0, 0.2, mid])},
                {"name": "KingPin"},
                group("Wheels", wheels), trailer_lamps()] + trailer_legs()
    children = [c for c in children if c]
    return {"name": obj_name, "tag": "Carreta", "components": comps, "children": children + [wheel_materials()]}


def bitrem_template():
    """The double trailer: a front trailer with a fifth wheel over its axles and a rear one coupled to it."""
    front_len, rear_len = 8.6, 9.2
    f_axles = [-5.6, -6.95]
    r_axles = [-5.9, -7.25, -8.6][:2]
    fifth_z = -6.3
    wheels_f, names_f = trailer_wheels(f_axles)
    wheels_r, names_r = trailer_wheels(r_axles)
    y = DECK_Y
    front_parts = trailer_frame(front_len, DECK_FRONT, f_axles)
    front_parts.append(cyl_y("FifthWheel", (0, y + 0.05, fifth_z), 0.45, 0.1, BLACK))
    rear_parts = trailer_frame(rear_len, DECK_FRONT, r_axles)
    for parts, L, n in ((front_parts, front_len, "F"), (rear_parts, rear_len, "R")):
        for s, side in ((1, "R"), (-1, "L")):
            for i in range(int(L / 2.2)):
                parts.append(box("Stake%s%d" % (side, i), (s * (TRAILER_W / 2 - 0.05), y + 0.85,
                                                           DECK_FRONT - 0.8 - i * 2.2), (0.1, 1.7, 0.1), STEEL))
    joint = {"type": "ConfigurableJoint", "connectedBody": "CarretaBiTrem", "anchor": [0, 0, 0],
             "connectedAnchor": r3([0, 0, fifth_z]), "xMotion": "Free", "yMotion": "Locked", "zMotion": "Free",
             "angularXMotion": "Free", "angularYMotion": "Free", "angularZMotion": "Free",
             "xDrive": {"positionSpring": 100000, "positionDamper": 0, "maximumForce": 100000},
             "yDrive": {"positionSpring": 100000, "positionDamper": 0, "maximumForce": 100000},
             "zDrive": {"positionSpring": 100000, "positionDamper": 0, "maximumForce": 100000},
             "rotationDriveMode": "XYAndZ", "enableCollision": True, "connectedMassScale": 5}

    def body(name, parts, wheels, axles, L, mass, extra):
        comps = [{"type": "Rigidbody", "mass": mass},
                 {"type": "BoxCollider", "center": r3([0, -0.05, (COLLIDER_FRONT + DECK_FRONT - L) / 2]),
                  "size": r3([TRAILER_W, 0.3, COLLIDER_FRONT - (DECK_FRONT - L)])}]
        comps += extra
        children = [merged("Frame", parts, "trailer_bitrem_frame_" + name[-1]), {"name": "CentroDaMassa", "position": r3([0, 0.2, (axles[0] + axles[-1]) / 2])},
                    {"name": "KingPin"}, group("Wheels", wheels)] + trailer_legs()
        return {"name": name, "tag": "Carreta", "components": comps, "children": children}

    front = body("CarretaBiTrem", front_parts, wheels_f, f_axles, front_len, 6000, [])
    rear = body("CarretaBiTrem1", rear_parts, wheels_r, r_axles, rear_len, 6000, [])
    # References inside the template start at its root, the container.
    for b, names in ((front, names_f), (rear, names_r)):
        sysc = trailer_system([b["name"] + "/" + n for n in names], 6000)
        sysc["CentroDaMassa"] = b["name"] + "/CentroDaMassa"
        sysc["Carreta"] = b["name"]
        b["components"].append(sysc)
    rear["position"] = r3([0, 0, fifth_z])
    rear["components"].append(joint)
    rear["components"].append({"type": "LuzesCarreta", "LuzPiscaEsq": "CarretaBiTrem1/Lamps/LuzPiscaEsq",
                               "LuzPiscaDir": "CarretaBiTrem1/Lamps/LuzPiscaDir",
                               "LuzFreio": "CarretaBiTrem1/Lamps/LuzFreio"})
    rear["children"].append(trailer_lamps_for(rear_len))
    return {"name": "BiTrem", "children": [front, rear, wheel_materials()]}


def trailer_lamps_for(length):
    g = trailer_lamps()
    rear = DECK_FRONT - length
    for c in g["children"]:
        c["position"][2] = round(rear - 0.02, 4)
    return g


TRAILER_LOADS = [("bau", "Bau", "bau"), ("carroceria", "Carroceria", "carroceria"), ("granel", "Granel", "granel"),
                 ("toras", "Toras", "toras"), ("caixas", "Caixas", "caixas"), ("pneus", "Pneuss", "pneus"),
                 ("refrigerador", "Refrigerador", "refrigeracao"), ("gasolina", "CargGasolina", "gasolina"),
                 ("boiadeiro", "Boiadeiro", "boiadeiro"), ("refrigeracao", "Refrigeração", "refrigeracao"),
                 ("random", "CargaRandom", "random")]


def load_template(key, obj_name, variant):
    y, f, r, w = trailer_loads_frame()
    g = load_set(y, f, r, w, 2.7, obj_name, variant)
    g.pop("active", None)
    g = merged_group(g, "load_" + key)
    return g


# ---- catalogue ------------------------------------------------------------------------------------------

def fmt_int(n):
    return "{:,}".format(int(n)).replace(",", ".")


def catalogue():
    out = []
    for v in VEHICLES:
        t = v["targets"]
        sheet = [["Potência", v["sheet"]["potencia"]], ["Torque", v["sheet"]["torque"]],
                 ["Câmbio", v["sheet"]["marchas"]], ["Capacidade", v["sheet"]["capacidade"]],
                 ["Velocidade máxima", "%d km/h" % t["topSpeed"]],
                 ["0 a 60 km/h", ("%.1f s" % t["zeroToSixty"]).replace(".", ",")],
                 ["Rampa de 10 % carregado", ("%g km/h" % t["climb"]).replace(".", ",")],
                 ["Tanque", "%d litros" % v["fuel"]["capacityInLiters"]]]
        out.append({"index": v["index"], "slot": v["index"] + 1, "name": v["name"], "template": "fleet_" + v["key"],
                    "display": "display_" + v["key"], "price": v["price"],
                    "priceText": "R$ " + fmt_int(v["price"]), "tractor": bool(v.get("tractor")),
                    "mass": v["mass"], "payload": v["payload"], "sheet": sheet,
                    "figures": {"zeroToSixtySeconds": t["zeroToSixty"], "topSpeedKMh": t["topSpeed"],
                                "climbKMh": t["climb"], "climbGrade": 0.10,
                                "climbLoadKg": v["payload"] if not v.get("tractor") else 30000}})
    return {"description": "The dealership's catalogue in slot order; figures are what the fleet's scenario "
                           "tests hold each vehicle to (within 15 %).", "vehicles": out}


def write(path, data):
    text = json.dumps(data, indent=1, ensure_ascii=False)
    # Lists of plain values on one line each, so positions and colours read as they do in scene files.
    text = re.sub(r"\[\s*([^\[\]{}]*?)\s*\]", lambda m: "[" + re.sub(r"\s*\n\s*", " ", m.group(1)) + "]", text)
    text += "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    for v in VEHICLES + [CAR]:
        write(os.path.join(TEMPLATES, "model_%s.json" % v["key"]), model_template(v))
        write(os.path.join(TEMPLATES, "fleet_%s.json" % v["key"]), vehicle_template(v))
        write(os.path.join(TEMPLATES, "display_%s.json" % v["key"]), display_template(v))
    for key, name, mass, variant in TRAILERS:
        write(os.path.join(TEMPLATES, "trailer_%s.json" % key), trailer_template(key, name, mass, variant))
    write(os.path.join(TEMPLATES, "trailer_bitrem.json"), bitrem_template())
    for key, name, variant in TRAILER_LOADS:
        write(os.path.join(TEMPLATES, "load_%s.json" % key), load_template(key, name, variant))
    os.makedirs(os.path.join(ROOT, "content", "fleet"), exist_ok=True)
    write(os.path.join(ROOT, "content", "fleet", "catalogue.json"), catalogue())
    write_meshes(os.path.join(ROOT, "content", "fleet", "meshes.json"))


def write_meshes(path):
    """The parts lists of every merged mesh, one part a line, in file-name order."""
    lines = ['{"description": "Parts of the fleet\'s merged meshes; rodovia-fleetgen builds them at build time. '
             'Written by tools/fleet/fleet_templates.py.",', ' "meshes": [']
    items = sorted(MESHES.items())
    for i, (file, d) in enumerate(items):
        head = {k: d[k] for k in ("file", "submeshes", "skin")}
        lines.append("  " + json.dumps(head, ensure_ascii=False)[:-1] + ', "parts": [')
        lines += ["   " + json.dumps(p, separators=(",", ":")) + ("," if j + 1 < len(d["parts"]) else "")
                  for j, p in enumerate(d["parts"])]
        lines.append("  ]}" + ("," if i + 1 < len(items) else ""))
    lines.append(" ]}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
