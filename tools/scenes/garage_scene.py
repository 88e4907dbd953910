"""The garage's part of the career's driving scenes, used by freight_scenes.py: the start screen with the ten
spawn points of the map (and, on the map, the teleport pad beside the garage)."""
import json
import math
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


def teleport_pad(places):
    """A teleport pad in the garage's yard that sends a vehicle to one of the map's teleport destinations."""
    x, y, z = places["Garagem"]["pos"]
    targets = [f"/Mapa/PontosSpawn/DestinoTeleporte{k}" for k in (1, 2, 3) if f"DestinoTeleporte{k}" in spawn_points()]
    return {"name": "TeleporteGaragem", "position": [x + 15, y + 1.5, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [6, 3, 10]},
                           {"type": "AudioSource", "playOnAwake": False, "volume": 0.8},
                           {"type": "Teleporte", "destinos": targets, "audioTeleporte": "indicator"}],
            "children": [{"name": "Plataforma", "position": [0, -1.45, 0], "scale": [6, 0.05, 10],
                          "components": [{"type": "MeshFilter", "primitive": "Cube"},
                                         {"type": "MeshRenderer", "materials": [
                                             {"shader": "Standard", "color": "#2C7BE5", "emission": "#0F3C8C"}]}]}]}


def add_to_map_scene(scene_data, places):
    """Adds the start screen and the garage's teleport pad to a driving scene on the career map."""
    scene_data["objects"].append(spawn_screen())
    scene_data["objects"].append(teleport_pad(places))
    return scene_data


# ---- the workshop

YELLOW = [0.98, 0.84, 0.32, 1]
PANEL = [0.08, 0.1, 0.14, 0.92]
GREEN = [0.16, 0.55, 0.27, 1]
BLUE = [0.16, 0.36, 0.62, 1]
GREY = [0.3, 0.32, 0.36, 1]
RED = [0.62, 0.16, 0.14, 1]
UI = "/OficinaUI/Canvas"
# The paint colours, in the order of the colour buttons (ColorPicker and every ColorLoader hold the same list).
# The first, fully transparent, is each vehicle's own factory paint.
PAINT = [("Original", "#00000000"), ("Branco", "#F2F2F2"), ("Preto", "#1A1B1E"), ("Vermelho", "#C0392B"),
         ("Azul", "#1F5FA8"), ("Amarelo", "#E8C547"), ("Verde", "#2E6B3A"), ("Prata", "#A8ADB4")]
LIGHTS = [("Amarelo", "Amareloo", "Fa_Amarelo", [1, 0.85, 0.2, 1]), ("Vermelho", "Vermelhoo", "Fa_Vermelho", [0.9, 0.15, 0.1, 1]),
          ("Azul", "Azull", "Fa_Azul", [0.2, 0.45, 1, 1]), ("Verde", "Verdee", "Fa_Verde", [0.2, 0.85, 0.3, 1]),
          ("Roxo", "Roxoo", "Fa_Roxo", [0.6, 0.25, 0.9, 1]), ("Branco", "Brancoo", "Fa_Branco", [1, 1, 1, 1])]
# Accessory: object, caption, switch-on button, switch-off button.
ACCESSORIES = [("Lameiro", "Lameiros", "LameiroComprado", "LameiroDesativado"),
               ("Carenagem", "Carenagem lateral", "CarenagemComprada", "CarenagemDesativada"),
               ("Foguinho", "Escapamento com chamas", "FoguinhoComprado", "FoguinhoDesativado"),
               ("Buzina", "Buzina a ar", "BuzinaComprada", "BuzinaDesativado"),
               ("AntenaPx", "Antena PX", "PXComprado", "PXCDesativado"),
               ("Defletor1", "Defletor de teto", "DefletorComprado", "DefletorDesativado"),
               ("Defletor2", "Defletor alto", "Defletor1Comprado", "Defletor1Desativado")]


def _button(name, caption, pos, size, color, clicks=None, font=20, active=True):
    b = {"type": "Button"}
    if clicks:
        b["onClick"] = clicks
    o = {"name": name, "position": [pos[0], pos[1], 0],
         "components": [_rect(size), {"type": "Image", "color": color if isinstance(color, str) else list(color)}, b],
         "children": [{"name": "Rotulo", "components": [_rect((0, 0), stretch=True),
                                                        {"type": "Text", "text": caption, "fontSize": font,
                                                         "alignment": "MiddleCenter"}]}]}
    if not active:
        o["active"] = False
    return o


def _panel(name, pos, size, children, active=False, color=PANEL):
    o = {"name": name, "position": [pos[0], pos[1], 0], "components": [_rect(size), {"type": "Image", "color": color}],
         "children": children}
    if not active:
        o["active"] = False
    return o


def _slider(name, caption, pos, lo, hi, value):
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [_rect((300, 26))],
            "children": [_text("Rotulo", caption, (0, 26), (300, 26), 18),
                         {"name": "Barra", "components": [_rect((300, 18)), {"type": "Image", "color": [0.25, 0.28, 0.33, 1]},
                                                          {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value}]}]}


def _call(target, op, args=None):
    return {"target": target, "call": op, "args": args or []}


def _mesh(name, pos, scale, color, primitive="Cube", rot=(0, 0, 0), active=True, collider=False, extra=None, emission=None,
          children=None):
    m = {"shader": "Standard", "color": color, "glossiness": 0.4}
    if emission:
        m["emission"] = emission
    comps = [{"type": "MeshFilter", "primitive": primitive}, {"type": "MeshRenderer", "materials": [m]}]
    if collider:
        comps.append({"type": "BoxCollider"})
    comps += extra or []
    o = {"name": name, "position": list(pos), "scale": list(scale), "rotation": list(rot), "components": comps}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def accessories(car_id):
    """The accessories every player vehicle carries (switched off), fitted to it when it starts, and its
    colour holder."""
    flames = [_mesh(f"Foguinho{k + 1}", (dx, 0.25 + 0.05 * k, dz), (0.12, 0.35, 0.12), "#FF7A1A", "Capsule",
                    emission="#FF6A00", extra=[]) for k, (dx, dz) in enumerate([(0.05, 0), (-0.05, 0.04), (0, -0.05), (0.02, 0.06)])]
    for f in flames:
        f["components"][1]["enabled"] = False
    parts = [
        {"name": "AntenaPx", "active": False, "children": [_mesh("Haste", (0, 0.6, 0), (0.03, 0.6, 0.03), "#202020", "Cylinder"),
                                                          _mesh("Base", (0, 0.03, 0), (0.12, 0.03, 0.12), "#303030", "Cylinder")]},
        {"name": "Buzina", "active": False, "children": [
            _mesh("Corneta1", (0, 0.12, 0), (0.12, 0.35, 0.12), "#C8CCD0", "Cylinder", rot=(90, 0, 0)),
            _mesh("Corneta2", (-0.22, 0.12, -0.08), (0.1, 0.28, 0.1), "#C8CCD0", "Cylinder", rot=(90, 0, 0))]},
        {"name": "Foguinho", "active": False, "children": flames},
        {"name": "Defletor1", "active": False, "children": [_mesh("Placa", (0, 0.3, 0), (2.1, 0.06, 1.3), "#E8E8EA", rot=(-18, 0, 0))]},
        {"name": "Defletor2", "active": False, "children": [_mesh("Placa", (0, 0.45, 0), (2.2, 0.9, 0.08), "#E8E8EA", rot=(-35, 0, 0)),
                                                           _mesh("Apoio", (0, 0.2, -0.4), (0.1, 0.4, 0.8), "#404040")]},
        {"name": "Lameiro", "active": False, "children": [_mesh("Esq", (-1, 0, 0), (0.55, 0.55, 0.03), "#151515"),
                                                         _mesh("Dir", (1, 0, 0), (0.55, 0.55, 0.03), "#151515")]},
        {"name": "Carenagem", "active": False, "children": [_mesh("Esq", (-1.2, 0, 0), (0.05, 0.45, 2), "#D8DCE0"),
                                                           _mesh("Dir", (1.2, 0, 0), (0.05, 0.45, 2), "#D8DCE0")]},
        {"name": "Materiais", "children": [
            {"name": "Projetor", "components": [{"type": "MaterialAsset", "material": {"shader": "Standard", "color": "#FFFFFF"}}]},
            {"name": "ColorLight", "components": [{"type": "MaterialAsset", "material": {
                "shader": "Legacy Shaders/Transparent/Diffuse", "color": [1, 1, 1, 0.35], "emission": "#000000"}}]}]},
        {"name": "FarolL", "children": [_mesh("Lente", (0, 0, 0), (0.32, 0.01, 0.32), "#FFFFFF", "Cylinder", rot=(90, 0, 0))]},
        {"name": "FarolR", "children": [_mesh("Lente", (0, 0, 0), (0.32, 0.01, 0.32), "#FFFFFF", "Cylinder", rot=(90, 0, 0))]},
        {"name": "LuzInterna", "components": [{"type": "Light", "lightType": "Point", "range": 2.5, "intensity": 1.2,
                                               "color": "#FFF1D0"}]},
    ]
    for side in ("FarolL", "FarolR"):
        lens = next(p for p in parts if p["name"] == side)["children"][0]
        lens["components"][1] = {"type": "MeshRenderer", "sharedMaterials": ["/PlayerVehicle/Acessorios/Materiais/ColorLight"]}
    colour = {"name": "Cor", "components": [{"type": "ColorLoader", "Colors": [c for _, c in PAINT],
                                             "mat": "/PlayerVehicle/Body/Pintura", "CarID": str(car_id)}]}
    return [{"name": "Acessorios", "components": [{"type": "EncaixeAcessorios"}], "children": parts}, colour]


def workshop_ui(has_posto):
    o = "/Oficina"
    prompt = _panel("CanvasDesejaEntrar", (0, -150), (520, 150), [
        _text("Titulo", "Oficina mecânica", (0, 42), (480, 36), 26, YELLOW),
        _text("Pergunta", "Deseja entrar na oficina?", (0, 8), (480, 30), 20),
        _button("Sim", "Entrar", (-110, -42), (190, 46), GREEN, font=20),
        _button("Nao", "Agora não", (110, -42), (190, 46), GREY, font=20)])
    panels = [prompt]
    if has_posto:
        panels.append(_panel("CanvasOficinaPosto", (0, -150), (520, 150), [
            _text("Titulo", "Oficina do posto", (0, 42), (480, 36), 26, YELLOW),
            _text("Pergunta", "Deseja entrar na oficina?", (0, 8), (480, 30), 20),
            _button("SimOficinaPosto", "Entrar", (-110, -42), (190, 46), GREEN, font=20),
            _button("Nao", "Agora não", (110, -42), (190, 46), GREY, [_call(o, "Oficina.DesativaCanvas")], font=20)]))
    title = {"name": "OficinaEntra", "active": False, "position": [0, 318, 0], "components": [_rect((700, 50))],
             "children": [_text("Titulo", "OFICINA", (0, 0), (700, 50), 34, YELLOW)]}
    menu = _panel("CanvasInicial", (-430, 0), (340, 400), [
        _text("Titulo", "O que vamos fazer?", (0, 165), (320, 34), 22, YELLOW),
        _button("EscolheuSuspensao", "Suspensão", (0, 105), (280, 52), BLUE, font=22),
        _button("EscolheuAcessorios", "Acessórios", (0, 40), (280, 52), BLUE, font=22),
        _button("EscolheuLuzes", "Luzes", (0, -25), (280, 52), BLUE, font=22),
        _button("EscolheuPintura", "Pintura e skins", (0, -90), (280, 52), BLUE, font=22),
        _button("VoltarMenu", "Sair da oficina", (0, -160), (280, 48), RED, font=20)])
    susp = _panel("Suspension", (-430, 0), (360, 420), [
        _text("Titulo", "Suspensão", (0, 180), (320, 34), 24, YELLOW),
        _slider("EixoFrente", "Curso do eixo dianteiro", (0, 110), 0.05, 0.6, 0.25),
        _slider("EixoTras", "Curso dos eixos traseiros", (0, 40), 0.05, 0.6, 0.25),
        _text("Altura", "Altura da carroceria", (0, -20), (320, 28), 18),
        _button("Erguer", "Subir", (-75, -62), (130, 46), BLUE, [_call("/Oficina", "SuspOficina.Erguer")], font=20),
        _button("Baixar", "Baixar", (75, -62), (130, 46), BLUE, [_call("/Oficina", "SuspOficina.Baixar")], font=20),
        _button("VoltarSuspensao", "Voltar", (0, -170), (200, 46), GREY, font=20)])
    rows = [_text("Titulo", "Acessórios", (0, 205), (360, 34), 24, YELLOW)]
    for k, (obj, caption, on, off) in enumerate(ACCESSORIES):
        y = 150 - 48 * k
        rows.append(_text("Nome" + obj, caption, (-70, y), (230, 40), 18))
        rows.append(_button(on, "Instalar", (125, y), (130, 40), GREEN, font=18))
        rows.append(_button(off, "Remover", (125, y), (130, 40), RED, font=18, active=False))
    rows.append(_button("VoltarAcessorios", "Voltar", (0, -205), (200, 44), GREY, font=20))
    acc = _panel("Acessorios", (-400, 0), (420, 470), rows)
    lrows = [_text("Titulo", "Luzes", (0, 165), (360, 34), 24, YELLOW),
             _text("Interna", "Luz da cabine", (0, 118), (360, 28), 18),
             _text("Farol", "Faróis", (0, 8), (360, 28), 18)]
    for k, (caption, inner, head, color) in enumerate(LIGHTS):
        x = -150 + 60 * k
        lrows.append(_button(inner, "", (x, 72), (50, 44), color))
        lrows.append(_button(head, "", (x, -38), (50, 44), color))
    lrows.append(_button("VoltarLuzes", "Voltar", (0, -150), (200, 44), GREY, font=20))
    luzes = _panel("Luzes", (-430, 0), (400, 390), lrows)
    prows = [_text("Titulo", "Pintura e skins", (0, 255), (400, 34), 24, YELLOW),
             _text("Cores", "Cor da pintura", (0, 215), (400, 26), 18)]
    for k, (caption, color) in enumerate(PAINT):
        swatch = "#5A5F66" if caption == "Original" else color
        prows.append(_button("Cor" + caption, "Orig." if caption == "Original" else "", (-168 + 48 * k, 178), (42, 40),
                             swatch, [_call(o, "ColorPicker.SetColor", [k])], font=11))
    prows += [
        _slider("Metallic", "Metálico", (0, 118), 0.0, 1.0, 0.1),
        {"name": "Reflexos", "active": False, "position": [0, 58, 0], "components": [_rect((300, 26))],
         "children": [_slider("Smoothness", "Brilho", (0, 0), 0.0, 1.0, 0.55)]},
        _button("AtivaReflexos", "Ligar reflexos", (0, 58), (260, 40), BLUE, font=18),
        _button("DesativaReflexos", "Desligar reflexos", (0, 10), (260, 40), GREY, font=18, active=False),
        _button("Galeria", "Skin de uma imagem", (0, -40), (300, 44), BLUE,
                [_call(o, "Galeria.PegarImagem", [1024])], font=19),
        {"name": "Endereco", "position": [-55, -98, 0],
         "components": [_rect((270, 40)), {"type": "Image", "color": [0.95, 0.95, 0.97, 1]},
                        {"type": "InputField", "characterLimit": 512, "textComponent": UI + "/Pintura/Endereco/Texto"}],
         "children": [{"name": "Texto", "components": [_rect((0, 0), stretch=True),
                                                        {"type": "Text", "text": "", "fontSize": 15, "alignment": "MiddleLeft",
                                                         "color": [0.1, 0.1, 0.12, 1]}]}]},
        _button("Baixar", "Baixar", (140, -98), (100, 40), GREEN, [_call(o, "URL_texture.skin")], font=18),
        _text("Dica", "Endereço de uma imagem PNG ou JPEG (http:// ou https://)", (0, -132), (400, 24), 14,
              [0.78, 0.82, 0.88, 1]),
        _text("Mensagem", "", (0, -162), (400, 28), 16, YELLOW),
        _button("VoltarPintura", "Voltar", (0, -230), (200, 44), GREY, font=20)]
    pintura = _panel("Pintura", (-400, -10), (440, 560), prows)
    entries = [_button(f"E{k}", "", (0, 140 - 44 * k), (460, 38), BLUE, font=17) for k in range(7)]
    picker = _panel("Seletor", (130, 0), (520, 460), [
        _text("Titulo", "Selecione uma skin", (0, 200), (480, 34), 24, YELLOW),
        _text("Vazio", "", (0, 60), (480, 60), 16)] + entries + [
        _button("Mais", "Mais imagens", (-110, -190), (200, 44), GREY, [_call(o, "SeletorDeImagens.Proxima")], font=18),
        _button("Cancelar", "Cancelar", (110, -190), (200, 44), RED, [_call(o, "SeletorDeImagens.Cancelar")], font=18)])
    return {"name": "OficinaUI", "children": [{"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 6}],
                                               "children": panels + [title, menu, susp, acc, luzes, pintura, picker]}]}


def workshop_interior(stand):
    x, y, z = stand
    floor_y = y - 0.62
    kids = [
        _mesh("Piso", (x, floor_y - 0.1, z), (30, 0.2, 30), "#6E7073", collider=True),
        _mesh("FaixaEsq", (x - 2.8, floor_y + 0.005, z), (0.15, 0.01, 13), "#E8C547"),
        _mesh("FaixaDir", (x + 2.8, floor_y + 0.005, z), (0.15, 0.01, 13), "#E8C547"),
        _mesh("ParedeFundo", (x, floor_y + 4, z - 12), (30, 8, 0.3), "#B8BCC2", collider=True),
        _mesh("ParedeEsq", (x - 12, floor_y + 4, z), (0.3, 8, 30), "#C9CDD2", collider=True),
        _mesh("ParedeDir", (x + 12, floor_y + 4, z), (0.3, 8, 30), "#C9CDD2", collider=True),
        _mesh("Teto", (x, floor_y + 8, z), (30, 0.2, 30), "#8A8E94"),
        _mesh("Cartaz", (x + 11.8, floor_y + 3.2, z - 3), (4.5, 3, 1), "#FFFFFF", "Quad", rot=(0, -90, 0)),
        _mesh("MolduraCartaz", (x + 11.84, floor_y + 3.2, z - 3), (0.05, 3.3, 4.8), "#303030"),
        _mesh("Bancada", (x - 10.5, floor_y + 0.5, z - 4), (1.2, 1, 5), "#8B3A2A", collider=True),
        _mesh("Ferramentas", (x - 11.7, floor_y + 2.4, z - 4), (0.1, 1.6, 5), "#2B3440"),
        _mesh("Armario", (x - 10.8, floor_y + 1.2, z + 5), (1.2, 2.4, 3), "#1F5FA8", collider=True),
        _mesh("Pneus", (x + 10, floor_y + 0.45, z + 6), (1.1, 0.45, 1.1), "#161616", "Cylinder"),
        _mesh("Pneus2", (x + 10, floor_y + 1.35, z + 6), (1.1, 0.45, 1.1), "#161616", "Cylinder"),
    ]
    for k, dx in enumerate((-3.8, 3.8)):
        for j, dz in enumerate((-5.5, 5.5)):
            kids.append(_mesh(f"Coluna{k}{j}", (x + dx, floor_y + 1.6, z + dz), (0.35, 3.2, 0.35), "#D35400"))
    lights = {"name": "Luzes", "children": [
        {"name": f"Lampada{k}", "position": [x + dx, floor_y + 7.4, z + dz],
         "components": [{"type": "Light", "lightType": "Point", "range": 18, "intensity": 1.3, "color": "#FFF6E8"}]}
        for k, (dx, dz) in enumerate([(-5, -5), (5, -5), (-5, 6), (5, 6)])]}
    # From ahead and to the left of the stand, the truck a little right of the middle: the menus sit on the left.
    yaw = math.degrees(math.atan2(5, -12)) - 12
    camera = {"name": "CameraOficina", "active": False, "position": [x - 5, floor_y + 3.2, z + 12],
              "rotation": [10, yaw, 0],
              "components": [{"type": "Camera", "depth": 20, "cullingMask": -769, "fieldOfView": 52, "farClipPlane": 200,
                              "clearFlags": "SolidColor", "backgroundColor": [0.12, 0.13, 0.15, 1]}]}
    return [{"name": "OficinaInterna", "active": False, "children": kids},
            {"name": "ObjetoOficina", "active": False, "children": [lights]}, camera]


def workshop(places, has_posto):
    o = "/OficinaUI/Canvas"
    yard = places["Oficina"]["pos"]
    stand = [yard[0], yard[1] + 0.62, yard[2]]
    wiring = {"Caminhão": "/PlayerVehicle", "PosicaoRotação": stand, "CamerasCaminhão": "/PlayerVehicle/Presentation/Cameras",
              "CameraOficina": "/CameraOficina", "OficinaInterna": "/OficinaInterna", "ObjetoOficina": "/ObjetoOficina",
              "MapaNeb": "/Mapa", "Lights": "/SchemeChooser", "Vehicle": "/FreteUI", "Default": "/VehicleSwitch",
              "Gears": "/PlayerVehicle/Presentation/GaugeCanvas",
              "CanvasDesejaEntrar": f"{o}/CanvasDesejaEntrar", "CuboDesativa": "/Fretes/Oficina1",
              "IconeOficina": "/Fretes/Icone1", "TempoDaImagem": 5.0,
              "Sim": f"{o}/CanvasDesejaEntrar/Sim", "Não": f"{o}/CanvasDesejaEntrar/Nao",
              "CanvasInicial": f"{o}/CanvasInicial", "OficinaEntra": f"{o}/OficinaEntra", "Suspension": f"{o}/Suspension",
              "Acessorios": f"{o}/Acessorios", "Luzes": f"{o}/Luzes", "Pintura": f"{o}/Pintura",
              "EscolheuSuspensao": f"{o}/CanvasInicial/EscolheuSuspensao",
              "EscolheuAcessorios": f"{o}/CanvasInicial/EscolheuAcessorios",
              "EscolheuLuzes": f"{o}/CanvasInicial/EscolheuLuzes", "EscolheuPintura": f"{o}/CanvasInicial/EscolheuPintura",
              "VoltarSuspensão": f"{o}/Suspension/VoltarSuspensao", "VoltarAcessorios": f"{o}/Acessorios/VoltarAcessorios",
              "VoltarLuzes": f"{o}/Luzes/VoltarLuzes", "VoltarPintura": f"{o}/Pintura/VoltarPintura",
              "VoltarMenu": f"{o}/CanvasInicial/VoltarMenu",
              "EixoFrente": f"{o}/Suspension/EixoFrente/Barra", "EixoTras": f"{o}/Suspension/EixoTras/Barra",
              "LuzInterna": "/PlayerVehicle/Acessorios/LuzInterna",
              "Projetor": "/PlayerVehicle/Acessorios/Materiais/Projetor",
              "ColorLight": "/PlayerVehicle/Acessorios/Materiais/ColorLight"}
    if has_posto:
        wiring["SimOficinaPosto"] = f"{o}/CanvasOficinaPosto/SimOficinaPosto"
    for obj, _, on, off in ACCESSORIES:
        wiring[obj] = f"/PlayerVehicle/Acessorios/{obj}"
        wiring[on] = f"{o}/Acessorios/{on}"
        wiring[off] = f"{o}/Acessorios/{off}"
    for k in range(4):
        wiring[f"Foguinho{k + 1}"] = f"/PlayerVehicle/Acessorios/Foguinho/Foguinho{k + 1}"
    for caption, inner, head, color in LIGHTS:
        wiring[inner] = f"{o}/Luzes/{inner}"
        wiring[head] = f"{o}/Luzes/{head}"
    comps = [{"type": "Oficina", **wiring},
             {"type": "ColorPicker", "Colors": [c for _, c in PAINT]},
             {"type": "SuspOficina", "alvo": "/PlayerVehicle/Body"},
             {"type": "Galeria", "SkinMat": "/PlayerVehicle/Body/Pintura", "SkinBtnText": f"{o}/Pintura/Galeria/Rotulo",
              "Metallic": f"{o}/Pintura/Metallic/Barra", "Smoothness": f"{o}/Pintura/Reflexos/Smoothness/Barra",
              "ImageSkin": "/OficinaInterna/Cartaz", "seletor": "/Oficina"},
             {"type": "SeletorDeImagens", "painel": f"{o}/Seletor", "titulo": f"{o}/Seletor/Titulo",
              "vazio": f"{o}/Seletor/Vazio", "entradas": [f"{o}/Seletor/E{k}" for k in range(7)]},
             {"type": "URL_texture", "inputText": f"{o}/Pintura/Endereco", "mensagem": f"{o}/Pintura/Mensagem",
              "alvo": "/PlayerVehicle/Body/Pintura"},
             {"type": "TrocaShader", "Base": "/PlayerVehicle/Body/Pintura", "SliderReflexos": f"{o}/Pintura/Reflexos",
              "AtivaReflexos": f"{o}/Pintura/AtivaReflexos", "DesativaReflexos": f"{o}/Pintura/DesativaReflexos"}]
    return [{"name": "Oficina", "components": comps}, workshop_ui(has_posto)] + workshop_interior(stand)


def catalogue_index(template):
    with open(os.path.join(ROOT, "content", "fleet", "catalogue.json"), encoding="utf-8") as f:
        return next(v["index"] for v in json.load(f)["vehicles"] if v["template"] == template)


def add_workshop(scene_data, places):
    """Adds the workshop (prompt, interior, camera, menu and its sections) and the player vehicle's accessories and
    colour holder to a driving scene on the career map."""
    objs = scene_data["objects"]
    car_id = catalogue_index(next(o for o in objs if o.get("name") == "PlayerVehicle")["template"])
    truck = next(o for o in objs if o.get("name") == "PlayerVehicle")
    truck.setdefault("children", []).extend(accessories(car_id))
    has_posto = "OficinaPosto" in places
    fretes = next(o for o in objs if o.get("name") == "Fretes")
    for z in fretes["children"]:
        if z.get("name") == "Oficina1":
            for c in z["components"]:
                if c["type"] == "OffCanvas":
                    c["Canvas1"] = "/OficinaUI/Canvas/CanvasDesejaEntrar"
        if z.get("name") == "Oficina2" and has_posto:
            p = places["OficinaPosto"]
            z["position"], z["rotation"] = p["pos"], [0, p["yaw"], 0]
            for c in z["components"]:
                if c["type"] == "OffCanvas":
                    c["Canvas1"] = "/OficinaUI/Canvas/CanvasOficinaPosto"
        if z.get("name") == "Icone2" and has_posto:
            p = places["OficinaPosto"]["pos"]
            z["position"] = [p[0], p[1] + 14, p[2]]
    objs.extend(workshop(places, has_posto))
    return scene_data


def drop_dangling_map_links(scene_data):
    """The map's copy from the Mapa scene links its rain shelters to that scene's own weather objects; a driving
    scene without them keeps the map's other links only (a link to a missing object would refuse the scene)."""
    tops = {o.get("name") for o in scene_data["objects"]}
    def present(v):
        if isinstance(v, list):
            return all(present(x) for x in v)
        return not (isinstance(v, str) and v.startswith("/")) or v.split("/")[1] in tops
    for o in scene_data["objects"]:
        if o.get("name") == "Mapa" and "set" in o:
            o["set"] = {k: v for k, v in o["set"].items() if present(v)}
            if not o["set"]:
                del o["set"]
    return scene_data
