/*
 * Adjusts the truck's two mirrors and the driver's camera. Two buttons flip one flag each, and
 * every frame the flags decide which adjustment screen is shown and which keypad keys act. The
 * direction methods hand a unit axis to turnMirrors, moveSeat or turnSeat, which scale it by a
 * speed and the frame time before applying it. The mirror selection flags pick which mirror
 * follows.
 */
#include "game/ui/WES_Regulagem.h"

#include "engine/input/Input.h"

namespace game {

using engine::Vector3;

// Each handler toggles a flag, so two copies on one button would cancel each other out; replacing
// the listeners leaves just one.
void WES_Regulagem::onStart() {
    if (AtivaRegulagemEspelhos)
        AtivaRegulagemEspelhos->onClick.ReplaceAllListeners([this] { RegularEspelhos(); });
    if (AtivaRegulagemBanco)
        AtivaRegulagemBanco->onClick.ReplaceAllListeners([this] { DefineRegularBanco(); });
}

// The flags are the source of truth: a panel switched elsewhere is put back here on the next
// frame. SetActive is called only on a difference.
void WES_Regulagem::onFrame() {
    if (InterfaceReguladoraDeEspelhos && InterfaceReguladoraDeEspelhos->activeSelf() != RegularEspelhosBool)
        InterfaceReguladoraDeEspelhos->SetActive(RegularEspelhosBool);
    if (InterfaceRegulagemDeBanco && InterfaceRegulagemDeBanco->activeSelf() != RegularBanco)
        InterfaceRegulagemDeBanco->SetActive(RegularBanco);
    keyboard();
}

// The keypad arrows move what the open screen adjusts (8 / 2 / 4 / 6; 9 / 3 raise and lower the seat).
void WES_Regulagem::keyboard() {
    using engine::Input;
    using engine::KeyCode;
    // The keys test the flags, not the panels, so adjustment works even without an interface
    // object. With both screens open, 8, 2, 4 and 6 drive mirrors and seat together.
    if (RegularEspelhosBool) {
        if (Input::GetKey(KeyCode::Keypad8)) RegularRetrovisorUP();
        if (Input::GetKey(KeyCode::Keypad2)) RegularRetrovisorDN();
        if (Input::GetKey(KeyCode::Keypad4)) RegularRetrovisorLeft();
        if (Input::GetKey(KeyCode::Keypad6)) RegularRetrovisorRight();
    }
    if (RegularBanco) {
        if (Input::GetKey(KeyCode::Keypad8)) BancoFoward();
        if (Input::GetKey(KeyCode::Keypad2)) BancoBk();
        if (Input::GetKey(KeyCode::Keypad4)) BancoLF();
        if (Input::GetKey(KeyCode::Keypad6)) BancoRG();
        if (Input::GetKey(KeyCode::Keypad9)) BancoUP();
        if (Input::GetKey(KeyCode::Keypad3)) BancoDN();
    }
}

void WES_Regulagem::RegularEspelhos() {
    RegularEspelhosBool = !RegularEspelhosBool;
}

void WES_Regulagem::DefineRegularBanco() {
    RegularBanco = !RegularBanco;
}

void WES_Regulagem::VoidSelecionarEspelhoEsquerdo() {
    RegularEspelhoEsquerdo = true;
    RegularEspelhoDireito = false;
}

void WES_Regulagem::VoidSelecionarEspelhoDireito() {
    RegularEspelhoEsquerdo = false;
    RegularEspelhoDireito = true;
}

// One call is one frame's step: at speed 30 and a 0.02 s frame, axis -1 gives -0.6. With neither
// mirror selected nothing turns.
void WES_Regulagem::turnMirrors(const Vector3& axisDegrees) {
    const Vector3 by = axisDegrees * (VelocidadeRotação * engine::Time::deltaTime());
    if (RegularEspelhoEsquerdo && EspelhoEsquerdo) EspelhoEsquerdo->transform().Rotate(by);
    if (RegularEspelhoDireito && EspelhoDireito) EspelhoDireito->transform().Rotate(by);
}

void WES_Regulagem::moveSeat(const Vector3& direction) {
    if (CameraMotorista)
        CameraMotorista->transform().Translate(direction *
                                               (SensibilidadeRegulagemCamera * engine::Time::deltaTime()));
}

void WES_Regulagem::turnSeat(const Vector3& axisDegrees) {
    if (CameraMotorista)
        CameraMotorista->transform().Rotate(axisDegrees * (VelocidadeRotação * engine::Time::deltaTime()));
}

void WES_Regulagem::RegularRetrovisorUP() {
    turnMirrors({-1, 0, 0});
}
void WES_Regulagem::RegularRetrovisorDN() {
    turnMirrors({1, 0, 0});
}
void WES_Regulagem::RegularRetrovisorLeft() {
    turnMirrors({0, -1, 0});
}
void WES_Regulagem::RegularRetrovisorRight() {
    turnMirrors({0, 1, 0});
}

void WES_Regulagem::BancoFoward() {
    moveSeat({0, 0, 1});
}
void WES_Regulagem::BancoBk() {
    moveSeat({0, 0, -1});
}
void WES_Regulagem::BancoUP() {
    moveSeat({0, 1, 0});
}
void WES_Regulagem::BancoDN() {
    moveSeat({0, -1, 0});
}
void WES_Regulagem::BancoLF() {
    moveSeat({-1, 0, 0});
}
void WES_Regulagem::BancoRG() {
    moveSeat({1, 0, 0});
}
// keyboard() does not call the seat turns; a caller must repeat them each frame for continuous
// motion.
void WES_Regulagem::BancoRotateUP() {
    turnSeat({0, 1, 0});
}
void WES_Regulagem::BancoRotateDN() {
    turnSeat({0, -1, 0});
}
void WES_Regulagem::BancoRotateRG() {
    turnSeat({1, 0, 0});
}
void WES_Regulagem::BancoRotateLF() {
    turnSeat({-1, 0, 0});
}

}  // namespace game
