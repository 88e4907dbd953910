"""The garage's part of the career's driving scenes, used by freight_scenes.py: the start screen with the ten
spawn points of the map (and, on the map, the teleport pad beside the garage)."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Button, operation, position field, caption: the order of the start screen.
SPAWNS = [
    ("Cargo", "PontoSpawnCargo", "PosCargo", "Cargo Transportes"),
    ("BrLog", "PontoSpawnBrLog", "PosBrLog", "BR Logística"),
    ("AlpTrans", "PontoSpawnAlpTrans", "PosAlpTrans", "Alpha Transportes"),
    ("FazCorvelo", "PontoSpawnFazCorvelo", "PosFazCorvelo", "Fazenda Corvelo"),
    ("FazRDS", "PontoSpawnFazRDS", "PosFazRDS", "Fazenda Raio de Sol"),
    ("Madeireira", "PontoSpawnMadeireira", "PosMadeireira", "Madeireira São João"),
    ("NuvarMax", "PontoSpawnNuvarMax", "PosNuvarMax", "Nuvar Max"),
    ("Garage", "PontoSpawnGarage", "PosGarage", "Garagem"),
    ("Ilha", "PontoSpawnIlha", "PosIlha", "Ilha"),
    ("Deltaa", "PontoSpawnDeltaa", "PosDeltaa", "Delta Transportes"),
]


def spawn_points():
    with open(os.path.join(ROOT, "content", "templates", "mapa.json"), encoding="utf-8") as f:
        t = json.load(f)
    group = next(c for c in t["children"] if c.get("name") == "PontosSpawn")
    return {c["name"]: c["position"] for c in group["children"]}


def _rect(size, pos=(0, 0), stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update(anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    else:
        r["sizeDelta"] = list(size)
    return r


def _text(name, s, pos, size, font, color=None):
    t = {"type": "Text", "text": s, "fontSize": font, "alignment": "MiddleCenter"}
    if color:
        t["color"] = color
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [_rect(size), t]}


def spawn_screen():
    points = spawn_points()
    sc = {"type": "SpawnInicial", "Caminhao": "/PlayerVehicle", "TelaSpawn": "/InicioUI/TelaSpawn",
          "BalsaCidade": "/Mapa/Lugares/AtracadouroCidade/BalsaCidade",
          "BalsaIlha": "/Mapa/Lugares/AtracadouroIlha/BalsaIlha"}
    buttons = []
    for k, (name, point, field, caption) in enumerate(SPAWNS):
        x, y, z = points[point]
        # The truck's origin sits at its wheels' base: it is let down onto the road from a little above.
        sc[field] = [x, y + 0.6, z]
        sc[name] = f"/InicioUI/TelaSpawn/Caixa/{name}"
        col, row = k % 2, k // 2
        buttons.append({"name": name, "position": [-160 + 320 * col, 125 - 66 * row, 0],
                        "components": [_rect((300, 54)), {"type": "Image", "color": [0.16, 0.36, 0.62, 1]},
                                       {"type": "Button"}],
                        "children": [{"name": "Rotulo", "components": [
                            _rect((0, 0), stretch=True),
                            {"type": "Text", "text": caption, "fontSize": 21, "alignment": "MiddleCenter"}]}]})
    box = {"name": "Caixa", "components": [_rect((700, 420)), {"type": "Image", "color": [0.08, 0.1, 0.14, 0.94]}],
           "children": [_text("Titulo", "Onde começar o dia?", (0, 178), (660, 44), 30, [0.98, 0.84, 0.32, 1])]
           + buttons}
    shade = {"name": "Fundo", "components": [_rect((0, 0), stretch=True), {"type": "Image", "color": [0, 0, 0, 0.35]}]}
    # The screen is a canvas of its own, drawn above the driving HUD; hiding it is the spawn choice.
    screen = {"name": "TelaSpawn", "components": [{"type": "Canvas", "sortingOrder": 8}], "children": [shade, box]}
    return {"name": "InicioUI", "components": [sc], "children": [screen]}


def add_to_map_scene(scene_data):
    """Adds the start screen to a driving scene on the career map."""
    scene_data["objects"].append(spawn_screen())
    return scene_data
