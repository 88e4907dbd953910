/*
 * Runs the workshop as a set of on/off switches over scene objects. onStart() ties each button to
 * a method, entrar() swaps the driving view for the workshop and DesativaCanvas() swaps it back,
 * then leaves a timed coroutine to re-arm the door. Between the two, abrir() and fechar() move
 * between the menu and its sections. The suspension sliders are read every frame, inside or
 * outside.
 */
#include "game/garage/Oficina.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/economy/OffCanvas.h"

namespace game {

namespace {

// A null or destroyed object is skipped, so callers need no checks of their own.
void show(engine::GameObject* o, bool visible) {
    if (o && !o->isDestroyed()) o->SetActive(visible);
}

// Switches the component's whole object, not the component alone; buttons disappear this way.
void show(engine::Component* c, bool visible) {
    if (c) show(c->gameObject(), visible);
}

}  // namespace

void Oficina::onStart() {
    struct Wire {
        engine::Button* button;
        void (Oficina::*op)();
    };
    const Wire wires[] = {
        {Sim, &Oficina::AbreOficina},
        {SimOficinaPosto, &Oficina::AbreOficina2},
        {Não, &Oficina::DesativaCanvas},
        {VoltarMenu, &Oficina::DesativaCanvas},
        {EscolheuSuspensao, &Oficina::AbreSuspensão},
        {EscolheuAcessorios, &Oficina::AbreAcessorios},
        {EscolheuLuzes, &Oficina::AbreLuzes},
        {EscolheuPintura, &Oficina::AbrePintura},
        {VoltarSuspensão, &Oficina::FecharSuspensao},
        {VoltarAcessorios, &Oficina::FecharAcessorio},
        {VoltarLuzes, &Oficina::FecharLuzes},
        {VoltarPintura, &Oficina::FecharPintura},
        {Amareloo, &Oficina::CAmarelo},
        {Vermelhoo, &Oficina::Cvermelho},
        {Azull, &Oficina::CAzul},
        {Verdee, &Oficina::Cverde},
        {Roxoo, &Oficina::CRoxo},
        {Brancoo, &Oficina::CBranco},
        {Fa_Amarelo, &Oficina::FarolAmarelo},
        {Fa_Vermelho, &Oficina::FarolVermelho},
        {Fa_Azul, &Oficina::FarolAzul},
        {Fa_Verde, &Oficina::FarolVerde},
        {Fa_Roxo, &Oficina::FarolRoxo},
        {Fa_Branco, &Oficina::FarolBranco},
        {LameiroComprado, &Oficina::AtivarLameiro},
        {CarenagemComprada, &Oficina::AtivarCarenage},
        {FoguinhoComprado, &Oficina::AtivarFoguinho},
        {BuzinaComprada, &Oficina::AtivarBuzina},
        {PXComprado, &Oficina::AtivarPX},
        {DefletorComprado, &Oficina::AtivarDefletor},
        {Defletor1Comprado, &Oficina::AtivarDefletor1},
        {LameiroDesativado, &Oficina::DesativarLameir},
        {CarenagemDesativada, &Oficina::DesativarCarenage},
        {FoguinhoDesativado, &Oficina::DesativarFoguin},
        {BuzinaDesativado, &Oficina::DesativarBuzin},
        {PXCDesativado, &Oficina::DesativarPX},
        {DefletorDesativado, &Oficina::DesativarDefletor},
        {Defletor1Desativado, &Oficina::DesativarDefletor1},
    };
    // The method pointer is copied into the listener because the table is gone by the time a
    // button is clicked. Buttons missing from the scene are passed over.
    for (const Wire& w : wires)
        if (w.button) w.button->onClick.AddListener([this, op = w.op] { (this->*op)(); });
    // One filled list is enough to keep the scene's own choice for both.
    if (RodasFrente.empty() && RodasTras.empty()) findWheels();
    if (!Caminhão)
        runtime().log().warning("Oficina on \"" + gameObject()->path() + "\" has no truck (Caminhão).");
}

// Positions are compared in the truck's own space, so its heading in the world does not matter.
// With wheels at z 3.1, 3.0, -1.2 and -2.5 the front is 3.1: the first two lie within 0.3 of it
// and go to RodasFrente, the others to RodasTras. A second steering axle at 1.7 would count as
// rear.
void Oficina::findWheels() {
    if (!Caminhão) return;
    std::vector<engine::WheelCollider*> wheels =
        Caminhão->GetComponentsInChildren<engine::WheelCollider>(true);
    if (wheels.empty()) return;
    float front = -1e30f;
    for (engine::WheelCollider* w : wheels)
        front = std::max(front, Caminhão->transform().InverseTransformPoint(w->transform().position()).z);
    for (engine::WheelCollider* w : wheels) {
        float z = Caminhão->transform().InverseTransformPoint(w->transform().position()).z;
        (std::fabs(z - front) < 0.3f ? RodasFrente : RodasTras).push_back(w);
    }
}

// Each slider overwrites the travel of its wheels, so a value set elsewhere lasts only until the
// next frame. Without a slider its wheels keep their own travel.
void Oficina::onFrame() {
    // The travel follows the sliders every frame, also while they are dragged outside the panel.
    if (EixoFrente)
        for (engine::WheelCollider* w : RodasFrente)
            if (w) w->suspensionDistance = EixoFrente->value();
    if (EixoTras)
        for (engine::WheelCollider* w : RodasTras)
            if (w) w->suspensionDistance = EixoTras->value();
}

// yaw is the truck's heading on the stand in degrees; the position is the same for both entrances.
void Oficina::entrar(float yaw) {
    show(VidrosChuva, false);
    show(Chuva, false);
    show(CanvasDesejaEntrar, false);
    show(IconeOficina, false);
    show(CanvasInicial, true);
    show(OficinaEntra, true);
    for (engine::GameObject* g : {Lights, Vehicle, Default, Gears}) show(g, false);
    show(CuboDesativa, false);
    if (Caminhão) {
        engine::Transform& t = Caminhão->transform();
        t.setPosition(PosicaoRotação);
        t.setRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        // On the stand the truck stands still, whatever speed it came in with.
        if (auto* body = Caminhão->GetComponent<engine::Rigidbody>()) {
            body->setVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
        }
    }
    show(MapaNeb, false);
    show(OficinaInterna, true);
    show(CameraOficina, true);
    show(CamerasCaminhão, false);
    show(ObjetoOficina, true);
}

// Runs both for a refusal at the prompt and for leaving the menu, so it must work whether or not
// entrar() came first.
void Oficina::DesativaCanvas() {
    // The re-arm sequence's first step, at once: the zone stops showing its prompt.
    show(IconeOficina, true);
    if (OffCanvas* z = CuboDesativa ? CuboDesativa->GetComponent<OffCanvas>() : nullptr) z->setEnabled(false);
    // An earlier wait is dropped first. Leaving at 0 s and again at 3 s with a wait of 5 s re-arms
    // the door at 8 s; the first wait would otherwise have ended at 5 s.
    StopCoroutine("rearmar");
    StartCoroutine(rearmar(TempoDaImagem), "rearmar");
    if (Caminhão) {
        engine::Transform& t = Caminhão->transform();
        t.setPosition(t.position() + t.up() * (2.0f * engine::Time::deltaTime()));
    }
    show(CuboDesativa, true);
    show(CanvasDesejaEntrar, false);
    show(IconeOficina, false);
    show(MapaNeb, true);
    show(OficinaInterna, false);
    show(CameraOficina, false);
    show(CamerasCaminhão, true);
    show(ObjetoOficina, false);
    show(OficinaEntra, false);
    show(CanvasInicial, false);
    for (engine::GameObject* g : {VidrosChuva, Chuva, Lights, Vehicle, Default, Gears}) show(g, true);
}

// Looks the zone up again after the wait rather than holding a pointer to its OffCanvas across it.
engine::Coroutine Oficina::rearmar(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    show(IconeOficina, true);
    if (OffCanvas* z = CuboDesativa ? CuboDesativa->GetComponent<OffCanvas>() : nullptr) z->setEnabled(true);
}

void Oficina::abrir(engine::GameObject* section) {
    show(CanvasInicial, false);
    show(section, true);
}

void Oficina::fechar(engine::GameObject* section) {
    show(CanvasInicial, true);
    show(section, false);
}

void Oficina::luzInterna(const engine::Color& c) {
    if (LuzInterna) LuzInterna->color = c;
}

// Projetor takes the plain colour, while ColorLight also takes it as "_Emission".
void Oficina::farol(const engine::Color& c) {
    if (Projetor) Projetor->sharedMaterial()->color = c;
    if (ColorLight) {
        ColorLight->sharedMaterial()->color = c;
        ColorLight->sharedMaterial()->setColor("_Emission", c);
    }
}

// Keeps one of the two buttons on view: the one that would change the part's present state.
void Oficina::acessorio(engine::GameObject* part, engine::Button* on, engine::Button* off, bool shown) {
    show(part, shown);
    show(on, !shown);
    show(off, shown);
}

// Switches the four renderers themselves, apart from the Foguinho object that acessorio() shows or
// hides.
void Oficina::chamas(bool drawn) {
    for (engine::MeshRenderer* r : {Foguinho1, Foguinho2, Foguinho3, Foguinho4})
        if (r) r->setEnabled(drawn);
}

void Oficina::AtivarFoguinho() {
    acessorio(Foguinho, FoguinhoComprado, FoguinhoDesativado, true);
    chamas(true);
}

void Oficina::DesativarFoguin() {
    acessorio(Foguinho, FoguinhoComprado, FoguinhoDesativado, false);
    chamas(false);
}

void Oficina::AtivarDefletor1() {
    acessorio(Defletor2, Defletor1Comprado, Defletor1Desativado, true);
    show(Defletor1, false);  // the two deflectors take the same place on the roof
}

void Oficina::DesativarDefletor1() {
    acessorio(Defletor2, Defletor1Comprado, Defletor1Desativado, false);
    show(Defletor1, false);
}

}  // namespace game
