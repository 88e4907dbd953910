/*
 * Runs a truck's driving HUD: readouts, on-screen buttons, overlay panels, camera switching,
 * towing and the hand brake on a ferry. onStart finds the vehicle controller and wires the
 * buttons; after that onFrame copies the vehicle's state to the widgets while clicks call the
 * other methods. The controller may be absent, in which case the readouts show zero and neutral.
 * Most methods set widgets to a given state, but flipDrivingHud toggles them, so its result
 * depends on what the others left behind.
 */
#include "game/ui/Vehicle_Funcoes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/DataGame.h"
#include "game/vehicle/VehicleCommands.h"
#include "game/world/WheelTexture.h"

namespace game {

using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::KeyCode;
using engine::TouchInput;
using State = RodoVehicleController::ControlState;

namespace {

// Comparing first avoids repeated SetActive calls from code that runs every frame. A null object
// is skipped, so callers can pass unassigned fields.
void show(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
void show(Button* b, bool on) {
    if (b) show(b->gameObject(), on);
}
void show(Image* i, bool on) {
    if (i) show(i->gameObject(), on);
}

// A control image is live with its caption and its button: the three go on and off together, so a
// disabled control neither draws nor takes touches.
void setControl(Image* image, bool on) {
    if (!image) return;
    // The components are disabled while the object stays active, so flipControl can read the state
    // back from the image's enabled().
    image->setEnabled(on);
    GameObject* o = image->gameObject();
    if (auto* b = o->GetComponent<engine::Selectable>()) b->setEnabled(on);
    // Just the direct children are searched for a caption.
    for (engine::Transform* child : o->transform().children())
        if (auto* t = child->gameObject()->GetComponent<engine::Text>()) t->setEnabled(on);
}
void flipControl(Image* image) {
    if (image) setControl(image, !image->enabled());
}
void flip(GameObject* o) {
    if (o) o->SetActive(!o->activeSelf());
}
void flip(Button* b) {
    if (b) flip(b->gameObject());
}

// The "0" number format: rounded half away from zero.
long wholeNumber(float v) {
    // lround has no defined result for NaN or infinity, so those show as 0; 89.5 gives 90.
    return std::isfinite(v) ? std::lround(v) : 0;
}

}  // namespace

// ---- readouts

std::string Vehicle_Funcoes::gearText(int gear) {
    if (gear == -1) return "R";
    if (gear == 0) return "N";
    return std::to_string(gear);
}

std::string Vehicle_Funcoes::speedText(float kmh) {
    return std::to_string(wholeNumber(kmh));
}

std::string Vehicle_Funcoes::fuelText(float liters) {
    return std::to_string(wholeNumber(liters)) + " L";
}

float Vehicle_Funcoes::fuelFill(float liters, int capacityInLiters) {
    // Without a known capacity, which is also what onFrame passes when there is no controller, the
    // bar is empty; 75 of 300 litres fills it to 0.25.
    if (capacityInLiters <= 0 || !std::isfinite(liters)) return 0.0f;
    return std::clamp(liters / static_cast<float>(capacityInLiters), 0.0f, 1.0f);
}

// ---- start and frame

void Vehicle_Funcoes::onStart() {
    // The vehicle's tyres draw the shared wheel material in place of their own ("Pneu"), so the dirt roads
    // and washing spots show on them whichever vehicle the scene starts with. The wheels start clean; after
    // that they look like the last dirt or washing zone entered.
    if (Roda)
        for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true)) {
            bool tyre = false;
            // m refers to the renderer's own list entry, so assigning it swaps the material there.
            // Entries already equal to Roda are passed over and cause no rebuild.
            for (engine::MaterialAsset*& m : r->sharedMaterials)
                if (m && m != Roda && m->gameObject() && m->gameObject()->name == "Pneu")
                    m = Roda, tyre = true;
            if (tyre) r->RebuildMaterials();
        }
    if (Roda && !RodaLimpa.empty()) setWheelTexture(*this, Roda, RodaLimpa, "RodaLimpa");
    EstadoLimpador = true;
    if (SliderSensibilidade) {
        // The range is set before the value. onFrame copies the slider's value to the steering
        // wheel speed every frame.
        SliderSensibilidade->minValue = 0.5f;
        SliderSensibilidade->maxValue = 5.0f;
        SliderSensibilidade->SetValue(1.0f);
    }
    setWaterGlossiness(1.0f);
    Controlador = GetComponent<RodoVehicleController>();
    // With no truck assigned, this object itself is the one that gets towed.
    if (!Caminhão) Caminhão = &transform();
    currentCameraIndex = 0;
    wireButtons();
    if (!cameras.empty()) {
        // Leaves just the first camera on, to match currentCameraIndex; empty slots are skipped.
        for (size_t i = 1; i < cameras.size(); ++i)
            if (cameras[i]) show(cameras[i]->gameObject(), false);
        if (cameras[0]) show(cameras[0]->gameObject(), true);
    }
}

void Vehicle_Funcoes::onFrame() {
    RodoVehicleController* v = Controlador;
    const float liters = v ? v->currentFuelLiters : 0.0f;

    // Low-fuel warning, once per drop to the threshold.
    if (liters > kLowFuelLiters) {
        // Back above the threshold the warning is armed again, so refuelling and running low once
        // more repeats it.
        JaAvisou = false;
    } else if (!JaAvisou) {
        StartCoroutine(fuelWarning());
        JaAvisou = true;
    }

    const float kmh = v ? v->KMh : 0.0f;
    if (kmh >= kWaterEffectKMh) show(InteriorAgua, true);
    if (kmh <= kWaterEffectKMh) show(InteriorAgua, false);

    if (v && SliderSensibilidade) v->_steeringWheel.steeringWheelSpeed = SliderSensibilidade->value();

    // The texts show the value read on the previous frame; the bars the one read now.
    const std::string fuel = fuelText(CurrentFuel);
    for (engine::Text* t :
         {TextoFuel, TextoFuel1, TextoFuel2, TextoFuel3, TextoFuel4, TextoFuel5, TextoFuel6})
        if (t) t->text = fuel;
    CurrentFuel = liters;
    const float fill = fuelFill(CurrentFuel, v ? v->_fuel.capacityInLiters : 0);
    for (Image* bar : {Barra_Combustível, Barra_Combustível1, Barra_Combustível2, Barra_Combustível3,
                       Barra_Combustível4, Barra_Combustível5, Barra_Combustível6})
        if (bar) bar->setFillAmount(fill);

    if (TextoMarchas) TextoMarchas->text = gearText(v ? v->currentGear : 0);
    const std::string speed = speedText(kmh);
    if (TextoVelocidade) TextoVelocidade->text = speed;
    if (TextoVelocidade2) TextoVelocidade2->text = "KM/H:  " + speed;

    // Both sounds start when the key is released, not when it is pressed.
    if (TouchInput::GetKeyUp(KeyCode::S) && SomFreio) SomFreio->Play();
    if (TouchInput::GetKeyUp(KeyCode::LeftShift) && SomMarcha) SomMarcha->Play();

    // The HUD follows the truck's seat: it swaps when the player really got in or out.
    if (v) {
        const bool driving = v->_vehicleState == State::isPlayer;
        // The first frame has no earlier state to compare with, so it flips the HUD just when the
        // truck starts without the player. Later frames flip on a change: driving, driving, out
        // gives one flip, on the third frame.
        if (!drivingKnown_) {
            drivingKnown_ = true;
            if (!driving) flipDrivingHud();  // the scene is laid out for driving
        } else if (driving != driving_) {
            flipDrivingHud();
        }
        driving_ = driving;
    }

    if (TouchInput::GetKeyDown(KeyCode::C)) {
        runtime().log().info("C button has been pressed. Switching to the next camera");
        // The vehicle's own cameras follow the same key through the scene controller.
        if (!v || v->cameraCount() == 0) cycleOwnCameras();
    }
}

void Vehicle_Funcoes::onAfterFrame() {
    // Aboard a moving ferry the hand brake holds the truck, whatever the controls asked this frame; the
    // physics steps of the next frame run before any control is read again.
    if (brakedForFerry_ && Controlador) Controlador->handBrakeTrue = true;
}

// Toggles every widget instead of setting it, so two calls cancel out. It must run once per change
// of seat, which drivingKnown_ and driving_ ensure in onFrame.
void Vehicle_Funcoes::flipDrivingHud() {
    for (Image* i : {StartEngine, Farol, Buzina, LuzEsq, LuzDir, Blinkers, ButtonGPS}) flipControl(i);
    for (Button* b : {CamLivre, Guincho, Limpadores}) flip(b);
    flip(NumberGPS);
    for (Button* b : {BLuzInterna, DiaeNoite, Cameraaa, Pause, AjusteRetrovisor, Oculta}) flip(b);
    flip(CameraCaraio);
    for (Image* i : {Acelerador, Brake, SetaEsq, SetaDir, Volante, ArCondicionadoOFF, ArCondicionadoON, Radio,
                     LevantaEixo, AbaixaEixo})
        flipControl(i);
    flip(CanvasPlayer);
}

engine::Coroutine Vehicle_Funcoes::fuelWarning() {
    show(ExibirAvisoFuel, true);
    co_await engine::WaitForSeconds(kWarningSeconds);
    // The panel can be destroyed during the wait, so it is checked again after resuming.
    if (ExibirAvisoFuel && !ExibirAvisoFuel->isDestroyed()) show(ExibirAvisoFuel, false);
}

// ---- buttons

void Vehicle_Funcoes::wireButtons() {
    engine::Runtime* rt = &runtime();
    GameObject* self = gameObject();
    // `op` keeps the class it was declared in: the weather operations are members of the second base, and
    // a call through a pointer converted to this class's members fails the sanitizer's type check.
    auto wire = [rt, self, this](Button* b, auto op) {
        if (!b) return;
        // The button keeps this listener and may fire it after the vehicle is gone. The runtime
        // and the object are captured separately, so isAlive can be asked before anything is read
        // through `this`; isDestroyed then checks the component itself.
        b->onClick.AddListener([rt, self, this, op] {
            if (rt->isAlive(self) && !isDestroyed()) (this->*op)();
        });
    };
    for (Button* b : {Saldo, Extrato, Emprestimo, Sair, VoltaExtrato, VoltaEmprestimo, VoltaSaldo})
        wire(b, &Vehicle_Funcoes::SomClique);
    wire(Limpadores, &Vehicle_Funcoes::LigaLimpador);
    wire(CamLivre, &Vehicle_Funcoes::AtivaCameraLivre);
    wire(LogoVolta, &Vehicle_Funcoes::DesativaCameraLivre);
    wire(OcultaSetas, &Vehicle_Funcoes::OcultaSetasCam);
    wire(AtivaSetas, &Vehicle_Funcoes::AtivaSetasCam);
    wire(DiaeNoite, &Vehicle_Funcoes::AbreTempo);
    wire(Fecha, &Vehicle_Funcoes::FechaTempo);
    wire(BLuzInterna, &Vehicle_Funcoes::LigaLuzInt);
    wire(Oculta, &Vehicle_Funcoes::OcultaCena);
    wire(Ativa, &Vehicle_Funcoes::AtivaCena);
    wire(Guincho, &Vehicle_Funcoes::AtivaGuincho);
    wire(DesativaGuinho, &Vehicle_Funcoes::DesativaGuincho);
    wire(Guinchar, &Vehicle_Funcoes::GuincharVeiculo);
    wire(AjusteRetrovisor, &Vehicle_Funcoes::AbreAjusteRetrovisor);
    wire(FechaRetrovisor, &Vehicle_Funcoes::FechaAjusteRetrovisor);
    wire(AjusteCameraInterna, &Vehicle_Funcoes::AbreAjusteCamera);
    wire(FechaCamInt, &Vehicle_Funcoes::FechaAjusteCamera);
    wire(Cameraaa, &Vehicle_Funcoes::TrocaCamera);
    // The next four come from the second base. Taking their address through Vehicle_Funcoes still
    // gives a pointer to the base's member, which is why `op` is declared auto.
    wire(MChuva, &Vehicle_Funcoes::AtivouChuva);
    wire(MSol, &Vehicle_Funcoes::AtivouSol);
    wire(MNoite, &Vehicle_Funcoes::AtivouNoite);
    wire(MNoiteChuva, &Vehicle_Funcoes::AtivouNoiteChuva);
}

void Vehicle_Funcoes::SomClique() {
    if (SomCliqueMouse) SomCliqueMouse->Play();
}

void Vehicle_Funcoes::LigaLimpador() {
    // True means the wipers are off and the next click switches them on. onStart sets it, so the
    // first click enables ObjLimpadores and hides VidroSecoLimpador.
    if (EstadoLimpador) {
        if (ObjLimpadores) ObjLimpadores->setEnabled(true);
        show(VidroSecoLimpador, false);
        EstadoLimpador = false;
    } else {
        if (ObjLimpadores) ObjLimpadores->setEnabled(false);
        show(VidroSecoLimpador, true);
        EstadoLimpador = true;
    }
}

void Vehicle_Funcoes::LigaLuzInt() {
    // The flag decides, whatever state the light itself is in.
    if (LuzInterna) LuzInterna->setEnabled(!EstadoLuz);
    EstadoLuz = !EstadoLuz;
}

// The pedals, arrows and steering wheel are not in this list: the callers recolour them through
// colourPedals instead, and they stay enabled.
void Vehicle_Funcoes::setControls(bool enabled) {
    for (Image* i :
         {StartEngine, Farol, Buzina, LuzEsq, LuzDir, Blinkers, SairCaminhao, ButtonGPS, GearsButton, GearsUp,
          GearsDown, ArCondicionadoOFF, ArCondicionadoON, Radio, LevantaEixo, AbaixaEixo})
        setControl(i, enabled);
}

// CamLivre is left out because each caller shows or hides it itself.
void Vehicle_Funcoes::showFunctions(bool on) {
    for (Button* b : {Guincho, Limpadores, BLuzInterna, DiaeNoite, Cameraaa, Pause, AjusteRetrovisor, Oculta})
        show(b, on);
    show(NumberGPS, on);
    show(GPS, on);
}

void Vehicle_Funcoes::colourPedals(const engine::Color& c) {
    for (Image* i : {Acelerador, Brake, SetaEsq, SetaDir, Volante})
        if (i) i->color = c;
}

// Swaps the vehicle's cameras and driving controls for the free camera and its arrow buttons.
// DesativaCameraLivre is the way back, so a widget added to one usually belongs in the other.
void Vehicle_Funcoes::AtivaCameraLivre() {
    show(CameraLivre, true);
    for (Button* b : {Cima, Baixo, Esquerda, Direita, LogoVolta, OcultaSetas}) show(b, true);
    show(CamerasVeh, false);
    show(CamLivre, false);
    setControls(false);
    showFunctions(false);
    show(Ativa, false);
    colourPedals(CorDoBotaoPorra);
}

void Vehicle_Funcoes::DesativaCameraLivre() {
    show(CameraLivre, false);
    // AtivaSetas is included because the arrows may be folded away by OcultaSetasCam at the moment
    // the player leaves this mode.
    for (Button* b : {Cima, Baixo, Esquerda, Direita, LogoVolta, AtivaSetas, OcultaSetas}) show(b, false);
    show(CamerasVeh, true);
    show(CamLivre, true);
    setControls(true);
    // setControls enabled just the image and its parts; the object must be active too for them to
    // be drawn.
    show(SairCaminhao, true);
    showFunctions(true);
    show(Ativa, false);
    colourPedals(CorDoBotaoAtivo);
}

void Vehicle_Funcoes::OcultaSetasCam() {
    for (Button* b : {OcultaSetas, Cima, Baixo, Esquerda, Direita}) show(b, false);
    // With the arrows hidden, this button is the way to get them back without leaving the free
    // camera.
    show(AtivaSetas, true);
}

void Vehicle_Funcoes::AtivaSetasCam() {
    for (Button* b : {OcultaSetas, Cima, Baixo, Esquerda, Direita}) show(b, true);
    show(AtivaSetas, false);
}

void Vehicle_Funcoes::AbreTempo() {
    show(CanvasTempo, true);
}
void Vehicle_Funcoes::FechaTempo() {
    show(CanvasTempo, false);
}

void Vehicle_Funcoes::OcultaCena() {
    setControls(false);
    show(CamLivre, false);
    showFunctions(false);
    // Ativa is wired to AtivaCena, so it has to stay visible while the rest is hidden, or the
    // player could not bring the HUD back.
    show(Ativa, true);
    colourPedals(CorDoBotaoPorra);
}

void Vehicle_Funcoes::AtivaCena() {
    setControls(true);
    show(CamLivre, true);
    show(SairCaminhao, true);
    showFunctions(true);
    show(Ativa, false);
    colourPedals(CorDoBotaoAtivo);
}

void Vehicle_Funcoes::AbreAjusteRetrovisor() {
    show(TelaRetrovisor, true);
}
void Vehicle_Funcoes::FechaAjusteRetrovisor() {
    show(TelaRetrovisor, false);
}
void Vehicle_Funcoes::AbreAjusteCamera() {
    show(TelaCamInt, true);
}
void Vehicle_Funcoes::FechaAjusteCamera() {
    show(TelaCamInt, false);
}

void Vehicle_Funcoes::CarretaEngatada() {
    VehicleMass = 40000;
    EngineTorque = 0.12f;
    SpeedTorque = 0.12f;
    // Without a controller the new figures are kept in this component's own fields alone.
    if (!Controlador) return;
    Controlador->_vehicleSettings.vehicleMass = 40000;
    Controlador->_vehicleTorque.engineTorque = EngineTorque;
    Controlador->_vehicleTorque.speedEngineTorque = SpeedTorque;
}

// The controller's cameras come first and the component's own list is the fallback, the same
// choice onFrame makes for the C key.
void Vehicle_Funcoes::TrocaCamera() {
    if (Controlador && Controlador->cameraCount() > 0)
        VehicleCommands::NextCamera(*Controlador);
    else
        cycleOwnCameras();
}

void Vehicle_Funcoes::cycleOwnCameras() {
    if (cameras.empty()) return;
    const int n = static_cast<int>(cameras.size());
    // With three cameras and index 2, previous is 2 and the increment gives 3, which wraps to 0.
    // Hiding comes before showing, so with a single camera, where old and new are the same, it
    // ends up visible.
    const int previous = std::clamp(currentCameraIndex, 0, n - 1);
    ++currentCameraIndex;
    if (cameras[previous]) show(cameras[previous]->gameObject(), false);
    if (currentCameraIndex >= n) currentCameraIndex = 0;
    if (cameras[currentCameraIndex]) show(cameras[currentCameraIndex]->gameObject(), true);
}

// ---- towing

void Vehicle_Funcoes::AtivaGuincho() {
    show(TelaGuincho, true);
}
void Vehicle_Funcoes::DesativaGuincho() {
    show(TelaGuincho, false);
}

void Vehicle_Funcoes::GuincharVeiculo() {
    // The loading panel runs on its own for TempoCarregamento seconds; the move below does not
    // wait for it and happens within this call.
    StartCoroutine(towLoading(TempoCarregamento));
    const engine::Quaternion heading = engine::Quaternion::Euler(0, 90, 0);
    if (Caminhão) {
        // Must come before the truck is moved, because the hitch points are worked out from the
        // present positions.
        const std::vector<Hitched> hitched =
            hitchedTo(Caminhão->gameObject()->GetComponent<engine::Rigidbody>());
        Caminhão->SetPositionAndRotation(Garagem, heading);
        // The tow truck sets it down at rest.
        if (auto* body = Caminhão->gameObject()->GetComponent<engine::Rigidbody>()) {
            body->setVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
        }
        // What is hitched to it comes along, straight behind it: left where it was, its joint would fling
        // the truck and the trailer across the map.
        for (const Hitched& h : hitched) {
            // The list runs from the truck outwards, so the body that pulls this one already
            // stands in its new place.
            engine::Transform& by = h.by->transform();
            engine::Transform& t = h.body->transform();
            // Puts the trailer's anchor exactly on the hitch point. With the hitch 3 units behind
            // the truck's origin and the anchor 5 units ahead of the trailer's, the trailer's
            // origin lands 8 units behind the truck's.
            t.SetPositionAndRotation(by.position() + by.rotation() * h.hitch - heading * h.anchor, heading);
            h.body->setVelocity({0, 0, 0});
            h.body->setAngularVelocity({0, 0, 0});
        }
    }
    // A truck towed off the deck must not keep the hand brake that boarding applied.
    leaveFerry();
    DataGame::Result -= kTowFee;
    show(TelaGuincho, false);
    const engine::Quaternion truckRotation = Caminhão ? Caminhão->rotation() : heading;
    // These are turned to match the truck whether hitched or not; just the rotation is set.
    for (GameObject* t : {Carreta1, Carreta2, Carreta3, Carreta4, Carreta5, Carreta6, Carreta7})
        if (t) t->transform().setRotation(truckRotation);
}

// Collects every body the truck pulls, directly or through another trailer, with the joint's
// anchor and the matching point on the puller. Poses are read as they are now. A null truck gives
// an empty list.
std::vector<Vehicle_Funcoes::Hitched> Vehicle_Funcoes::hitchedTo(engine::Rigidbody* truck) {
    std::vector<Hitched> out;
    if (!truck) return out;
    const std::vector<engine::ConfigurableJoint*> joints =
        runtime().FindObjectsOfType<engine::ConfigurableJoint>();
    std::vector<engine::Rigidbody*> towing{truck};
    // Breadth first, so a second trailer follows the first one that pulls it.
    for (size_t i = 0; i < towing.size(); ++i) {
        engine::Transform& by = towing[i]->transform();
        for (engine::ConfigurableJoint* j : joints) {
            // The joint sits on the towed object and names its puller in connectedBody. Disabled
            // or broken joints hold nothing, so they are ignored.
            if (!j->enabled() || j->connectedBody != towing[i] || j->broken()) continue;
            auto* body = j->gameObject()->GetComponent<engine::Rigidbody>();
            // Skipping bodies already found keeps a ring of joints from looping forever and a
            // doubly joined trailer from being listed twice.
            if (!body || std::find(towing.begin(), towing.end(), body) != towing.end()) continue;
            engine::Transform& t = body->transform();
            const engine::Vector3 pin = t.position() + t.rotation() * j->anchor;
            // The pin is stored in the puller's own axes, so it stays valid after the puller is
            // moved and turned. For an unrotated truck at z = 10 with the pin at z = 7, the hitch
            // is -3 along z.
            out.push_back({body, towing[i], by.rotation().inverse() * (pin - by.position()), j->anchor});
            // Extends the queue the outer loop is walking, so this body's own trailers are
            // searched later. The loop goes by index because push_back may move the vector's
            // storage.
            towing.push_back(body);
        }
    }
    return out;
}

engine::Coroutine Vehicle_Funcoes::towLoading(float seconds) {
    show(TelaGuinchoCarregamento, true);
    co_await engine::WaitForSeconds(seconds);
    if (TelaGuinchoCarregamento && !TelaGuinchoCarregamento->isDestroyed())
        show(TelaGuinchoCarregamento, false);
}

// ---- the ferry

void Vehicle_Funcoes::Balsaa() {
    board(Balsa);
}
void Vehicle_Funcoes::BalsaVolta() {
    board(BalsaIlha);
}
// Both exits do the same, since leaveFerry does not depend on which ferry was boarded.
void Vehicle_Funcoes::SaiBalsa() {
    leaveFerry();
}
void Vehicle_Funcoes::SaiBalsaIlha() {
    leaveFerry();
}

void Vehicle_Funcoes::board(engine::Transform* ferry) {
    if (!ferry) return;
    aboard_ = ferry;
    // A repeated call updates aboard_ but leaves the brake alone; onAfterFrame keeps it applied as
    // long as the flag is set.
    if (Controlador && !brakedForFerry_) {
        brakedForFerry_ = true;
        Controlador->handBrakeTrue = true;
    }
}

void Vehicle_Funcoes::leaveFerry() {
    aboard_ = nullptr;
    // The brake is released just when boarding applied it. GuincharVeiculo also calls this on
    // land, where the player's own hand brake must stay as it is.
    if (brakedForFerry_ && Controlador) Controlador->handBrakeTrue = false;
    brakedForFerry_ = false;
}

}  // namespace game
