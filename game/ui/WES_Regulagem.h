// The driver's seat and the two outside mirrors, set with on-screen arrows (or the keypad while their
// screen is open). One button opens and closes each screen. The mirror arrows turn the selected mirror
// about its own axes at `VelocidadeRotação` degrees a second; the seat arrows move the driver's-view camera
// along its own axes at `SensibilidadeRegulagemCamera` units a second and turn it like the mirrors. Each
// arrow call moves by one frame's worth, so a held arrow (RepeatWhileHeld) moves smoothly. Nothing is
// stored: the adjustments last while the scene is loaded.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"

namespace game {

class WES_Regulagem : public engine::Component {
    RV_COMPONENT(WES_Regulagem)
  public:
    engine::GameObject* EspelhoEsquerdo = nullptr;
    engine::GameObject* EspelhoDireito = nullptr;
    engine::GameObject* InterfaceReguladoraDeEspelhos = nullptr;
    float VelocidadeRotação = 150.0f;
    engine::Button* AtivaRegulagemEspelhos = nullptr;
    bool RegularEspelhosBool = false;
    bool RegularEspelhoEsquerdo = false;
    bool RegularEspelhoDireito = false;
    engine::Button* AtivaRegulagemBanco = nullptr;
    engine::GameObject* InterfaceRegulagemDeBanco = nullptr;
    engine::GameObject* CameraMotorista = nullptr;
    float SensibilidadeRegulagemCamera = 100.0f;
    bool RegularBanco = false;

    void VoidSelecionarEspelhoEsquerdo();
    void VoidSelecionarEspelhoDireito();
    void RegularEspelhos();
    void DefineRegularBanco();
    void BancoFoward();
    void BancoBk();
    void BancoUP();
    void BancoDN();
    void BancoLF();
    void BancoRG();
    void BancoRotateUP();
    void BancoRotateDN();
    void BancoRotateRG();
    void BancoRotateLF();
    void RegularRetrovisorUP();
    void RegularRetrovisorDN();
    void RegularRetrovisorLeft();
    void RegularRetrovisorRight();

    void onStart() override;
    void onFrame() override;

  private:
    void turnMirrors(const engine::Vector3& axisDegrees);
    void moveSeat(const engine::Vector3& direction);
    void turnSeat(const engine::Vector3& axisDegrees);
    void keyboard();
};
RV_DESCRIBE(WES_Regulagem) {
    RV_BASE(engine::Component);
    RV_FIELD(EspelhoEsquerdo);
    RV_FIELD(EspelhoDireito);
    RV_FIELD(InterfaceReguladoraDeEspelhos);
    RV_FIELD(VelocidadeRotação);
    RV_FIELD(AtivaRegulagemEspelhos);
    RV_FIELD(RegularEspelhosBool);
    RV_FIELD(RegularEspelhoEsquerdo);
    RV_FIELD(RegularEspelhoDireito);
    RV_FIELD(AtivaRegulagemBanco);
    RV_FIELD(InterfaceRegulagemDeBanco);
    RV_FIELD(CameraMotorista);
    RV_FIELD(SensibilidadeRegulagemCamera);
    RV_FIELD(RegularBanco);
    RV_OP(VoidSelecionarEspelhoEsquerdo);
    RV_OP(VoidSelecionarEspelhoDireito);
    RV_OP(RegularEspelhos);
    RV_OP(DefineRegularBanco);
    RV_OP(BancoFoward);
    RV_OP(BancoBk);
    RV_OP(BancoUP);
    RV_OP(BancoDN);
    RV_OP(BancoLF);
    RV_OP(BancoRG);
    RV_OP(BancoRotateUP);
    RV_OP(BancoRotateDN);
    RV_OP(BancoRotateRG);
    RV_OP(BancoRotateLF);
    RV_OP(RegularRetrovisorUP);
    RV_OP(RegularRetrovisorDN);
    RV_OP(RegularRetrovisorLeft);
    RV_OP(RegularRetrovisorRight);
}

}  // namespace game
