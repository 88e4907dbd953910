#!/usr/bin/env python3
"""Writes the career's driving scenes and the freight interface from the freight catalogue.

Run from the repository root:  python3 tools/scenes/freight_scenes.py [OUT_DIR]
It writes content/templates/freight_ground.json (the ground, roads, places, zones, markers, routes and the
GPS road graph the five scenes share) and content/scenes/{Caminhao,Caminhao1313,Carreta,CarretaBackup,
Kombi}.json. The truck with its cameras, gauges, lights and sounds is taken from TestTrack.json.
The names of companies, destinations, jobs and buttons are those of game/economy/FreightCatalogue.cpp.
"""
import copy
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import garage_scene  # noqa: E402  the garage's part of the driving scenes
import hud  # noqa: E402  the driving HUD's wiring

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "content")

# ---------------------------------------------------------------------------------------------------
# The catalogue (as in FreightCatalogue.cpp), with the names the player reads.

COMPANIES = [  # prompt, zone, open button, job list, marker, loading point, yaw, site, title
    ("FazendaCorvelo", "FazCorvelo", "ActFazCorvelo", "ViagemFzdCorvelo", "DestFzdCorvelo", "SpawnFazendaCorvelo", 87, "FzdCorvelo", "Fazenda Corvelo"),
    ("CargoTransportes", "EmpCargTrans", "ActCargoTrans", "ViagemCargTrans", "DestCargTrans", "SpawnCargoTrans", 118, "CargTrans", "Cargo Transportes"),
    ("BrLogistica", "EmpBrLogis", "ActBRLogistica", "ViagemBrLogis", "DestBrLogis", "SpawnBRLogistica", -396, "BrLogis", "BR Logística"),
    ("AlphaTransportes", "EmpAlphaTrans", "ActAlphaTrans", "ViagemAlphaTrans", "DestAlphaTrans", "SpawnAlphaTransportes", 87, "AlphaTrans", "Alpha Transportes"),
    ("NuvarMax", "EmpNuvarMax", "ActNuvarMax", "ViagemNuvarMax", "DestNuvarMax", "SpawnNuvarMax", 87, "NuvarMax", "Porto NuvarMax"),
    ("FazendaVarno", "FazVarno", "ActFazVarno", "ViagemFzdVarno", "DestFzdVarno", "SpawnFazendaRaiodeSol", 43, "FzdVarno", "Fazenda Varno"),
    ("MadeiraSãoJoão", "EmpMadeSãoJoão", "ActMadSJ", "ViagemMadeSãoJoão", "DestMadeSãoJoão", "SpawnMadeireira", -61, "MadeSãoJoão", "Madeireira São João"),
    ("Refinaria", "EmpRefinaria", "ActRefinaria", "ViagemRefinaria", "DestRefinaria", "SpawnRefinaria", -37.5, "Refinaria", "Refinaria"),
    ("DeltaTrans", "EmpDeltTrans", "ActDeltTrans", "ViagemDeltaTrans", "DestDeltaTrans", "SpawnDeltaTransportes", -181, "DeltaTrans", "Delta Transportes"),
]
DESTINATIONS = [  # route, end marker, finish zone, finish panel, site, title
    ("GPSMercadoTia", "FimMercadoTia", "TriMercadoTia", "CanvasTerminaMercadoTia", "MercadoTia", "Mercado da Tia"),
    ("GPSAlphaTrans", "FimAlphaTrans", "TriEmpAlphaTrans", "CanvasTerminaAlphaTrans", "AlphaTrans", "Alpha Transportes"),
    ("GPSRestaurante", "FimRestaurante", "TriRestaurante", "CanvasTerminaRestaurante", "Restaurante", "Restaurante"),
    ("GPSNuvarMax", "FimNuvarMax", "TriEmpNuvarMax", "CanvasTerminaNuvarMax", "NuvarMax", "Porto NuvarMax"),
    ("GPSHospital", "FimHospital", "TriHospital", "CanvasTerminaHospital", "Hospital", "Hospital"),
    ("GPSFzdVarno", "FimtFzdVarno", "TriFazVarno", "CanvasTerminaFzdVarno", "FzdVarno", "Fazenda Varno"),
    ("GPSObra", "FimObras", "TriObras", "CanvasTerminaObras", "Obra", "Obra"),
    ("GPSFzdCorvelo", "FimFzdCorvelo", "TriFazCorvelo", "CanvasTerminaFzdCorvelo", "FzdCorvelo", "Fazenda Corvelo"),
    ("GPSBorracharia", "FimBorracharia", "TriBorracharia", "CanvasTerminaBorracharia", "Borracharia", "Borracharia"),
    ("GPSCargTrans", "FimCargTrans", "TriEmpCargTrans", "CanvasTerminaCargTrans", "CargTrans", "Cargo Transportes"),
    ("GPSBrLogis", "FimBrLogis", "TriEmpBrLogis", "CanvasTerminaBrLogis", "BrLogis", "BR Logística"),
    ("GPSPostoNuvar", "FimPostoNuvar", "TriPostoNuvar", "CanvasTerminaPostoNuvar", "PostoNuvar", "Posto Nuvar"),
    ("GPSDeltaTransportes", "FimDeltaTrans", "TriDeltaTrans", "CanvasTerminaDeltaTransportes", "DeltaTrans", "Delta Transportes"),
    ("GPSMadeSãoJoão", "FimMadeSãoJoão", "TriEmpMadeSãoJoão", "CanvasTerminaMadeSãoJoão", "MadeSãoJoão", "Madeireira São João"),
    ("GPSRefinaria", "FimRefinaria", "TriRefinaria", "CanvasTerminaRefinaria", "Refinaria", "Refinaria"),
]
JOBS = [  # company, button, destination, pay button, payout field, notice, truck, van, cargo name
    (0, "VerduraMercadoTia", 0, "PagaMercadoTia3200", "PagarMercadoTia3200", "RS3200", 3200, 2500, "Verduras"),
    (0, "LeiteAlphaTransportes", 1, "PagaAlphaTransportes3600", "PagarAlphaTrans3600", "RS3600", 3600, 3000, "Leite"),
    (0, "FrutasRestaurante", 2, "PagaRestaurante1400", "PagarRestaurante1400", "RS1400", 1400, 1000, "Frutas"),
    (1, "TvsPorto", 3, "PagaNuvarMax4200", "PagarTvs4200", "RS4200", 4200, 3300, "Televisores"),
    (1, "VacinaHospital", 4, "PagaHospital2800", "PagarHospital2800", "RS2800", 2800, 2100, "Vacinas"),
    (1, "BebidasRestaurante", 2, "PagaRestaurante1000", "PagarRestaurante1000", "RS1000", 1000, 600, "Bebidas"),
    (2, "Eletronicos", 1, "PagaEletronicos3600", "PagaEletronicos3600", "RS3600", 3600, 3000, "Eletrônicos"),
    (2, "Ferramentas", 5, "PagaFzdVarno2800", "PagaFzdRaioSol", "RS2800", 2800, 2100, "Ferramentas"),
    (2, "MateriaisConstrucao", 6, "PagaObras3200", "PagaObras3200", "RS3200", 3200, 2500, "Materiais de construção"),
    (3, "ProdutosQuimicos", 3, "PagaQuimicos2800", "PagaProdutoQuimPorto2800", "RS2800", 2800, 2100, "Produtos químicos"),
    (3, "PecaTrator", 7, "PagaFzdCorvelo3600", "PagaPeçasFazendaCorvelo3600", "RS3600", 3600, 3000, "Peças de trator"),
    (3, "Pneus", 8, "PagaBorracharia4200", "PagaPneusBorracharia4200", "RS4200", 4200, 3300, "Pneus"),
    (4, "Agrotoxicos", 7, "PagaFzdCorveloPorto4600", "PagaAgrotoxicoFzdCorvelo4600", "RS4600", 4600, 3500, "Defensivos agrícolas"),
    (4, "EletronicosPorto", 9, "PagaEletronicosCargoTrans2800", "PagaEletronicosCargoTrans", "RS2800", 2800, 2100, "Eletrônicos"),
    (5, "Graos", 3, "PagaGraos4200", "PagaGraos4200", "RS4200", 4200, 3300, "Grãos"),
    (5, "Carne", 1, "PagaCarne2800", "PagaCarne2800", "RS2800", 2800, 2100, "Carne"),
    (5, "Leite", 0, "PagaLeite3200", "PagaLeite3200", "RS3200", 3200, 2500, "Leite"),
    (6, "Tooras", 10, "PagaMadeireira2800", "PagaMadeireira2800", "RS2800", 2800, 2100, "Toras"),
    (6, "Serragem", 5, "PagaMadeireira3200", "PagaMadeireira3200", "RS3200", 3200, 2500, "Serragem"),
    (6, "Tabuas", 6, "PagaMadeireira3600", "PagaMadeireira3600", "RS3600", 3600, 3000, "Tábuas"),
    (7, "Gasolina", 11, "PagaGasolina4200", "PagaGasolina4200", "RS4200", 4200, 0, "Gasolina"),
    (7, "Querosene", 3, "PagaQuerosene2800", "PagaQuerosene2800", "RS2800", 2800, 0, "Querosene"),
    (7, "Asfalto", 12, "PagaAsfalto3200", "PagaAsfalto3200", "RS3200", 3200, 0, "Asfalto"),
    (8, "Concreto", 6, "PagaConcreto3200", "PagaConcreto3200", "RS3200", 3200, 0, "Concreto"),
    (8, "ProdQuim", 3, "PagaProdutosQuimicos4200", "PagaProdutosQuimicos4200", "RS4200", 4200, 0, "Produtos químicos"),
    (8, "Eletronics", 10, "Paga4600BrLogs", "Paga4600BrLogs", "RS4600", 4600, 0, "Eletrônicos"),
]
NOTICES = {"RS1000": (1000, 600), "RS1400": (1400, 1000), "RS2800": (2800, 2100), "RS3200": (3200, 2500),
           "RS3600": (3600, 3000), "RS4200": (4200, 3300), "RS4600": (4600, 3500)}
GPS_MENU = [  # entry, site, label, caption group
    ("GPSMenuFazendaCorvelo", "FzdCorvelo", "Fazenda Corvelo", 0), ("GPSMenuCargoTransportes", "CargTrans", "Cargo Transportes", 0),
    ("GPSMenuBrLogistica", "BrLogis", "BR Logística", 0), ("GPSMenuAlphaTransportes", "AlphaTrans", "Alpha Transportes", 0),
    ("GPSMenuNuvarMax", "NuvarMax", "Porto NuvarMax", 0), ("GPSMenuFazendVarno", "FzdVarno", "Fazenda Varno", 0),
    ("GPSMenuMadeireira", "MadeSãoJoão", "Madeireira São João", 0), ("GPSMenuRefinaria", "Refinaria", "Refinaria", 0),
    ("GPSMenuDeltaTransportes", "DeltaTrans", "Delta Transportes", 0), ("GPSMenuOficina", "Oficina1", "Oficina", 0),
    ("GPSMenuPostTorv", "PostTorv", "Posto Torv", 1), ("GPSMenuPostoBR", "PostoBR", "Posto BR", 1),
    ("GPSMenuPostoNEB", "PostoNEB", "Posto NEB", 1), ("GPSMenuPostoNuvar", "PostoNuvar", "Posto Nuvar", 1),
]

# Where each place lies: along the avenue (x = 0, z from -100 to 2500), east (+1) or west (-1).
SITES = {
    "FzdCorvelo": (150, 1), "CargTrans": (300, -1), "MercadoTia": (600, -1), "Restaurante": (450, 1),
    "BrLogis": (750, 1), "Hospital": (900, -1), "AlphaTrans": (1050, 1), "NuvarMax": (1200, -1),
    "FzdVarno": (1350, 1), "Obra": (1500, -1), "MadeSãoJoão": (1650, 1), "Borracharia": (1800, -1),
    "Refinaria": (1950, 1), "PostoNuvar": (2100, -1), "DeltaTrans": (2250, 1), "Oficina1": (150, -1),
    "Oficina2": (1950, -1), "PostTorv": (750, -1), "PostoBR": (1350, -1), "PostoNEB": (2250, -1), "Patio": (450, -1),
}
SITE_X = 95.0  # the centre of a place's yard


def site_pos(name, dz=0.0, dx=0.0):
    z, side = SITES[name]
    return [side * (SITE_X + dx), 0.0, z + dz]


def money(v):
    s = f"{int(v):,}".replace(",", ".")
    return "R$ " + s


# ---------------------------------------------------------------------------------------------------
# Small builders.

def rect(anchor=(0.5, 0.5), size=(100, 100), pivot=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    else:
        r.update(anchorMin=list(anchor), anchorMax=list(anchor), sizeDelta=list(size))
    if pivot:
        r["pivot"] = list(pivot)
    return r


def text(name, value, size=22, align="MiddleCenter", color=None, pos=(0, 0), box=None, stretch=False):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align}
    if color:
        t["color"] = color
    return {"name": name, "position": [pos[0], pos[1], 0],
            "components": [rect(size=box or (600, 40), stretch=stretch), t]}


def panel(name, anchor, size, color, children, active=False, pos=(0, 0)):
    return {"name": name, "active": active, "position": [pos[0], pos[1], 0],
            "components": [rect(anchor=anchor, size=size), {"type": "Image", "color": color}],
            "children": children}


def button(name, label, size=(560, 56), pos=(0, 0), color=(0.13, 0.42, 0.24, 1), font=22, onclick=None,
           active=True, extra=None):
    b = {"type": "Button"}
    if onclick:
        b["onClick"] = onclick
    comps = [rect(size=size), {"type": "Image", "color": list(color)}, b]
    if extra:
        comps += extra
    return {"name": name, "active": active, "position": [pos[0], pos[1], 0], "components": comps,
            "children": [text("Rotulo", label, font, stretch=True)]}


def mesh(name, pos, scale, color, primitive="Cube", rot=(0, 0, 0), collider=False, active=True, extra=None, children=None):
    comps = [{"type": "MeshFilter", "primitive": primitive},
             {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": color, "glossiness": 0.15}]}]
    if collider:
        comps.append({"type": "BoxCollider"})
    if extra:
        comps += extra
    o = {"name": name, "active": active, "position": list(pos), "rotation": list(rot), "scale": list(scale),
         "components": comps}
    if children:
        o["children"] = children
    return o


def flat_quad(name, x0, z0, x1, z1, y, color, material=None):
    v = [[x0, y, z0], [x0, y, z1], [x1, y, z1], [x1, y, z0]]
    col = {"type": "MeshCollider", "vertices": v, "triangles": [0, 1, 2, 0, 2, 3]}
    if material:
        col["sharedMaterial"] = material
    return {"name": name, "components": [col, {"type": "MeshFilter", "vertices": v, "triangles": [0, 1, 2, 0, 2, 3]},
                                         {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": color, "glossiness": 0.2}]}]}


SCENE_LINKS = {}  # template address -> scene object, set by each scene on its copy of the ground


def zone(name, pos, size, panel_path, enabled=True):
    SCENE_LINKS[f"Fretes/{name}:OffCanvas.Canvas1"] = panel_path
    return {"name": name, "position": pos,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size},
                           {"type": "OffCanvas", "enabled": enabled}]}


# ---------------------------------------------------------------------------------------------------
# The shared ground: roads, places, zones, markers, routes and the road graph.

SITE_COLOURS = ["#8C6A3C", "#3C5A8C", "#6A3C8C", "#8C3C3C", "#3C8C6A", "#7A8C3C", "#5A3C2A", "#6A6A6A", "#2A5A7A",
                "#7A5A2A", "#4A7A4A", "#8A4A6A", "#5A5A8A", "#8A7A4A", "#4A6A8A", "#6A8A8A", "#8A6A8A", "#7A7A5A",
                "#5A8A5A", "#8A5A5A", "#5A5A5A"]


def ground_template():
    objs = []
    objs.append({"name": "Materiais", "children": [{"name": "Asfalto", "components": [{"type": "PhysicMaterial", "dynamicFriction": 0.9, "staticFriction": 1.0}]}]})
    objs.append(flat_quad("Campo", -1500, -400, 1500, 2800, -0.02, "#5F7A3A"))
    objs.append(flat_quad("Avenida", -8, -120, 8, 2520, 0.0, "#3A3A3C", "Materiais/Asfalto"))
    # Lane marks along the avenue.
    marks = []
    for i, z in enumerate(range(-100, 2500, 20)):
        marks.append(mesh(f"Faixa{i}", [0, 0.02, z], [0.25, 0.02, 6], "#E8E2C8"))
    objs.append({"name": "Faixas", "children": marks})
    places = []
    for i, (name, (z, side)) in enumerate(SITES.items()):
        x = side * SITE_X
        spur = flat_quad("Acesso", min(side * 8, side * (SITE_X - 28)), z - 6, max(side * 8, side * (SITE_X - 28)), z + 6, 0.0, "#3A3A3C", "Materiais/Asfalto")
        yard = flat_quad("Patio", x - 28, z - 28, x + 28, z + 28, 0.01, "#9A968C", "Materiais/Asfalto")
        shed = mesh("Galpao", [x + side * 22, 4, z + 10], [10, 8, 26], SITE_COLOURS[i % len(SITE_COLOURS)], collider=True)
        roof = mesh("Telhado", [x + side * 22, 8.3, z + 10], [11, 0.6, 27], "#B0B4B8")
        places.append({"name": name, "children": [spur, yard, shed, roof]})
    objs.append({"name": "Lugares", "children": places})
    # Company zones, markers, loading points; destinations' routes, end markers and finish zones.
    world = []
    for c in COMPANIES:
        prompt, zname, _, _, marker, spawn, yaw, site, _ = c
        world.append(zone(zname, site_pos(site, -14, -38), [22, 8, 16], f"/FreteUI/Canvas/{prompt}"))
        world.append(mesh(marker, [site_pos(site)[0], 16, site_pos(site)[2]], [2.2, 2.2, 2.2], "#F2C230", "Sphere"))
        world.append({"name": spawn, "position": [site_pos(site, -8)[0], 1.2, site_pos(site, -8)[2]], "rotation": [0, yaw, 0]})
    for d in DESTINATIONS:
        route, fim, tri, canvas, site, _ = d
        world.append(mesh(fim, [site_pos(site, 12)[0], 6, site_pos(site, 12)[2]], [1.6, 6, 1.6], "#30D060", "Cylinder", active=False))
        world.append(zone(tri, site_pos(site, 12), [26, 8, 26], f"/FreteUI/Canvas/{canvas}", enabled=False))
        SCENE_LINKS[f"Fretes/{route}:ExemploGPS.origem"] = "/PlayerVehicle"
        world.append({"name": route, "components": [{"type": "ExemploGPS", "enabled": False,
                                                     "destino": f"Fretes/{fim}", "gps": "GPS"}]})
    for o in ("Oficina1", "Oficina2"):
        world.append(zone(o, site_pos(o), [30, 8, 30], f"/FreteUI/Canvas/Aviso{o}"))
    objs.append({"name": "Fretes", "children": world})
    icons = [mesh("Icone1", [site_pos("Oficina1")[0], 14, site_pos("Oficina1")[2]], [3, 3, 3], "#3080F0", "Cube", rot=(45, 45, 0)),
             mesh("Icone2", [site_pos("Oficina2")[0], 14, site_pos("Oficina2")[2]], [3, 3, 3], "#3080F0", "Cube", rot=(45, 45, 0))]
    objs.append({"name": "Icones", "children": icons})
    # The road graph: the avenue every 50 m, a spur to every place.
    pts = []
    avenue = {}
    for z in range(-100, 2501, 50):
        avenue[z] = len(pts)
        pts.append({"position": [0, 0, z], "neighbours": []})
    for a, b in zip(sorted(avenue)[:-1], sorted(avenue)[1:]):
        pts[avenue[a]]["neighbours"].append(avenue[b])
        pts[avenue[b]]["neighbours"].append(avenue[a])
    for name, (z, side) in SITES.items():
        i1 = len(pts)
        pts.append({"position": [side * 40.0, 0, z], "neighbours": [avenue[z]]})
        i2 = len(pts)
        pts.append({"position": [side * SITE_X, 0, z], "neighbours": [i1]})
        pts[i1]["neighbours"].append(i2)
        pts[avenue[z]]["neighbours"].append(i1)
    objs.append({"name": "GPS", "components": [{"type": "GPS", "playerIcone": "IconeJogador",
                                                "points": pts, "distanciadestino": 20},
                                               {"type": "RouteDrawer", "larguraLinha": 3,
                                                "materialLinha": {"shader": "Standard", "color": "#1E90FF", "emission": "#1E90FF"}}]})
    SCENE_LINKS["GPS:GPS.playerReal"] = "/PlayerVehicle"
    objs.append({"name": "IconeJogador", "layer": 8})
    return {"name": "Mapa", "children": objs}


# ---------------------------------------------------------------------------------------------------
# The freight interface of one scene.

def freight_ui(jobs_n, companies_n, van, trailers):
    ui = []
    bg = [0.06, 0.08, 0.1, 0.88]
    # Prompts: every company has one; a company this vehicle does not serve says so.
    for i, c in enumerate(COMPANIES):
        prompt, _, act, _, _, _, _, _, title = c
        kids = [text("Titulo", title, 28, pos=(0, 26), box=(520, 40))]
        if i < companies_n:
            kids.append(button(act, "Ver fretes", size=(260, 50), pos=(0, -28)))
        else:
            kids.append(text("Aviso", "Sem fretes para este veículo", 20, pos=(0, -28), box=(520, 40), color=[0.85, 0.85, 0.85, 1]))
        ui.append(panel(prompt, (0.5, 0.38), (560, 130), bg, kids))
    # Boards.
    for i, c in enumerate(COMPANIES[:companies_n]):
        _, _, _, lista, _, _, _, _, title = c
        mine = [j for j in range(jobs_n) if JOBS[j][0] == i]
        h = 110 + 76 * len(mine)
        kids = [text("Titulo", f"{title} - fretes disponíveis", 28, pos=(0, h / 2 - 36), box=(620, 40))]
        for k, j in enumerate(mine):
            _, jb, dest, _, _, _, truck, vanpay, cargo = JOBS[j]
            pay = vanpay if van else truck
            label = f"{cargo}  »  {DESTINATIONS[dest][5]}     {money(pay)}"
            kids.append(button(jb, label, size=(600, 64), pos=(0, h / 2 - 100 - 76 * k), color=(0.15, 0.3, 0.5, 1)))
        ui.append(panel(lista, (0.5, 0.5), (660, h), bg, kids))
    # Finish panels with their pay buttons.
    for d, dest in enumerate(DESTINATIONS):
        _, _, _, canvas, _, title = dest
        mine = [j for j in range(jobs_n) if JOBS[j][2] == d]
        h = 90 + 66 * max(1, len(mine))
        kids = [text("Titulo", f"Entrega: {title}", 26, pos=(0, h / 2 - 32), box=(560, 40))]
        for k, j in enumerate(mine):
            _, _, _, paybtn, _, _, truck, vanpay, cargo = JOBS[j]
            pay = vanpay if van else truck
            kids.append(button(paybtn, f"Receber {money(pay)}  ·  {cargo}", size=(540, 56), pos=(0, h / 2 - 88 - 66 * k), active=False))
        if not mine:
            kids.append(text("Nada", "Nenhuma entrega aqui", 20, pos=(0, -20), box=(540, 40)))
        ui.append(panel(canvas, (0.5, 0.45), (600, h), bg, kids))
    # Notices.
    ui.append(panel("AguardarCarregamento", (0.5, 0.86), (620, 70), [0.55, 0.38, 0.05, 0.92],
                    [text("Texto", "Aguarde: carregando a carga...", 28, stretch=True)]))
    ui.append(panel("TransferenciaRealizada", (0.5, 0.86), (620, 70), [0.08, 0.45, 0.2, 0.94],
                    [text("Texto", "Transferência realizada!", 28, stretch=True)]))
    for n, (t, v) in NOTICES.items():
        ui.append(panel(n, (0.5, 0.76), (300, 56), [0.08, 0.3, 0.14, 0.94],
                        [text("Texto", "+ " + money(v if van else t), 30, stretch=True)]))
    # Workshop notices (trailer scenes have workshop zones).
    for o in ("Oficina1", "Oficina2"):
        ui.append(panel(f"Aviso{o}", (0.5, 0.38), (520, 90), bg, [text("Texto", "Oficina mecânica", 26, stretch=True)]))
    # GPS menu: the entries guide the player to a place.
    menu = [text("TextoEmpresas", "Empresas", 22, pos=(0, 300), box=(230, 30), color=[1, 0.85, 0.4, 1])]
    y = 268
    for entry, site, label, group in GPS_MENU:
        if group == 1 and not any(m["name"] == "TextoPostos" for m in menu):
            y -= 6
            menu.append(text("TextoPostos", "Postos", 22, pos=(0, y), box=(230, 30), color=[1, 0.85, 0.4, 1]))
            y -= 34
        if not trailers and entry in ("GPSMenuRefinaria", "GPSMenuDeltaTransportes"):
            continue
        menu.append(button(entry, label, size=(230, 30), pos=(0, y), font=17, color=(0.12, 0.2, 0.3, 0.9),
                           onclick=[{"target": "/FreteUI/Canvas/GPSMenu", "call": "AtivarGPS.LigarGPS", "args": [f"/Mapa/Lugares/{site}"]}]))
        y -= 34
    ui.append({"name": "GPSMenu", "components": [rect(anchor=(0.91, 0.5), size=(250, 640)),
                                                   {"type": "AtivarGPS", "player": "/PlayerVehicle", "gps": "/Mapa/GPS"}],
               "children": menu})
    # The balance.
    ui.append(panel("Saldo", (0.12, 0.93), (260, 64), [0.05, 0.07, 0.09, 0.8],
                    [text("Rotulo", "Saldo", 16, pos=(0, 18), box=(240, 20), color=[0.8, 0.8, 0.8, 1]),
                     text("MoneyUI", "R$ 0", 28, pos=(0, -8), box=(240, 36))], active=True))
    return {"name": "FreteUI", "children": [{"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2, "referenceResolution": [1280, 720]}],
                                             "children": ui}]}


# ---------------------------------------------------------------------------------------------------
# Cargo on the truck body and the semi-trailers.

BODY_CARGO = {
    "CargaBau": ([0, 1.45, -1.1], [2.5, 2.3, 5.6], "#D8D8D0"),
    "CargaCarroceria": ([0, 0.75, -1.1], [2.5, 0.9, 5.6], "#7A5A3A"),
    "CargaGranel": ([0, 1.1, -1.1], [2.5, 1.6, 5.6], "#B88A30"),
    "Refrigeração": ([0, 2.2, 1.8], [1.6, 0.8, 0.4], "#E0E8F0"),
    "Verduras": ([0, 1.45, -1.1], [2.2, 0.6, 5.0], "#4A9A3A"),
    "CargaPneus": ([0, 1.5, -1.1], [2.0, 0.8, 4.8], "#202020"),
    "Toras": ([0, 1.5, -1.1], [2.0, 0.9, 5.4], "#8A6A42"),
    "FrutasVerduras": ([0, 1.45, -1.1], [2.2, 0.6, 5.0], "#D07A2A"),
    "Obras": ([0, 1.45, -1.1], [2.2, 0.7, 5.0], "#A0A0A0"),
    "CargaBoiadeiro": ([0, 1.45, -1.1], [2.5, 2.3, 5.6], "#9A6A3A"),
    "CargaRandom": ([0, 1.45, -1.1], [2.2, 1.0, 4.0], "#6A6ACA"),
}
TRAILERS = {
    "CarretaBau": "#E6E6E0", "CarretaGranel": "#7A8A9A", "CarretaMadeira": "#6A4A2A", "CarretaCaçamba": "#C08A2A",
    "CarretaBoiadeiro": "#8A5A3A", "CarretaCebolao": "#C0C4C8", "CarretaGasolina": "#D0D4D8", "Refrigeração": "#E0E8F0",
}
LOADS = {
    "Bau": ([0, 2.3, -7], [2.5, 2.6, 12], "#F0F0EA"), "Carroceria": ([0, 1.5, -7], [2.5, 0.9, 12], "#7A5A3A"),
    "Granel": ([0, 1.9, -7], [2.4, 1.2, 11.5], "#C8A040"), "Toras": ([0, 1.8, -7], [2.0, 1.0, 11.5], "#8A6A42"),
    "Caixas": ([0, 1.8, -7], [2.2, 0.8, 11], "#B07A40"), "Pneuss": ([0, 1.8, -7], [2.0, 0.9, 10], "#202020"),
    "Refrigerador": ([0, 3.0, -1.4], [1.8, 1.0, 0.5], "#E0E8F0"), "CargGasolina": ([0, 2.2, -7], [2.4, 2.2, 11], "#D8DCE0"),
    "Boiadeiro": ([0, 2.3, -7], [2.5, 2.6, 12], "#9A6A3A"), "CargaRandom": ([0, 2.0, -7], [2.2, 1.2, 8], "#6A6ACA"),
}


def inline_bitrem(path, position, yaw):
    """The double trailer written into the scene (not as a template copy) so its front body can carry the
    yard's joint; its own references are made absolute."""
    b = copy.deepcopy(template("trailer_bitrem"))
    b["position"] = list(position)
    b["rotation"] = [0, yaw, 0]

    def fix(o):
        for c in o.get("components", []):
            for k in ("connectedBody", "LuzFreio", "LuzPiscaDir", "LuzPiscaEsq", "CentroDaMassa", "Carreta"):
                if isinstance(c.get(k), str):
                    c[k] = f"{path}/{c[k]}"
            for k in ("Rodas", "Colisor", "sharedMaterials"):
                if isinstance(c.get(k), list):
                    c[k] = [f"{path}/{v}" if isinstance(v, str) else v for v in c[k]]
        for ch in o.get("children", []):
            fix(ch)
    fix(b)
    front, rear = child(b, "CarretaBiTrem"), child(b, "CarretaBiTrem1")
    if not has_system(front):
        front.setdefault("components", []).append(trailer_system(f"{path}/CarretaBiTrem", front))
    front["components"].append({"type": "ConfigurableJoint", "enabled": False, "anchor": [0, 0, 0],
                                "connectedAnchor": [0, 0.18, -1.775], "xMotion": "Locked", "yMotion": "Locked",
                                "zMotion": "Locked"})
    if not has_system(rear):
        rear.setdefault("components", []).append(trailer_system(f"{path}/CarretaBiTrem1", rear))
    return b


def trailer_yard(origin=None):
    """Three parked trailers the yard's buttons hitch (their joints wait, switched off, until chosen) and one
    more at the gate to hitch by key or with "Engatar". The yard's "high legs" (PéAlto…) are the trailers'
    standing legs (PeBaixo), its "low legs" (PéBaixo…) the folded ones (PeAlto)."""
    if origin:
        x0, y0, z0 = origin
        side = 1
    else:
        (x0, _, z0), y0 = site_pos("Patio"), 0.0
        side = SITES["Patio"][1]
    parked, zones, panels = [], [], []
    bays = [("Tora", "CarretaTora", "trailer_madeira", "CT", "Carreta de toras"),
            ("Bau", "CarretaBau", "trailer_bau", "CB", "Carreta baú"),
            ("BiTrem", "CarretaBiTrem", "trailer_bitrem", "CG", "Bitrem graneleiro")]
    legs = {}
    for k, (btn, name, tpl, bay, label) in enumerate(bays):
        x = x0 + side * (-12 + 12 * k)
        kingpin = [x, y0 + 1.35, z0 + 2]
        if btn == "BiTrem":
            parked.append(inline_bitrem("/Patio/Carretas/BiTrem", kingpin, 0))
            legs.update({"PéAltoBiTrem": "/Patio/Carretas/BiTrem/CarretaBiTrem/PeBaixo",
                         "PéBaixoBiTrem": "/Patio/Carretas/BiTrem/CarretaBiTrem/PeAlto",
                         "PéAltoBiTrem1": "/Patio/Carretas/BiTrem/CarretaBiTrem1/PeBaixo",
                         "PéBaixoBiTrem1": "/Patio/Carretas/BiTrem/CarretaBiTrem1/PeAlto"})
        else:
            body = template(tpl)
            path = f"/Patio/Carretas/{name}"
            parked.append({"name": name, "template": tpl, "position": kingpin, "rotation": [0, 0, 0],
                           "components": ([] if has_system(body) else [trailer_system(path, body)]) + [
                                          {"type": "ConfigurableJoint", "enabled": False, "anchor": [0, 0, 0],
                                           "connectedAnchor": [0, 0.18, -1.775], "xMotion": "Locked",
                                           "yMotion": "Locked", "zMotion": "Locked"}]})
            legs[f"PéAlto{btn}"] = f"{path}/PeBaixo"
            legs[f"PéBaixo{btn}"] = f"{path}/PeAlto"
        # The truck backs under the trailer's nose: its bay is just ahead of the king pin.
        zones.append({"name": bay, "position": [x, y0, z0 + 6],
                      "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 6, 10]},
                                     {"type": "OffCanvas", "Canvas1": f"/PatioUI/Canvas/Engatar{btn}"}]})
        panels.append(panel(f"Engatar{btn}", (0.5, 0.38), (520, 120), [0.06, 0.08, 0.1, 0.88],
                            [text("Titulo", label, 26, pos=(0, 28), box=(500, 36)),
                             button(btn, "Engatar esta carreta", size=(300, 50), pos=(0, -26))]))
    free_path = "/Patio/Carretas/CarretaLivre"
    free_body = template("trailer_granel")
    parked.append({"name": "CarretaLivre", "template": "trailer_granel", "position": [x0 - side * 22, y0 + 1.35, z0 - 16],
                   "rotation": [0, 90 if side > 0 else -90, 0],
                   "components": [] if has_system(free_body) else [trailer_system(free_path, free_body)]})
    zones.append({"name": "Oficina", "position": [x0, y0, z0 - 40],
                  "components": [{"type": "BoxCollider", "isTrigger": True, "size": [10, 6, 10]},
                                 {"type": "OffCanvas", "Canvas1": "/PatioUI/Canvas/AvisoOficina"}]})
    panels.append(panel("AvisoOficina", (0.5, 0.38), (520, 90), [0.06, 0.08, 0.1, 0.88],
                        [text("Texto", "Oficina do pátio", 26, stretch=True)]))
    icon = mesh("Icone3D", [x0, y0 + 14, z0], [3, 3, 3], "#F08030", "Cube", rot=(45, 45, 0))
    escolha = {"type": "EscolhaCarreta", "Tora": "/PatioUI/Canvas/EngatarTora/Tora", "Bau": "/PatioUI/Canvas/EngatarBau/Bau",
               "BiTrem": "/PatioUI/Canvas/EngatarBiTrem/BiTrem", "Caminhao": "/PlayerVehicle",
               "CarretaTora": "/Patio/Carretas/CarretaTora", "CarretaBau": "/Patio/Carretas/CarretaBau",
               "CarretaBiTrem": "/Patio/Carretas/BiTrem/CarretaBiTrem", "CT": "/Patio/CT", "CB": "/Patio/CB",
               "CG": "/Patio/CG", "Icone3D": "/Patio/Icone3D", "Oficina": "/Patio/Oficina"}
    escolha.update(legs)
    yard = {"name": "Patio", "components": [escolha], "children": [{"name": "Carretas", "children": parked}] + zones + [icon]}
    ui = {"name": "PatioUI", "children": [{"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": panels}]}
    return [yard, ui]


# ---------------------------------------------------------------------------------------------------
# The driving scenes.

def load_testtrack():
    with open(os.path.join(ROOT, "content", "scenes", "TestTrack.json"), encoding="utf-8") as f:
        return json.load(f)


def rename_truck(o):
    s = json.dumps(o, ensure_ascii=False)
    s = s.replace('"target": "Truck"', '"target": "PlayerVehicle"')
    return json.loads(s)


VEHICLE = {"Caminhao": "fleet_truck", "Caminhao1313": "fleet_1313", "Carreta": "fleet_cavalo2546",
           "CarretaBackup": "fleet_cavalo2546", "Kombi": "fleet_van"}
TRAILER_TEMPLATE = {"CarretaBau": "trailer_bau", "CarretaGranel": "trailer_granel", "CarretaMadeira": "trailer_madeira",
                    "CarretaCaçamba": "trailer_cacamba", "CarretaBoiadeiro": "trailer_boiadeiro",
                    "CarretaCebolao": "trailer_cebolao", "CarretaGasolina": "trailer_gasolina"}
LOAD_TEMPLATE = {"Bau": "load_bau", "Carroceria": "load_carroceria", "Granel": "load_granel", "Toras": "load_toras",
                 "Caixas": "load_caixas", "Pneuss": "load_pneus", "Refrigerador": "load_refrigerador",
                 "CargGasolina": "load_gasolina", "Boiadeiro": "load_boiadeiro", "Refrigeração": "load_refrigeracao",
                 "CargaRandom": "load_random"}


def template(name):
    with open(os.path.join(ROOT, "content", "templates", name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def child(o, name):
    for c in o.get("children", []):
        if c.get("name") == name:
            return c
    return None


def wheels_of(body):
    w = child(body, "Wheels")
    return [c["name"] for c in w.get("children", [])] if w else []


def body_mass(body):
    for c in body.get("components", []):
        if c["type"] == "Rigidbody":
            return c.get("mass", 7000)
    return 7000


def has_system(body):
    return any(c["type"] == "Sistema_Carreta" for c in body.get("components", []))


def trailer_system(path, body):
    return {"type": "Sistema_Carreta", "PesoCarreta": body_mass(body), "CentroDaMassa": f"{path}/CentroDaMassa",
            "Torque": 0, "Freio": 9000, "Friccão": 250,
            "Rodas": [f"{path}/Wheels/{w}/Mesh" for w in wheels_of(body)],
            "Colisor": [f"{path}/Wheels/{w}" for w in wheels_of(body)]}


def fleet_trailer(name, loads, kingpin, yaw, parent="Carretas", active=False, joint_to="/PlayerVehicle",
                  joint_enabled=True, fifth_wheel=(0, 0.18, -1.775)):
    path = f"/{parent}/{name}"
    body = template(TRAILER_TEMPLATE.get(name, "trailer_bau"))
    comps = [] if has_system(body) else [trailer_system(path, body)]
    comps += [{"type": "ConfigurableJoint", "enabled": joint_enabled, "connectedBody": joint_to, "anchor": [0, 0, 0],
              "connectedAnchor": list(fifth_wheel), "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked"}]
    kids = [{"name": l, "template": LOAD_TEMPLATE[l], "active": False} for l in loads]
    # A job's trailer is always hitched: its legs are up.
    return {"name": name, "template": TRAILER_TEMPLATE.get(name, "trailer_bau"), "active": active,
            "position": list(kingpin), "rotation": [0, yaw, 0], "components": comps, "children": kids,
            "set": {"PeBaixo:GameObject.activeSelf": False, "PeAlto:GameObject.activeSelf": True}}


VARIANTS = {
    "Caminhao": ("Fretes", "Dinheiro", False, "Caminhão: a carga vai na carroceria do caminhão."),
    "Caminhao1313": ("Fretes1313", "Dinheiro", False, "Caminhão 1313: a carga vai na carroceria do caminhão."),
    "Carreta": ("FretesCarreta", "Dinheiro", True, "Carreta: cada frete leva o seu semirreboque."),
    "CarretaBackup": ("Backup", "Dinheiro", True, "Carreta (reserva): só semirreboques, peso fixo."),
    "Kombi": ("Fretes", "DinheiroKombi", False, "Kombi: os fretes pagam a tabela da van."),
}
CARGO_FIELDS = {
    "Fretes": ["CargaBau", "CargaCarroceria", "CargaGranel", "Refrigeração", "Verduras", "CargaPneus", "Toras"],
    "Fretes1313": ["CargaCarroceria", "FrutasVerduras", "Obras", "CargaGranel", "CargaBoiadeiro", "CargaBau", "Refrigeração", "CargaRandom"],
}
TRAILER_LOADS = {  # the loads a job may show on each trailer (FretesCarreta)
    "CarretaBau": ["Bau", "Carroceria", "Pneuss", "Boiadeiro", "Refrigerador"],
    "CarretaGranel": ["Carroceria", "Caixas", "Granel"], "CarretaMadeira": ["Carroceria", "Toras"],
    "CarretaCaçamba": ["Granel"], "CarretaCebolao": ["Granel"], "CarretaGasolina": ["CargGasolina"],
    "CarretaBoiadeiro": ["CargaRandom"],
}


def vehicle_choice(name):
    """The dealership's choice: which catalogue vehicles this scene can put in place of PlayerVehicle (by the
    catalogue index the start button stores as "TruckID"); the same class as the scene's own vehicle."""
    with open(os.path.join(ROOT, "content", "fleet", "catalogue.json"), encoding="utf-8") as f:
        fleet = json.load(f)["vehicles"]
    own = next(v for v in fleet if v["template"] == VEHICLE[name])
    def same_class(v):
        if own["tractor"] or v["tractor"]:
            return own["tractor"] == v["tractor"]
        rigid = {"fleet_leve", "fleet_toco", "fleet_truck", "fleet_bitruck"}
        return v["template"] == own["template"] or (v["template"] in rigid and own["template"] in rigid)
    models = [v["template"] if same_class(v) else "" for v in fleet]
    return {"name": "EscolhaVeiculo", "components": [{"type": "VeiculoEscolhido", "Veiculo": "PlayerVehicle",
                                                      "Modelos": models}]}


def scene(name, testtrack):
    variant, payout, trailers, blurb = VARIANTS[name]
    van = payout == "DinheiroKombi"
    jobs_n = 26 if trailers else 20
    companies_n = 9 if trailers else 7
    by_name = {o["name"]: o for o in testtrack["objects"]}
    objs = []
    mc = copy.deepcopy(by_name["MainControl"])
    mc["set"][":RodoSceneController.startingVehicleName"] = "PlayerVehicle"
    objs.append(mc)
    objs.append(copy.deepcopy(by_name["VehicleSwitch"]))
    objs.append({"name": "Mapa", "template": "freight_ground", "set": dict(SCENE_LINKS)})
    start = site_pos("FzdCorvelo", -14, -38)
    objs.append({"name": "Player", "template": "player", "active": False, "position": [start[0] - 6, 0.05, start[2] - 4]})
    vehicle = VEHICLE[name]
    truck = {"name": "PlayerVehicle", "template": vehicle, "position": [start[0], 1.17, start[2]], "rotation": [0, 90, 0]}
    if vehicle == "fleet_van":  # the van's own body holds the box and the reefer; the rest rides in the back
        have = {c.get("name") for c in child(template(vehicle), "Cargo").get("children", [])}
        extra = [mesh(c, [0, 0.2, -0.9], [1.3, 0.5, 1.6], BODY_CARGO[c][2], active=False)
                 for c in CARGO_FIELDS[variant] if c not in have]
        truck["children"] = [{"name": "CargaExtra", "children": extra}]
    if trailers:
        truck["components"] = [{"type": "NewBehaviourScript", "teclaEngatar": "G"}]
    objs.append(truck)
    objs.append(vehicle_choice(name))
    for n in ("Materials", "Main Camera", "Sun", "RenderSettings", "SchemeChooser"):
        o = rename_truck(copy.deepcopy(by_name[n]))
        if n == "Main Camera" and trailers:  # the trailer is 13 m long: look from farther back
            for c in o["components"]:
                if c["type"] == "SimpleChaseView":
                    c.update(distance=26.0, height=9.0, lookHeight=2.5)
        objs.append(o)
    # Job trailers: parked hitched behind the truck (their king pin on its fifth wheel), shown by the jobs.
    if trailers:
        kingpin = [start[0] - 1.775, 1.35, start[2]]  # the truck faces +x at the start
        ts = []
        for tname in TRAILERS:
            if tname == "Refrigeração":
                continue
            loads = [] if variant == "Backup" else TRAILER_LOADS.get(tname, [])
            if tname == "CarretaBau":
                loads = loads + ["Refrigeração"]
            ts.append(fleet_trailer(tname, loads, kingpin, 90))
        objs.append({"name": "Carretas", "children": ts})
    objs.append(freight_ui(jobs_n, companies_n, van, trailers))
    if trailers:
        objs += trailer_yard()
    # The freight component and the payout holder (in this order: the delivery runs before the payment).
    fc = {"type": variant, "Caminhão": "/PlayerVehicle", "TempoCarregamento": 5, "TempoTransferencia": 4,
          "SomCaminhão": "/FreteSons/Carregamento", "Notificacao": "/FreteSons/Notificacao"}
    flaps = {c.get("name") for c in (child(template(VEHICLE[name]), "Cargo") or {}).get("children", [])}
    for f in ("LameiroPQN", "LameiroGDE"):
        if f in flaps:
            fc[f] = f"/PlayerVehicle/Cargo/{f}"
    if trailers:
        fc["Cargas"] = "/Carretas"
        fc["CaminhaoFisica"] = "/PlayerVehicle"
        fc.update(SpeedEngVeh=0.5, EngineVeh=0.9, MassVeh=16000.0)
        if variant == "FretesCarreta":
            fc.update(MassRodo=16000, SpeedEngVehFimFrete=0.75, EngineVehFimFrete=1.0, MassVehRodoFimFrete=7000, MassVehFimFrete=7000.0)
    objs.append({"name": "FreteSons", "children": [
        {"name": "Carregamento", "components": [{"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": False, "volume": 0.5}]},
        {"name": "Notificacao", "components": [{"type": "AudioSource", "clip": "indicator", "playOnAwake": False}]}]})
    objs.append({"name": "Frete", "components": [fc]})
    holder = {"type": payout, "MoneyUI": "/FreteUI/Canvas/Saldo/MoneyUI"}
    for j in JOBS[: (20 if van else jobs_n)]:
        dest = DESTINATIONS[j[2]][3]
        holder[j[4]] = f"/FreteUI/Canvas/{dest}/{j[3]}"
    objs.append({"name": "Pagamentos", "components": [holder]})
    # The automatic driver of scripted runs, off unless a run switches it on.
    objs.append({"name": "Piloto", "components": [{"type": "RouteAutopilot", "enabled": False, "gps": "/Mapa/GPS", "vehicle": "/PlayerVehicle"}]})
    if trailers:
        # Coupling buttons for the touch schemes (the keyboard's keys G and Z do the same), shown only while
        # a touch scheme is chosen and the player drives.
        objs.append({"name": "EngateUI", "components": [{"type": "TouchSchemeOnly", "target": "/EngateUI/Canvas"}],
                     "children": [{"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 3}], "children": [
            button("Engatar", "Engatar", size=(150, 50), color=(0.2, 0.3, 0.45, 0.9), font=20,
                   onclick=[{"target": "/PlayerVehicle", "call": "NewBehaviourScript.Acoplar"}],
                   extra=None) | {"position": [-560, 235, 0]},
            button("Desengatar", "Desengatar", size=(150, 50), color=(0.45, 0.25, 0.2, 0.9), font=20,
                   onclick=[{"target": "/PlayerVehicle", "call": "NewBehaviourScript.Desacoplar"}]) | {"position": [-400, 235, 0]}]}]})
    desc = (f"{blurb} O mapa de fretes provisório (uma avenida com as empresas e destinos ao lado); "
            f"variante {variant}, pagamentos {payout}. Começa na porteira da Fazenda Corvelo.")
    return {"description": desc, "objects": objs}


# ---------------------------------------------------------------------------------------------------
# The career map: the places of the generated template `mapa` (content/templates/mapa.json, written by
# the build target rodovia_career_map). Its zones are plain trigger boxes; the scenes lay their zone
# panels over them and find the loading points, markers and end markers in the map by name.

import math


def map_places():
    path = os.path.join(ROOT, "content", "templates", "mapa.json")
    if not os.path.exists(path):
        sys.exit("content/templates/mapa.json is missing: build the target rodovia_career_map first")
    with open(path, encoding="utf-8") as f:
        t = json.load(f)
    found = {}
    lugares = child(t, "Lugares")
    for place in lugares.get("children", []):
        px, py, pz = place.get("position", [0, 0, 0])
        yaw = (place.get("rotation") or [0, 0, 0])[1]
        r = math.radians(yaw)
        for c in place.get("children", []):
            name = c.get("name")
            if not name:
                continue
            lx, ly, lz = c.get("position", [0, 0, 0])
            # y up, z forward, x right: a yaw turns +z towards +x.
            wx = px + lx * math.cos(r) + lz * math.sin(r)
            wz = pz - lx * math.sin(r) + lz * math.cos(r)
            cyaw = yaw + (c.get("rotation") or [0, 0, 0])[1]
            size = None
            for comp in c.get("components", []):
                if comp["type"] == "BoxCollider" and comp.get("isTrigger"):
                    size = comp.get("size")
            found.setdefault(name, {"pos": [wx, py + ly, wz], "yaw": cyaw, "size": size, "place": place["name"],
                                    "path": f"/Mapa/Lugares/{place['name']}/{name}"})
        found.setdefault(place["name"], {"pos": [px, py, pz], "yaw": yaw, "size": None, "place": place["name"],
                                         "path": f"/Mapa/Lugares/{place['name']}"})
    return found


MAP_SITE = {"FzdCorvelo": "FazCorvelo", "CargTrans": "EmpCargTrans", "BrLogis": "EmpBrLogis", "AlphaTrans": "EmpAlphaTrans",
            "NuvarMax": "EmpNuvarMax", "FzdVarno": "FazVarno", "MadeSãoJoão": "EmpMadeSãoJoão", "Refinaria": "EmpRefinaria",
            "DeltaTrans": "EmpDeltTrans", "MercadoTia": "TriMercadoTia", "Restaurante": "TriRestaurante",
            "Hospital": "TriHospital", "Obra": "TriObras", "Borracharia": "TriBorracharia", "PostoNuvar": "TriPostoNuvar",
            "PostTorv": "PostTorv", "PostoBR": "PostoBR", "PostoNEB": "PostoNEB", "Oficina1": "Oficina"}


def map_zone(places, name, panel_path, enabled=True):
    p = places[name]
    return {"name": name, "position": p["pos"], "rotation": [0, p["yaw"], 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": p["size"] or [26, 8, 30]},
                           {"type": "OffCanvas", "enabled": enabled, "Canvas1": panel_path}]}


def map_scene(name, testtrack, places):
    variant, payout, trailers, blurb = VARIANTS[name]
    van = payout == "DinheiroKombi"
    jobs_n = 26 if trailers else 20
    companies_n = 9 if trailers else 7
    with open(os.path.join(ROOT, "content", "scenes", "Mapa.json"), encoding="utf-8") as f:
        mapa = {o["name"]: o for o in json.load(f)["objects"]}
    by_name = {o["name"]: o for o in testtrack["objects"]}
    objs = []
    # The zone panels first, so the freight component finds them before the map's bare trigger boxes.
    world = []
    for c in COMPANIES:
        world.append(map_zone(places, c[1], f"/FreteUI/Canvas/{c[0]}"))
    for d in DESTINATIONS:
        route, fim, tri, canvas, _, _ = d
        world.append(map_zone(places, tri, f"/FreteUI/Canvas/{canvas}", enabled=False))
        world.append({"name": route, "components": [{"type": "ExemploGPS", "enabled": False, "origem": "/PlayerVehicle",
                                                     "destino": places[fim]["path"], "gps": "/GPS"}]})
    for o, place in (("Oficina1", "Oficina"), ("Oficina2", "Garagem")):
        p = places[place]
        world.append({"name": o, "position": p["pos"], "rotation": [0, p["yaw"], 0],
                      "components": [{"type": "BoxCollider", "isTrigger": True, "size": [26, 8, 30]},
                                     {"type": "OffCanvas", "Canvas1": f"/FreteUI/Canvas/Aviso{o}"}]})
    icons = [mesh(f"Icone{k + 1}", [places[p]["pos"][0], places[p]["pos"][1] + 14, places[p]["pos"][2]], [3, 3, 3],
                  "#3080F0", "Cube", rot=(45, 45, 0)) for k, p in enumerate(("Oficina", "Garagem"))]
    objs.append({"name": "Fretes", "children": world + icons})
    mc = copy.deepcopy(mapa["MainControl"])
    mc["set"][":RodoSceneController.startingVehicleName"] = "PlayerVehicle"
    objs.append(mc)
    for n in ("VehicleSwitch", "Materials", "Mapa"):
        objs.append(copy.deepcopy(mapa[n]))
    zone = places["FazCorvelo"]
    yaw = zone["yaw"] + 180  # facing out of the farm's gate
    r = math.radians(yaw)
    start = [zone["pos"][0], zone["pos"][1] - 4 + 1.4, zone["pos"][2]]
    player = copy.deepcopy(mapa["Player"])
    player["position"] = [start[0] + 6, start[1] - 1, start[2] + 4]
    objs.append(player)
    vehicle = VEHICLE[name]
    # The vehicle's cameras leave out the minimap's layers (8, 9), as the map's own scene has them.
    cams = ["ChaseCamera", "CabCamera", "DriverCamera", "OrbitCamera", "OrbitFollowCamera", "WheelCamera", "RoadsideCamera"]
    truck = {"name": "PlayerVehicle", "template": vehicle, "position": start, "rotation": [0, yaw, 0],
             "set": {f"Presentation/Cameras/{c}:Camera.cullingMask": -769 for c in cams}}
    if vehicle == "fleet_van":
        have = {c.get("name") for c in child(template(vehicle), "Cargo").get("children", [])}
        truck["children"] = [{"name": "CargaExtra", "children": [
            mesh(c, [0, 0.2, -0.9], [1.3, 0.5, 1.6], BODY_CARGO[c][2], active=False)
            for c in CARGO_FIELDS[variant] if c not in have]}]
    if trailers:
        truck["components"] = [{"type": "NewBehaviourScript", "teclaEngatar": "G"}]
    objs.append(truck)
    objs.append(vehicle_choice(name))
    for n in ("Main Camera", "Sun", "RenderSettings", "SchemeChooser", "GPS", "IconeJogador"):
        o = copy.deepcopy(mapa[n])
        s_ = json.dumps(o, ensure_ascii=False).replace('"Truck"', '"PlayerVehicle"')
        o = json.loads(s_)
        if n == "Main Camera" and trailers:
            for c in o["components"]:
                if c["type"] == "SimpleChaseView":
                    c.update(distance=26.0, height=9.0, lookHeight=2.5)
        objs.append(o)
    if trailers:
        back = 1.775
        kingpin = [start[0] - back * math.sin(r), start[1] + 0.18, start[2] - back * math.cos(r)]
        ts = []
        for tname in TRAILERS:
            if tname == "Refrigeração":
                continue
            loads = [] if variant == "Backup" else TRAILER_LOADS.get(tname, [])
            if tname == "CarretaBau":
                loads = loads + ["Refrigeração"]
            ts.append(fleet_trailer(tname, loads, kingpin, yaw))
        objs.append({"name": "Carretas", "children": ts})
    ui = freight_ui(jobs_n, companies_n, van, trailers)
    for c in ui["children"][0]["children"]:  # the GPS menu guides to the map's places
        if c["name"] == "GPSMenu":
            for comp in c["components"]:
                if comp["type"] == "AtivarGPS":
                    comp["gps"] = "/GPS"
            for b in c["children"]:
                for comp in b.get("components", []):
                    for ev in comp.get("onClick", []):
                        site = ev["args"][0].rsplit("/", 1)[1]
                        ev["args"] = [places[MAP_SITE.get(site, site)]["path"]]
    objs.append(ui)
    if trailers:
        yard = places["PatioCarretas"]
        objs += trailer_yard(origin=(yard["pos"][0], yard["pos"][1], yard["pos"][2]))
    fc = {"type": variant, "Caminhão": "/PlayerVehicle", "TempoCarregamento": 5, "TempoTransferencia": 4,
          "SomCaminhão": "/FreteSons/Carregamento", "Notificacao": "/FreteSons/Notificacao"}
    flaps = {c.get("name") for c in (child(template(vehicle), "Cargo") or {}).get("children", [])}
    for f_ in ("LameiroPQN", "LameiroGDE"):
        if f_ in flaps:
            fc[f_] = f"/PlayerVehicle/Cargo/{f_}"
    if trailers:
        fc["Cargas"] = "/Carretas"
        fc["CaminhaoFisica"] = "/PlayerVehicle"
        fc.update(SpeedEngVeh=0.85, EngineVeh=1.2, MassVeh=16000.0)
        if variant == "FretesCarreta":
            fc.update(MassRodo=16000, SpeedEngVehFimFrete=0.85, EngineVehFimFrete=0.7, MassVehRodoFimFrete=9000,
                      MassVehFimFrete=9000.0)
    objs.append({"name": "FreteSons", "children": [
        {"name": "Carregamento", "components": [{"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": False, "volume": 0.5}]},
        {"name": "Notificacao", "components": [{"type": "AudioSource", "clip": "indicator", "playOnAwake": False}]}]})
    objs.append({"name": "Frete", "components": [fc]})
    holder = {"type": payout, "MoneyUI": "/FreteUI/Canvas/Saldo/MoneyUI"}
    for j in JOBS[: (20 if van else jobs_n)]:
        holder[j[4]] = f"/FreteUI/Canvas/{DESTINATIONS[j[2]][3]}/{j[3]}"
    objs.append({"name": "Pagamentos", "components": [holder]})
    objs.append({"name": "Piloto", "components": [{"type": "RouteAutopilot", "enabled": False, "gps": "/GPS", "vehicle": "/PlayerVehicle"}]})
    if trailers:
        # Coupling buttons for the touch schemes (the keyboard's keys G and Z do the same), shown only while
        # a touch scheme is chosen and the player drives.
        objs.append({"name": "EngateUI", "components": [{"type": "TouchSchemeOnly", "target": "/EngateUI/Canvas"}],
                     "children": [{"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 3}], "children": [
            button("Engatar", "Engatar", size=(150, 50), color=(0.2, 0.3, 0.45, 0.9), font=20,
                   onclick=[{"target": "/PlayerVehicle", "call": "NewBehaviourScript.Acoplar"}]) | {"position": [-560, 235, 0]},
            button("Desengatar", "Desengatar", size=(150, 50), color=(0.45, 0.25, 0.2, 0.9), font=20,
                   onclick=[{"target": "/PlayerVehicle", "call": "NewBehaviourScript.Desacoplar"}]) | {"position": [-400, 235, 0]}]}]})
    desc = (f"{blurb} No mapa da carreira; variante {variant}, pagamentos {payout}. "
            "Começa na porteira da Fazenda Corvelo.")
    return {"description": desc, "objects": objs}


# ---------------------------------------------------------------------------------------------------
# What the career map's own scene (Mapa) has around its truck, taken from it so the two stay alike: the
# HUD with the functions panel, the weather, towing, the ferry and the traffic. Mapa's paths to its
# `/Truck` become paths to this scene's `/PlayerVehicle`; the truck's weather parts (wet windscreen,
# wipers, roof light, spray) and collision counter are fitted to this scene's vehicle.

def retarget(o, vehicle="PlayerVehicle"):
    s = json.dumps(o, ensure_ascii=False)
    s = s.replace('"/Truck"', f'"/{vehicle}"').replace('"/Truck/', f'"/{vehicle}/')
    return json.loads(s)


def windscreen(vehicle):
    """The windscreen of a fleet vehicle's body mesh: centre, rake (degrees about x), width and height."""
    model = template(child(template(vehicle), "Body")["template"])
    mats = next(c for c in model["components"] if c["type"] == "MeshRenderer")["materials"]
    glass = [i for i, m in enumerate(mats) if "Transparent" in m.get("shader", "")]
    mesh_file = next(c for c in model["components"] if c["type"] == "MeshFilter")["meshFile"]
    with open(os.path.join(ROOT, "content", "fleet", "meshes.json"), encoding="utf-8") as f:
        parts = next(m for m in json.load(f)["meshes"] if m["file"] == mesh_file)["parts"]
    # The widest pane facing forward, the frontmost of them.
    panes = [p["t"] for p in parts if p["m"] in glass and p["t"][6] > 1.2 and p["t"][8] <= 0.06]
    t = max(panes, key=lambda t: t[2])
    return t[0:3], t[3], t[6], t[7]


def collider_bounds(vehicle):
    lo, hi = [1e9] * 3, [-1e9] * 3
    for c in template(vehicle)["components"]:
        if c["type"] == "BoxCollider":
            ctr, size = c.get("center", [0, 0, 0]), c.get("size", [1, 1, 1])
            for k in range(3):
                lo[k] = min(lo[k], ctr[k] - size[k] / 2)
                hi[k] = max(hi[k], ctr[k] + size[k] / 2)
    return lo, hi


def fit_weather_parts(clima, vehicle):
    """Mapa's truck weather parts placed on `vehicle`: the wet glass just inside its windscreen, the wiper
    arms on the glass's lower edge (as long as the pane allows), the roof light over the cab and the spray
    behind the body."""
    (x, y, z), rake, w, h = windscreen(vehicle)
    lo, hi = collider_bounds(vehicle)
    parts = {c["name"]: c for c in clima["children"]}
    vidro = parts["VidroMolhado"]
    vidro.update(position=[x, y, z - 0.04], rotation=[rake, 0, 0], scale=[w + 0.03, h + 0.04, 1])
    wipers = parts["Limpadores"]
    wipers.update(position=[x, y, z + 0.03], rotation=[rake, 0, 0])
    length = round(min(0.36 * w, 0.95 * h), 3)
    for arm, ax in (("BracoEsq", -0.42 * w), ("BracoDir", 0.045 * w)):
        a = next(c for c in wipers["children"] if c["name"] == arm)
        a["position"] = [round(ax, 3), round(-h / 2 + 0.04, 3), 0]
        for blade in a.get("children", []):
            blade["position"] = [0, length / 2, 0]
            blade["scale"] = [blade["scale"][0], length, blade["scale"][2]]
    parts["LuzExterna"]["position"] = [0, round(y + h / 2 + 0.6, 3), round(z - 1.2, 3)]
    parts["ParticulaAgua"]["position"] = [0, 0.1, round(lo[2] + 0.1, 3)]
    return clima


def collision_counter(counter, vehicle):
    lo, hi = collider_bounds(vehicle)
    for c in counter["components"]:
        if c["type"] == "BoxCollider":
            c["center"] = [round((lo[k] + hi[k]) / 2, 3) for k in range(3)]
            c["size"] = [round(hi[k] - lo[k] + 0.2, 3) for k in range(3)]
    return counter


def drop_absent_obstacles(scene_data):
    """The traffic copied from the map scene keeps the extra obstacles this scene has (the map's own car is not here;
    the player's vehicle is found by its tag)."""
    tops = {o.get("name") for o in scene_data["objects"]}
    for o in scene_data["objects"]:
        for c in o.get("components", []):
            if c["type"] == "TrafficManager" and "obstacles" in c:
                c["obstacles"] = [x for x in c["obstacles"] if x.split("/")[1] in tops]
                if not c["obstacles"]:
                    del c["obstacles"]


def add_map_driving(scene_data, name):
    with open(os.path.join(ROOT, "content", "scenes", "Mapa.json"), encoding="utf-8") as f:
        mapa = {o["name"]: o for o in json.load(f)["objects"]}
    objs = scene_data["objects"]
    by_name = {o["name"]: o for o in objs}
    truck = mapa["Truck"]
    vehicle = by_name["PlayerVehicle"]
    kids = {c.get("name"): c for c in truck.get("children", [])}
    vehicle.setdefault("children", []).append(fit_weather_parts(retarget(copy.deepcopy(kids["Clima"])), VEHICLE[name]))
    vehicle["children"].append(collision_counter(copy.deepcopy(kids["ContadorColisoes"]), VEHICLE[name]))
    # The map's covered places stop this scene's rain on this vehicle's windscreen.
    if "set" in mapa["Mapa"]:
        by_name["Mapa"]["set"] = retarget(copy.deepcopy(mapa["Mapa"]["set"]))
    # The weather, the traffic and the door icon at the top of the screen (flips on the enter/exit key).
    for n in ("Tempo", "Trafego", "IconePorta"):
        objs.append(copy.deepcopy(mapa[n]))
    drop_absent_obstacles(scene_data)
    funcoes = retarget(next(c for c in truck["components"] if c["type"] == "Vehicle_Funcoes"))
    del funcoes["type"]
    if VARIANTS[name][2]:  # a tow turns the job trailers with the truck
        for k, t in enumerate(c for c in TRAILERS if c != "Refrigeração"):
            funcoes[f"Carreta{k + 1}"] = f"/Carretas/{t}"
    hud_set = {k: v for k, v in mapa["HUD"].get("set", {}).items() if k != "Funcoes/Pause:Button.onClick"}
    fit_cockpit_tools(scene_data, funcoes, hud_set)
    hud.patch_scene(scene_data, funcoes, hud_set, vehicle="PlayerVehicle")
    return fit_freight_ui(scene_data)


# Beside the HUD the freight screens keep to the middle of the screen, between the functions panel (left)
# and the minimap (right), below the touch command rows and above the enter/exit button; the GPS list
# opens from a button beside the minimap instead of lying over it.
STAGE_X = 0.543


def _rect_of(o):
    return next(c for c in o["components"] if c["type"] == "RectTransform")


def _place(o, anchor, size=None):
    r = _rect_of(o)
    r["anchorMin"] = r["anchorMax"] = list(anchor)
    if size:
        r["sizeDelta"] = list(size)
    o["position"] = [0, 0, 0]


def _call(target, op, *args):
    c = {"target": target, "call": op}
    if args:
        c["args"] = list(args)
    return c


def fit_freight_ui(scene_data):
    objs = {o["name"]: o for o in scene_data["objects"]}
    canvas = objs["FreteUI"]["children"][0]
    prompts = {c[0] for c in COMPANIES} | {"AvisoOficina1", "AvisoOficina2"}
    boards = {c[3] for c in COMPANIES}
    finishes = {d[3] for d in DESTINATIONS}
    for panel_ in canvas["children"]:
        n = panel_["name"]
        kids = panel_.get("children", [])
        if n in prompts:
            _place(panel_, (STAGE_X, 0.45), (540, 130))
            for k in kids:
                if k["name"] != "Titulo" and k["name"] != "Aviso":
                    continue
                _rect_of(k)["sizeDelta"] = [520, 40]
        elif n in boards:
            jobs = [k for k in kids if k["name"] != "Titulo"]
            h = 110 + 68 * len(jobs)
            _place(panel_, (STAGE_X, 0.55), (560, h))
            for k in kids:
                if k["name"] == "Titulo":
                    k["position"] = [0, h / 2 - 36, 0]
                    _rect_of(k)["sizeDelta"] = [540, 40]
            for i, k in enumerate(jobs):
                k["position"] = [0, h / 2 - 96 - 68 * i, 0]
                _rect_of(k)["sizeDelta"] = [540, 58]
        elif n in finishes:
            pays = [k for k in kids if k["name"] not in ("Titulo", "Nada")]
            h = 90 + 58 * max(1, len(pays))
            _place(panel_, (STAGE_X, 0.57), (560, h))
            for k in kids:
                if k["name"] == "Titulo":
                    k["position"] = [0, h / 2 - 32, 0]
                    _rect_of(k)["sizeDelta"] = [540, 40]
            for i, k in enumerate(pays):
                k["position"] = [0, h / 2 - 84 - 58 * i, 0]
                _rect_of(k)["sizeDelta"] = [520, 50]
        elif n in ("AguardarCarregamento", "TransferenciaRealizada"):
            _place(panel_, (STAGE_X, 0.8), (540, 60))
        elif n in NOTICES:
            _place(panel_, (STAGE_X, 0.7))
        elif n == "GPSMenu":
            gps_menu(panel_)
    # The GPS list's button, under the minimap's left end.
    x, y, w, h = hud.MAP_RECT
    menu = "/FreteUI/Canvas/GPSMenu"
    opener = button("AbreGPS", "GPS", size=(80, 44), color=(0.12, 0.2, 0.3, 0.9), font=20,
                    onclick=[_call(menu, "GameObject.SetActive", True),
                             _call("/FreteUI/Canvas/AbreGPS", "GameObject.SetActive", False)])
    _place(opener, (x, y))
    opener["position"] = [41, -26, 0]
    canvas["children"].append(opener)
    # The yard's hitch prompts are prompts too.
    if "PatioUI" in objs:
        for panel_ in objs["PatioUI"]["children"][0]["children"]:
            _place(panel_, (STAGE_X, 0.45))
    # The workshop's door prompts, likewise; inside the workshop its screens take the HUD's place (the
    # vehicle-switch buttons it would hide never show with the scene's one vehicle).
    for o in scene_data["objects"]:
        if o["name"] == "OficinaUI":
            for panel_ in o["children"][0]["children"]:
                if panel_["name"] in ("CanvasDesejaEntrar", "CanvasOficinaPosto"):
                    panel_["position"] = [round((STAGE_X - 0.5) * 1280), 0, 0]
        for c in o.get("components", []):
            if c["type"] == "Oficina":
                c["Default"] = "/HUD"
    # The touch coupling buttons on either side of the enter/exit button.
    if "EngateUI" in objs:
        for b in objs["EngateUI"]["children"][0]["children"]:
            _place(b, (0.5, 0))
            b["position"] = [-180 if b["name"] == "Engatar" else 180, 190, 0]
    return scene_data


def gps_menu(menu):
    """The GPS list as a panel of two columns (companies, stations) that closes when a place is chosen."""
    _place(menu, (STAGE_X, 0.55), (560, 420))
    menu["active"] = False
    menu["components"].insert(1, {"type": "Image", "color": [0.06, 0.08, 0.1, 0.92]})
    close = [_call("/FreteUI/Canvas/GPSMenu", "GameObject.SetActive", False),
             _call("/FreteUI/Canvas/AbreGPS", "GameObject.SetActive", True)]
    column, rows = -140, {-140: 170, 140: 170}
    for k in menu["children"]:
        if k["name"] == "TextoPostos":
            column = 140
        if k["name"] in ("TextoEmpresas", "TextoPostos"):
            k["position"] = [column, rows[column], 0]
            rows[column] -= 36
            continue
        k["position"] = [column, rows[column], 0]
        rows[column] -= 34
        for comp in k["components"]:
            if comp["type"] == "Button":
                comp["onClick"] = comp.get("onClick", []) + close
    menu["children"].append(button("FechaGPS", "Fechar", size=(230, 34), pos=(140, -180), font=18,
                                   color=(0.35, 0.15, 0.12, 0.95), onclick=close))


def fit_cockpit_tools(scene_data, funcoes, hud_set):
    """The HUD's mirror button opens the cockpit tools' mirror adjustment (the tools' own button goes); the
    seat button moves up beside the balance."""
    for o in scene_data["objects"]:
        if o["name"] == "AjusteCabine":
            o["set"] = {"Canvas/Retrovisores:GameObject.activeSelf": False,
                        "Canvas/Banco:RectTransform.anchorMin": [0.36, 1],
                        "Canvas/Banco:RectTransform.anchorMax": [0.36, 1],
                        "Canvas/Banco:RectTransform.anchoredPosition": [-109, -50]}
    funcoes["TelaRetrovisor"] = None
    hud_set["Funcoes/AjusteRetrovisor:Button.onClick"] = [_call("/AjusteCabine", "WES_Regulagem.RegularEspelhos")]


def with_pause_menu(scene_data):
    """Every driving scene has the pause screen (continue, settings, back to the menu) and the cockpit tools."""
    if not any(o.get("name") == "Pausa" for o in scene_data["objects"]):
        scene_data["objects"].append({"name": "Pausa", "template": "pause_menu"})
    # The mirror and seat adjustment screens of the player's vehicle.
    if not any(o.get("name") == "AjusteCabine" for o in scene_data["objects"]):
        scene_data["objects"].append({"name": "AjusteCabine", "template": "cockpit_tools"})
    return scene_data


def main():
    tt = load_testtrack()
    ground = ground_template()
    os.makedirs(os.path.join(OUT, "templates"), exist_ok=True)
    os.makedirs(os.path.join(OUT, "scenes"), exist_ok=True)
    with open(os.path.join(OUT, "templates", "freight_ground.json"), "w", encoding="utf-8") as f:
        json.dump(ground, f, ensure_ascii=False, indent=1)
        f.write("\n")
    places = map_places()
    for name in VARIANTS:
        with open(os.path.join(OUT, "scenes", name + ".json"), "w", encoding="utf-8") as f:
            data = garage_scene.add_workshop(garage_scene.add_to_map_scene(with_pause_menu(map_scene(name, tt, places)), places),
                                             places)
            data = garage_scene.drop_dangling_map_links(add_map_driving(data, name))
            json.dump(data, f, ensure_ascii=False, indent=1)
            f.write("\n")
        # The same scene on the small freight ground: quick to load, for trying jobs and for the tests.
        with open(os.path.join(OUT, "scenes", name + "Teste.json"), "w", encoding="utf-8") as f:
            json.dump(with_pause_menu(scene(name, tt)), f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
