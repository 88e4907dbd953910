#!/usr/bin/env python3
"""Writes content/templates/hud.json, the driving HUD of the truck scenes, and puts it in the scenes that
carry it (Mapa, TestTrack): the `HUD` instance and the truck's `Vehicle_Funcoes` pointing at its widgets.

The template is one canvas with the functions panel (left, between the control-scheme buttons and the
touch command rows), the top block with its three layouts (right, where the minimap camera draws), the
low-fuel warning, and the screens the buttons open (weather, towing, mirror adjustment). Scenes instance it
as `HUD` and point the truck's `Vehicle_Funcoes` at its widgets (see `funcoes_fields`).

Run: python3 tools/scenes/hud.py          (template and scenes)
     python3 tools/scenes/hud.py OUT.json (the template only, to OUT.json)
"""
import json
import os
import sys

DARK = [0.1, 0.1, 0.12, 0.8]
PANEL = [0.06, 0.07, 0.09, 0.86]
ACCENT = [0.95, 0.75, 0.1, 1]
WHITE = [1, 1, 1, 1]

# The minimap camera's viewport, shared with the top block so both line up at every window size. It leaves
# room below for the look stick of the joystick scheme and above (under the touch command rows) for the
# orbit cameras' zoom buttons.
MAP_RECT = [0.77, 0.34, 0.21, 0.335]


def rect(amin, amax, size=(0, 0), pos=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "sizeDelta": list(size)}
    return r, pos


def node(name, rt, components=(), children=(), active=True):
    r, pos = rt
    o = {"name": name}
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [pos[0], pos[1], 0]
    o["components"] = [r] + list(components)
    if children:
        o["children"] = list(children)
    return o


def fill():
    return rect((0, 0), (1, 1))


def label(text, size=18, align="MiddleCenter", color=WHITE, name="Label", rt=None):
    return node(name, rt or fill(), [{"type": "Text", "text": text, "fontSize": size, "alignment": align,
                                      "color": color, "raycastTarget": False}])


def button(name, text, rt, calls=(), active=True, size=18, color=DARK):
    onclick = [{"target": t, "call": c} for t, c in calls]
    comps = [{"type": "Image", "color": color}, {"type": "Button"}]
    if onclick:
        comps[1]["onClick"] = onclick
    return node(name, rt, comps, [label(text, size)], active)


def cell(col, row, cols=2, rows=5, gap=6):
    w, h = 1.0 / cols, 1.0 / rows
    return rect((col * w, 1 - (row + 1) * h), ((col + 1) * w, 1 - row * h), (-gap, -gap))


def functions_panel():
    # Between the scheme buttons (centred at 6 % of the width, 130 wide) and the touch command rows
    # (from 36 % of the width, 98 wide), above the steering wheel and joystick (370 units high) and
    # below the vehicle-switch buttons (92 % of the height, 56 high).
    rt = rect((0.06, 0), (0.36, 0.92), (-130, -412), (8, 172))
    cells = [
        ("Guincho", "Guincho"), ("Limpadores", "Limpadores"),
        ("BLuzInterna", "Luz interna"), ("DiaeNoite", "Clima"),
        ("Cameraaa", "Câmera"), ("CamLivre", "Câmera livre"),
        ("AjusteRetrovisor", "Retrovisores"), ("Pause", "Ajustes"),
        ("Oculta", "Ocultar HUD"),
    ]
    kids = [button(n, t, cell(i % 2, i // 2)) for i, (n, t) in enumerate(cells)]
    kids.append(button("Ativa", "Mostrar HUD", cell(0, 4), active=False))
    # Free look: the arrows and the way back take the panel's place while the camera is free.
    arrows = [("Cima", "▲", 0.5, 0.86), ("Baixo", "▼", 0.5, 0.3), ("Esquerda", "◀", 0.2, 0.58),
              ("Direita", "▶", 0.8, 0.58)]
    for n, t, x, y in arrows:
        kids.append(button(n, t, rect((x, y), (x, y), (64, 56)), active=False, size=24))
    kids.append(button("LogoVolta", "Voltar", rect((0.5, 0.58), (0.5, 0.58), (80, 44)), active=False))
    kids.append(button("OcultaSetas", "Ocultar setas", rect((0.5, 0), (0.5, 0), (160, 36), (0, 20)),
                       active=False, size=15))
    kids.append(button("AtivaSetas", "Mostrar setas", rect((0.5, 0), (0.5, 0), (160, 36), (0, 20)),
                       active=False, size=15))
    return node("Funcoes", rt, [], kids)


def top_block():
    x, y, w, h = MAP_RECT
    area = rect((x, y), (x + w, y + h))
    hud = "Topo"
    # The cycle bar above the block: the one live button leads to the next layout; the plain tab beside it
    # names the layout on screen.
    bar_y0, bar_y1 = y + h + 0.006, y + h + 0.05
    bar = lambda a, b: rect((x + w * a, bar_y0), (x + w * b, bar_y1), (-4, 0))
    kids = [
        # Map layout: the minimap (a camera of the scene) with the frame rate and the speed over it.
        node("Rodape", rect((0, 1), (1, 1), (0, 30), (0, -15)),
             [{"type": "Image", "color": [0, 0, 0, 0.45], "raycastTarget": False}],
             [label("FPS: 60", 16, "MiddleLeft", name="FPS", rt=rect((0, 0), (0.5, 1), (-12, 0), (6, 0))),
              label("KM/H:  0", 16, "MiddleRight", name="KM2", rt=rect((0.5, 0), (1, 1), (-12, 0), (-6, 0)))]),
        # Speed layout.
        node("Velocimetro", fill(), [{"type": "Image", "color": PANEL}],
             [label("KM/H", 22, color=ACCENT, name="KMH", rt=rect((0, 0.72), (1, 0.92))),
              label("0", 84, name="Valor", rt=rect((0, 0.3), (1, 0.75))),
              label("Marcha", 16, color=[0.8, 0.8, 0.85, 1], name="LegendaMarcha", rt=rect((0, 0.14), (0.5, 0.28))),
              label("N", 30, color=ACCENT, name="Marcha", rt=rect((0.5, 0.08), (1, 0.3)))], active=False),
        # Status layout.
        node("Status", fill(), [{"type": "Image", "color": PANEL}],
             [label("Combustível", 18, "MiddleLeft", color=ACCENT, name="Gasolina",
                    rt=rect((0, 0.78), (1, 0.94), (-24, 0))),
              node("ImagemGasolina", rect((0.06, 0.6), (0.94, 0.74)),
                   [{"type": "Image", "color": [0.25, 0.25, 0.28, 1]}],
                   [node("Barra", fill(), [{"type": "Image", "color": [0.3, 0.8, 0.35, 1],
                                           "imageType": "Filled", "fillMethod": "Horizontal"}])]),
              label("0 L", 20, "MiddleRight", name="Litros", rt=rect((0, 0.44), (1, 0.58), (-24, 0))),
              label("Saldo", 18, "MiddleLeft", color=ACCENT, name="LegendaSaldo", rt=rect((0, 0.26), (1, 0.4), (-24, 0))),
              label("R$ 0", 28, "MiddleRight", name="Dinheiro", rt=rect((0, 0.06), (1, 0.26), (-24, 0)))],
             active=False),
    ]
    top = node("Topo", area, [{
        "type": "A_MenuController",
        "TextoKMH": hud + "/Velocimetro/KMH", "ValorKMH": hud + "/Velocimetro",
        "Gasolina": hud + "/Status", "Dinheiro": hud + "/Status/Dinheiro",
        "FPS": hud + "/Rodape", "TextoKM2": hud + "/Rodape/KM2",
        "Pause": "Funcoes/Pause",
        "DesativaGPSAtivaKM": "Ciclo/ParaVelocidade", "DesativaKMAtivaFPS": "Ciclo/ParaStatus",
        "DesativaFpsAtivaGps": "Ciclo/ParaMapa", "AtivaKMDesativaGPS": "Ciclo/NaVelocidade",
        "AtivaFPSDesativaKM": "Ciclo/NoStatus"}], kids)
    tab = [0.12, 0.12, 0.14, 0.6]
    cycle = node("Ciclo", fill(), [], [
        button("ParaVelocidade", "Velocímetro ▸", bar(0.5, 1), size=16),
        button("NaVelocidade", "Velocímetro", bar(0, 0.5), active=False, size=16, color=tab),
        button("ParaStatus", "Status ▸", bar(0.5, 1), active=False, size=16),
        button("NoStatus", "Status", bar(0, 0.5), active=False, size=16, color=tab),
        button("ParaMapa", "Mapa ▸", bar(0.5, 1), active=False, size=16),
    ])
    return top, cycle


def screen(name, title, body, buttons, size=(620, 260)):
    kids = [label(title, 28, color=ACCENT, name="Titulo", rt=rect((0, 0.72), (1, 0.95)))]
    if body:
        kids.append(label(body, 20, name="Texto", rt=rect((0, 0.4), (1, 0.72), (-40, 0))))
    kids += buttons
    return node(name, rect((0.5, 0.55), (0.5, 0.55), size), [{"type": "Image", "color": PANEL}], kids, active=False)


def screens():
    funcoes = "/Truck"
    weather = [("MSol", "Sol"), ("MNoite", "Noite"), ("MChuva", "Chuva"), ("MNoiteChuva", "Noite com chuva")]
    tempo_buttons = [button(n, t, rect((0.03 + i * 0.24, 0.3), (0.03 + (i + 1) * 0.24, 0.58), (-10, 0)), size=18)
                     for i, (n, t) in enumerate(weather)]
    tempo_buttons.append(button("Fecha", "Fechar", rect((0.5, 0.08), (0.5, 0.08), (160, 44), (0, 22))))
    # The number of the sky the last preset picked (each preset draws one of its own skies).
    tempo_buttons.append(label("Céu", 15, "MiddleRight", color=[0.8, 0.8, 0.85, 1], name="LegendaCeu",
                               rt=rect((0.72, 0.08), (0.86, 0.22))))
    tempo_buttons.append(label("", 15, "MiddleLeft", color=ACCENT, name="NumeroCeu", rt=rect((0.87, 0.08), (0.97, 0.22))))
    tempo = screen("Tempo", "Clima", "", tempo_buttons, (840, 240))
    guincho = screen("TelaGuincho", "Chamar o guincho?",
                     "O caminhão será levado à garagem. Custo: R$ 1.500",
                     [button("Guinchar", "Guinchar", rect((0.3, 0.08), (0.3, 0.08), (180, 48), (0, 24))),
                      button("DesativaGuinho", "Cancelar", rect((0.7, 0.08), (0.7, 0.08), (180, 48), (0, 24)))])
    carregando = node("Carregando", fill(), [{"type": "Image", "color": [0.03, 0.03, 0.04, 0.96]}],
                      [label("Guinchando o caminhão até a garagem…", 30, rt=rect((0, 0.45), (1, 0.6))),
                       label("Aguarde", 20, color=ACCENT, name="Aguarde", rt=rect((0, 0.36), (1, 0.45)))],
                      active=False)
    retrovisor = screen("TelaRetrovisor", "Retrovisores",
                        "Ajuste os retrovisores com o caminhão parado.",
                        [button("FechaRetrovisor", "Fechar", rect((0.5, 0.08), (0.5, 0.08), (160, 44), (0, 22)))])
    aviso = node("AvisoCombustivel", rect((0.5, 0.78), (0.5, 0.78), (420, 44)),
                 [{"type": "Image", "color": [0.7, 0.12, 0.05, 0.9]}],
                 [label("Combustível baixo! Abasteça no próximo posto.", 18)], active=False)
    return [tempo, guincho, retrovisor, aviso, carregando]


def funcoes_fields():
    """The truck's Vehicle_Funcoes fields that point into the template (scene `set` entries)."""
    h = "/HUD/"
    f = {
        "TextoVelocidade": h + "Topo/Velocimetro/Valor", "TextoVelocidade2": h + "Topo/Rodape/KM2",
        "TextoMarchas": h + "Topo/Velocimetro/Marcha",
        "TextoFuel": h + "Topo/Status/Litros", "Barra_Combustível": h + "Topo/Status/ImagemGasolina/Barra",
        "ExibirAvisoFuel": h + "AvisoCombustivel",
        "CanvasTempo": h + "Tempo", "TelaGuincho": h + "TelaGuincho", "TelaGuinchoCarregamento": h + "Carregando",
        "TelaRetrovisor": h + "TelaRetrovisor",
    }
    for n in ["Guincho", "Limpadores", "BLuzInterna", "DiaeNoite", "Cameraaa", "CamLivre", "AjusteRetrovisor",
              "Pause", "Oculta", "Ativa", "Cima", "Baixo", "Esquerda", "Direita", "LogoVolta", "OcultaSetas",
              "AtivaSetas"]:
        f[n] = h + "Funcoes/" + n
    for n in ["MSol", "MNoite", "MChuva", "MNoiteChuva", "Fecha"]:
        f[n] = h + "Tempo/" + n
    f["Guinchar"] = h + "TelaGuincho/Guinchar"
    f["DesativaGuinho"] = h + "TelaGuincho/DesativaGuinho"
    f["FechaRetrovisor"] = h + "TelaRetrovisor/FechaRetrovisor"
    return f


def template():
    top, cycle = top_block()
    return {"name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 2}],
            "children": [functions_panel(), top, cycle] + screens()}


# ---- the scenes that carry the HUD

MC = "/MainControl/Canvas/Default/"
CONTROLS = {"StartEngine": "Commands/StartEngine", "Farol": "Commands/MainLights", "Buzina": "Commands/Horn",
            "LuzEsq": "Commands/LeftIndicator", "LuzDir": "Commands/RightIndicator",
            "Blinkers": "Commands/WarningLights", "SairCaminhao": "EnterExit", "GearsButton": "Commands/Gearbox",
            "GearsUp": "Commands/GearUp", "GearsDown": "Commands/GearDown", "Acelerador": "RodoButtonUp",
            "Brake": "RodoButtonDown", "SetaEsq": "RodoButtonLeft", "SetaDir": "RodoButtonRight"}


def funcoes(extra):
    """The truck's `Vehicle_Funcoes`: the HUD's widgets, the touch controls as its control and pedal sets."""
    f = {"type": "Vehicle_Funcoes"}
    f.update(funcoes_fields())
    for k, v in CONTROLS.items():
        f[k] = MC + v
    f["CorDoBotaoAtivo"] = [0.1, 0.1, 0.12, 0.55]
    f["CorDoBotaoPorra"] = [0.1, 0.1, 0.12, 0.15]
    f["Caminhão"] = "/Truck"
    f["MotoristaTruck"] = "/Player"
    f["TempoCarregamento"] = 3.0
    f["CameraLivre"] = "/CameraLivre"
    f.update(extra)
    return f


def patch(path, extra, hud_set):
    """Instances the template in a scene as `HUD` and puts `Vehicle_Funcoes` on its `Truck`."""
    with open(path, encoding="utf-8") as fh:
        d = json.load(fh)
    patch_scene(d, extra, hud_set)
    with open(path, "w", encoding="utf-8") as fh:
        json.dump(d, fh, ensure_ascii=False, indent=1)
        fh.write("\n")


def patch_scene(d, extra, hud_set, vehicle="Truck"):
    """The same on a scene's data, whose driven vehicle is the top-level object `vehicle`."""
    objs = d["objects"]
    objs[:] = [o for o in objs if o["name"] != "HUD"]
    for o in objs:
        if o["name"] == vehicle:
            comps = [c for c in o.get("components", []) if c["type"] != "Vehicle_Funcoes"]
            comps.append(funcoes(extra))
            o["components"] = comps
    entry = {"name": "HUD", "template": "hud"}
    hud_set = dict(hud_set or {})
    if any(o["name"] == "Pausa" for o in objs):
        # The settings button pauses the game under the settings panel.
        hud_set["Funcoes/Pause:Button.onClick"] = [{"target": "/Pausa", "call": "PauseScreen.ShowSettings"}]
    if hud_set:
        entry["set"] = hud_set
    objs.append(entry)
    # The free-look camera: above the vehicle's cameras (depth 1), below the minimap (5).
    objs[:] = [o for o in objs if o["name"] != "CameraLivre"]
    arrows = {"up": "Cima", "down": "Baixo", "left": "Esquerda", "right": "Direita"}
    look = {"type": "FreeLookCamera", "target": "/" + vehicle}
    look.update({k: "/HUD/Funcoes/" + v for k, v in arrows.items()})
    objs.append({"name": "CameraLivre", "active": False,
                 "components": [{"type": "Camera", "depth": 3, "farClipPlane": 2500, "clearFlags": "Skybox",
                                 "cullingMask": -769}, look, dict(NIGHT_LOOK)]})


# The night look of a camera (bloom on the lamps, cooler colours), switched on by the night presets.
NIGHT_LOOK = {"type": "PostProcessEffect", "enabled": False,
              "settings": {"bloom": True, "bloomThreshold": 0.7, "bloomIntensity": 0.9, "saturation": 0.85,
                           "colorFilter": [0.88, 0.93, 1.08, 1]}}

# The weather menu's presets on the career map: its sky lights (/Sun by day, /Tempo's moon and overcast
# light), rain, ambience, night lights, wet roads (asphalt, then dirt), the clear and the muddy water, the
# night look of the truck's two driving cameras, the free-look and the on-foot camera, and the truck's
# weather parts (/Truck/Clima).
CAMS = "/Truck/Presentation/Cameras/"
MAPA_WEATHER = {
    "Chuva": "/Tempo/Chuva", "VidroMolhado": "/Truck/Clima/VidroMolhado", "LuzesNoite": "/Mapa/LuzesNoite",
    "LuzExterna": "/Truck/Clima/LuzExterna", "SomDia": "/Tempo/SomDia", "SomNoite": "/Tempo/SomNoite",
    "LDia": "/Sun", "LNoite": "/Tempo/Lua", "LChuva": "/Tempo/LuzChuva", "Camera1": CAMS + "ChaseCamera",
    "Camera2": CAMS + "CabCamera", "CameLivre": "/CameraLivre", "CameraPersona": "/Player/Camera",
    "Agua": "/Mapa/Materiais/Agua", "AguaAmarelada": "/Mapa/Materiais/AguaAmarelada",
    "DiaFog": [0.72, 0.78, 0.85, 1], "ChuvaFog": [0.6, 0.62, 0.65, 1],
    "NoiteFog": [0.07, 0.09, 0.17, 1], "PistaMolhada": "/Mapa/EstradasMolhadas", "PistaSeca": "/Mapa/Estradas",
    "PistaMolhada2": "/Mapa/EstradasDeTerraMolhadas", "PistaSeca2": "/Mapa/EstradasDeTerra",
    "ParticulaAgua": "/Truck/Clima/ParticulaAgua"}

# Each preset puts one of its own skies up (the map generator paints the pictures): fair-weather clouds,
# few or many, or the plain sky with the sun's disc by day; the overcast in the rain; at night the dark sky
# with its stars, hidden by the clouds when it rains.
TEX = "generated/world/tex/"
SKIES = {
    "MSol": ("CeuSol", [{"name": "Poucas nuvens", "shader": "Skybox/Panoramic", "mainTexture": TEX + "ceu_sol_1.png"},
                        {"name": "Nuvens", "shader": "Skybox/Panoramic", "mainTexture": TEX + "ceu_sol_2.png"},
                        {"name": "Limpo", "shader": "Skybox/Procedural"}]),
    "MChuva": ("CeuChuva", [{"name": "Nublado", "shader": "Skybox/Panoramic", "mainTexture": TEX + "ceu_chuva.png"}]),
    "MNoite": ("CeuNoite", [{"name": "Estrelado", "shader": "Skybox/Procedural"}]),
    "MNoiteChuva": ("CeuNoiteChuva", [{"name": "Noite fechada", "shader": "Skybox/Panoramic",
                                        "mainTexture": TEX + "ceu_noite_chuva.png"}]),
}


def mapa_weather_extras(d):
    """/Tempo's skies and the light shafts' follower; the weather buttons also change the sky."""
    objs = {o["name"]: o for o in d["objects"]}
    tempo = objs["Tempo"]
    # The rain's streaks take the light of the sky in force: bright on a grey afternoon, dim at night.
    for c in tempo["components"]:
        if c["type"] == "WeatherSky":
            c["litParticles"] = ["/Tempo/Chuva/Gotas"]
    tempo["children"] = [c for c in tempo.get("children", []) if c["name"] not in ("Ceus", "SeguidorLuzes")]
    tempo["children"].append({"name": "Ceus", "children": [
        {"name": n, "components": [{"type": "ChangeSkybox", "skybox": skies, "skyboxNumber": "/HUD/Tempo/NumeroCeu"}]}
        for n, skies in SKIES.values()]})
    # The light shafts fade against the vehicle the player drives when no main camera is on.
    tempo["children"].append({"name": "SeguidorLuzes", "components": [
        {"type": "LightTargetFollower", "controls": "/MainControl", "managers": ["/Mapa/LuzesNoite"]}]})
    hud_set = objs["HUD"].setdefault("set", {})
    for button, (n, _) in SKIES.items():
        hud_set[f"Tempo/{button}:Button.onClick"] = [{"target": "/Tempo/Ceus/" + n, "call": "ChangeSkybox.ChangeSB"}]


def mapa_touch_layout(d):
    """Moves the career map's own touch widgets clear of the HUD (positions in 1280×720 canvas units).

    Left column, top down: both vehicle-switch buttons side by side, the scheme chooser stacked beside
    the functions panel and above the steering wheel and joystick. Right: the orbit cameras' zoom buttons
    between the command rows and the minimap's cycle bar, their look stick left of the minimap, the
    joystick scheme's look stick (and the walker's, on foot) below it.
    """
    def rt(o):
        return next(c for c in o["components"] if c["type"] == "RectTransform")

    def child(o, *names):
        for n in names:
            o = next(c for c in o["children"] if c["name"] == n)
        return o

    objs = {o["name"]: o for o in d["objects"]}
    switch = child(objs["VehicleSwitch"], "Canvas", "Default")
    for name, x in (("previousVehicle", 102), ("nextVehicle", 290)):
        b = child(switch, name)
        r = rt(b)
        r["anchorMin"], r["anchorMax"] = [0, 1], [0, 1]
        b["position"] = [x, -58, 0]
    chooser = child(objs["SchemeChooser"], "Canvas")
    for i, name in enumerate(("Setas", "Joystick", "Volante", "Inclinacao")):
        r = rt(child(chooser, name))
        y = round((604 - 52 * i) / 720, 4)
        r["anchorMin"], r["anchorMax"] = [0.06, y], [0.06, y]
    ui = "Canvas/Default/"
    s = objs["MainControl"].setdefault("set", {})
    for name, x in (("scrollUp", -62), ("scrollDown", -144)):
        s[ui + name + ":RectTransform.sizeDelta"] = [72, 72]
        s[ui + name + ":RectTransform.anchoredPosition"] = [x, -156]
    s[ui + "RodoJoystickCamera:RectTransform.anchoredPosition"] = [-400, -15]
    s[ui + "JoystickR:RectTransform.sizeDelta"] = [220, 220]
    s[ui + "JoystickR:RectTransform.anchoredPosition"] = [-130, 120]
    s[ui + "JoystickR/Knob:RectTransform.sizeDelta"] = [92, 92]
    # On foot, the walker's look stick takes the same place below the minimap.
    ps = objs["Player"].setdefault("set", {})
    ps["Camera/Canvas/JoystickRFPS:RectTransform.sizeDelta"] = [220, 220]
    ps["Camera/Canvas/JoystickRFPS:RectTransform.anchoredPosition"] = [-130, 120]
    ps["Camera/Canvas/JoystickRFPS/Knob:RectTransform.sizeDelta"] = [92, 92]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "templates", "hud.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(template(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    if len(sys.argv) > 1:
        return
    lug = "/Mapa/Lugares/"
    mapa = {"Garagem": [-150, 32.3, 806], "ObjLimpadores": "/Truck/Clima/Limpadores",
            "Balsa": lug + "AtracadouroCidade/BalsaCidade", "BalsaIlha": lug + "AtracadouroIlha/BalsaIlha"}
    mapa.update(MAPA_WEATHER)
    patch(os.path.join(root, "content", "scenes", "Mapa.json"), mapa,
          {"Topo:A_MenuController.MiniMapa": "/IconeJogador/CamGPS"})
    # The test track's scheme and vehicle buttons stand in rows across the upper left: the functions panel
    # goes above them, left of the touch command rows.
    patch(os.path.join(root, "content", "scenes", "TestTrack.json"), {"Garagem": [0, 1, 0]},
          {"Funcoes:RectTransform.anchorMin": [0, 1], "Funcoes:RectTransform.anchorMax": [0.36, 1],
           "Funcoes:RectTransform.sizeDelta": [-69, 175], "Funcoes:RectTransform.anchoredPosition": [-22.5, -92.5]})

    # The minimap camera draws where the HUD's top block is.
    with open(os.path.join(root, "content", "scenes", "Mapa.json"), encoding="utf-8") as fh:
        d = json.load(fh)
    for o in d["objects"]:
        if o["name"] == "IconeJogador":
            for c in o["children"]:
                if c["name"] == "CamGPS":
                    for comp in c["components"]:
                        if comp["type"] == "Camera":
                            comp["rect"] = MAP_RECT
    mapa_touch_layout(d)
    mapa_weather_extras(d)
    with open(os.path.join(root, "content", "scenes", "Mapa.json"), "w", encoding="utf-8") as fh:
        json.dump(d, fh, ensure_ascii=False, indent=1)
        fh.write("\n")


if __name__ == "__main__":
    main()
