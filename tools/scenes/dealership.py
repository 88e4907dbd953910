#!/usr/bin/env python3
"""Writes the dealership (content/templates/concessionaria.json) from the fleet's catalogue.

The menu scene holds one copy of it, the object `SelectionCar`: the showroom with the turntable and the
eleven display models, its camera and lights, and the screen (sheets, prices, buy and start buttons,
confirmation and not-enough-money panels, free offers with their connection watchers). Edit this file
or content/fleet/catalogue.json and run it again; the output is the same bytes on every run.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from garage_scene import PAINT  # noqa: E402  the paint colours the workshop offers

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ME = "SelectionCar"  # the object's name in the menu scene; widget bindings address it from the scene root
TELA = ME + "/Tela"

# Which driving scene each vehicle opens (by the catalogue's template).
SCENE = {"fleet_van": "Kombi", "fleet_1313": "Caminhao1313", "fleet_leve": "Caminhao", "fleet_toco": "Caminhao",
         "fleet_truck": "Caminhao", "fleet_bitruck": "Caminhao"}
TRACTOR_SCENE = "Carreta"
SLOTS = 15
SHOWN = 11
FREE_FIRST, FREE_COUNT = 2, 7

WHITE = [1, 1, 1, 1]
PANEL = [0.08, 0.10, 0.14, 0.88]
GREEN = [0.16, 0.55, 0.27, 1]
BLUE = [0.16, 0.36, 0.62, 1]
ORANGE = [0.85, 0.50, 0.12, 1]
GREY = [0.30, 0.32, 0.36, 1]
RED = [0.62, 0.16, 0.14, 1]
YELLOW = [0.98, 0.84, 0.32, 1]


def rect(size, pos=None, anchors=None):
    r = {"type": "RectTransform", "sizeDelta": size}
    if anchors:
        r["anchorMin"], r["anchorMax"] = anchors
    return r


def text(name, s, pos, size, font=18, align="MiddleCenter", color=None, active=True):
    t = {"type": "Text", "text": s, "fontSize": font, "alignment": align}
    if color:
        t["color"] = color
    o = {"name": name, "position": [pos[0], pos[1], 0], "components": [rect(size), t]}
    if not active:
        o["active"] = False
    return o


def label_fill(s, font):
    return {"name": "Rotulo", "components": [rect([0, 0], anchors=([0, 0], [1, 1])),
                                             {"type": "Text", "text": s, "fontSize": font, "alignment": "MiddleCenter"}]}


def button(name, caption, pos, size, color, clicks, font=20, active=True, extra=None):
    o = {"name": name, "position": [pos[0], pos[1], 0],
         "components": [rect(size), {"type": "Image", "color": color}, {"type": "Button", "onClick": clicks}],
         "children": [label_fill(caption, font)]}
    if extra:
        o["components"].append(extra)
    if not active:
        o["active"] = False
    return o


def set_active(path, on):
    return {"target": path, "call": "GameObject.SetActive", "args": [on]}


def call(path, op, args=None):
    return {"target": path, "call": op, "args": args or []}


def panel(name, pos, size, children, color=PANEL, active=True):
    o = {"name": name, "position": [pos[0], pos[1], 0],
         "components": [rect(size), {"type": "Image", "color": color}], "children": children}
    if not active:
        o["active"] = False
    return o


def modal(name, box_size, children):
    """A full-screen backdrop that takes the clicks, with a box in the middle."""
    return {"name": name, "active": False,
            "components": [rect([0, 0], anchors=([0, 0], [1, 1])), {"type": "Image", "color": [0, 0, 0, 0.55]}],
            "children": [panel("Caixa", (0, 0), box_size, children, color=[0.10, 0.12, 0.17, 0.97])]}


def sheet(i, v):
    rows = [text("Nome", v["name"], (0, 178), [380, 40], font=26, color=YELLOW)]
    rows.append(text("Categoria", category(v), (0, 146), [380, 24], font=16, color=[0.8, 0.84, 0.9, 1]))
    y = 104
    for k, (label, value) in enumerate(v["sheet"]):
        rows.append(text("Rotulo%d" % k, label, (-90, y), [200, 30], font=17, align="MiddleLeft",
                         color=[0.78, 0.82, 0.88, 1]))
        rows.append(text("Valor%d" % k, value, (80, y), [220, 30], font=17, align="MiddleRight"))
        y -= 36
    return panel("Ficha%d" % i, (410, 70), [420, 420], rows, active=(i == 0))


def category(v):
    if v["template"] == "fleet_van":
        return "Furgão"
    if v["tractor"]:
        return "Cavalo mecânico (puxa carretas)"
    return "Caminhão rígido"


def short(name):
    return name.replace("Rodamax ", "").replace("Bravo ", "")


def main():
    with open(os.path.join(ROOT, "content", "fleet", "catalogue.json"), encoding="utf-8") as f:
        fleet = json.load(f)["vehicles"]
    assert len(fleet) == SHOWN, "the dealership shows eleven vehicles"
    prices = [float(v["price"]) for v in fleet] + [0.0] * (SLOTS - len(fleet))

    # Each model wears the colour the player chose for that vehicle in the workshop.
    models = [{"name": "Veiculo%d" % i, "template": v["display"], "active": i == 0, "position": [0, 0.16, 0],
               "children": [{"name": "Cor", "components": [{"type": "ColorLoader", "Colors": [c for _, c in PAINT],
                                                            "mat": "Palco/Veiculos/Veiculo%d/Body/Pintura" % i,
                                                            "CarID": str(i)}]}]}
              for i, v in enumerate(fleet)]
    showroom = [
        {"name": "Camera", "position": [0, 3.0, -11.5], "rotation": [9, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 55, "farClipPlane": 200, "clearFlags": "SolidColor",
                         "backgroundColor": [0.16, 0.19, 0.24, 1]}]},
        {"name": "Sol", "rotation": [42, -35, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 1.05, "color": "#FFF4E4",
                         "shadows": "Soft"}]},
        {"name": "Preenchimento", "rotation": [20, 150, 0],
         "components": [{"type": "Light", "lightType": "Directional", "intensity": 0.45, "color": "#C8D8FF"}]},
        {"name": "Piso", "position": [0, -0.05, 8], "scale": [60, 0.1, 40],
         "components": [{"type": "MeshFilter", "primitive": "Cube"},
                        {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": "#5A5F66",
                                                                 "glossiness": 0.35}]}]},
        {"name": "Parede", "position": [0, 6, 16], "scale": [60, 12, 0.2],
         "components": [{"type": "MeshFilter", "primitive": "Cube"},
                        {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": "#2B3440",
                                                                 "glossiness": 0.1}]}]},
        {"name": "Palco", "position": [-1.5, 0, 0.5],
         "components": [{"type": "Giratorio", "grausPorSegundo": 18}],
         "children": [
             {"name": "Disco", "position": [0, 0.075, 0], "scale": [9, 0.075, 9],
              "components": [{"type": "MeshFilter", "primitive": "Cylinder"},
                             {"type": "MeshRenderer", "materials": [{"shader": "Standard", "color": "#B9BEC6",
                                                                      "glossiness": 0.75, "metallic": 0.5}]}]},
             {"name": "Veiculos", "children": models}]},
    ]

    sheets = [sheet(i, v) for i, v in enumerate(fleet)]
    buy = [button("Comprar%d" % i, "Comprar", (410, -245), [240, 56], GREEN,
                  [set_active(TELA + "/DesejaComprar%d" % i, True)], font=24, active=(i == 0))
           for i in range(SHOWN)]
    start = []
    for i, v in enumerate(fleet):
        scene = TRACTOR_SCENE if v["tractor"] else SCENE[v["template"]]
        start.append(button("Comecar%d" % i, "Dirigir: " + short(v["name"]), (-505, 212 - 38 * i), [240, 34], BLUE,
                            [call(TELA + "/Garagem/Comecar%d" % i, "IniciarVeiculo.Iniciar")], font=15,
                            active=False, extra={"type": "IniciarVeiculo", "TruckID": i, "Cena": scene}))
    garage = {"name": "Garagem", "components": [rect([0, 0], anchors=([0, 0], [1, 1]))],
              "children": [text("Titulo", "Minha garagem", (-505, 250), [240, 30], font=20, color=YELLOW)] + start}

    free_groups, watchers = [], []
    for j in range(FREE_COUNT):
        i = FREE_FIRST + j
        grp = {"name": "OfertaGratis%d" % j, "components": [rect([0, 0], anchors=([0, 0], [1, 1]))],
               "children": [button("BotaoGratis%d" % j, "Ganhar grátis (vídeo)", (410, -312), [240, 40], ORANGE,
                                   [set_active(TELA + "/OfertaIndisponivel", True)], font=17, active=(i == 0))]}
        free_groups.append(grp)
        watchers.append({"name": "Conexao%d" % j, "components": [
            {"type": "CheckConnection", "enabled": False, "Botoes": "Tela/Ofertas/OfertaGratis%d" % j}]})
    offers = {"name": "Ofertas", "components": [rect([0, 0], anchors=([0, 0], [1, 1]))], "children": free_groups}

    confirm = []
    for i, v in enumerate(fleet):
        me = TELA + "/DesejaComprar%d" % i
        confirm.append(modal("DesejaComprar%d" % i, [600, 230], [
            text("Pergunta", "Deseja comprar o %s por %s?" % (v["name"], v["priceText"]), (0, 45), [560, 70],
                 font=22),
            button("Sim", "Sim", (-120, -55), [200, 54], GREEN,
                   [call(ME, "SelectionCar.ComprarVeiculo%d" % (i + 1)), set_active(me, False)], font=22),
            button("Nao", "Não", (120, -55), [200, 54], GREY, [set_active(me, False)], font=22)]))
    short_money = []
    for n in range(1, SLOTS + 1):
        me = TELA + "/DinheiroInsuficiente%d" % n
        price = fleet[n - 1]["priceText"] if n <= len(fleet) else "R$ 0"
        short_money.append(modal("DinheiroInsuficiente%d" % n, [600, 230], [
            text("Titulo", "Dinheiro insuficiente", (0, 70), [560, 40], font=28, color=[1, 0.55, 0.45, 1]),
            text("Texto", "Este veículo custa %s. Faça mais fretes para juntar o valor." % price, (0, 15),
                 [560, 60], font=19),
            button("Ok", "OK", (0, -65), [200, 54], GREY, [set_active(me, False)], font=22)]))
    unavailable = modal("OfertaIndisponivel", [600, 210], [
        text("Texto", "Nenhum vídeo de oferta disponível agora. Tente mais tarde.", (0, 35), [560, 70], font=20),
        button("Ok", "OK", (0, -55), [200, 54], GREY, [set_active(TELA + "/OfertaIndisponivel", False)], font=22)])

    screen_children = [
        text("Titulo", "Concessionária", (-20, 318), [600, 50], font=36, color=YELLOW),
        {"name": "Saldo", "position": [470, 318, 0],
         "components": [rect([300, 40]), {"type": "Text", "text": "Saldo: R$ 0", "fontSize": 22,
                                           "alignment": "MiddleRight"}, {"type": "SaldoTexto"}]},
        button("Voltar", "Voltar", (-540, -315), [180, 48], GREY,
               [call(ME, "VoltarMenu.Voltar")], font=22),
        button("Anterior", "<", (-340, -20), [64, 64], [0.12, 0.14, 0.18, 0.85], [call(ME, "SelectionCar.Anterior")],
               font=36, active=False),
        button("Proximo", ">", (160, -20), [64, 64], [0.12, 0.14, 0.18, 0.85], [call(ME, "SelectionCar.Proximo")],
               font=36),
        {"name": "Fichas", "components": [rect([0, 0], anchors=([0, 0], [1, 1]))], "children": sheets},
        text("Preco", "Preço: R$", (350, -190), [160, 36], font=24, align="MiddleRight"),
        text("ValorVeiculos", "0", (510, -190), [140, 36], font=26, align="MiddleLeft", color=YELLOW),
        {"name": "Comprar", "components": [rect([0, 0], anchors=([0, 0], [1, 1]))], "children": buy},
        offers,
        garage,
    ] + confirm + short_money + [unavailable]
    screen = {"name": "Tela", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 5}],
              "children": screen_children}

    sc = {"type": "SelectionCar",
          "BotaoProximo": "Tela/Proximo", "BotaoAnterior": "Tela/Anterior",
          "Veiculos": ["Palco/Veiculos/Veiculo%d" % i for i in range(len(fleet))],
          "FichaTecnica": ["Tela/Fichas/Ficha%d" % i for i in range(SHOWN)],
          "Conexao": ["Conexoes/Conexao%d" % j for j in range(FREE_COUNT)],
          "BotoesComprar": ["Tela/Comprar/Comprar%d" % i for i in range(SHOWN)],
          "DinheiroInsuficiente": ["Tela/DinheiroInsuficiente%d" % n for n in range(1, SLOTS + 1)],
          "DesejaComrpar": ["Tela/DesejaComprar%d" % i for i in range(SHOWN)],
          "BotaoGratis": ["Tela/Ofertas/OfertaGratis%d/BotaoGratis%d" % (j, j) for j in range(FREE_COUNT)],
          "ValorCarros": prices,
          "BotaoComeçar": ["Tela/Garagem/Comecar%d" % i for i in range(SHOWN)],
          "QuantidadeVeiculos": float(len(fleet) - 1),
          "ValorVeiculos": "Tela/ValorVeiculos"}
    root = {"name": ME, "components": [sc, {"type": "VoltarMenu", "menu": "/Canvas"}],
            "children": showroom + [{"name": "Conexoes", "children": watchers}, screen]}
    out = os.path.join(ROOT, "content", "templates", "concessionaria.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(root, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
