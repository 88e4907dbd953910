// The prize wheel: a disc on a 2D body that only turns. GirarRoleta() sets it to a random whole angle and
// gives it one push of torque; it slows under its angular drag, ticks at every sector boundary, and when it
// stops the sector under the pointer is paid into the money balance, the result is shown ("Você Ganhou:
// 500R$") with the win sound, and the back-to-menu button appears. Sector 0 is centred on angle 0 and the
// sectors follow counter-clockwise, each `angulomax` = 360 / n degrees wide (whole degrees).
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/RectTransform.h"
#include "engine/input/Text.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class DataGame;

class Roleta : public engine::Component {
    RV_COMPONENT(Roleta)
  public:
    int numeroItensRoleta = 8;
    std::vector<int> premios;  // reais, one per sector
    int resultadoFinal = 0;
    engine::Text* textoResultado = nullptr;
    engine::Text* textoDinheiro = nullptr;
    engine::GameObject* girarRoletaBtn = nullptr;
    engine::GameObject* VaiproMenu = nullptr;
    engine::AudioSource* Ganhoumoney = nullptr;
    int resultadoTemporario = 0;
    engine::Rigidbody2D* rb = nullptr;
    engine::RectTransform* rt = nullptr;
    engine::AudioSource* som = nullptr;
    float angulomax = 45.0f;
    DataGame* jogador = nullptr;
    bool resultadoObtido = true;

    void GirarRoleta();
    void PagarPremio();
    void MostrarResultado();
    void GanharDinheiro();
    void TocarSom();

    // The sector under the pointer at wheel angle `degrees`.
    int sectorAt(float degrees) const;
    // The prize of the current sector; 0 (with a warning) when the table has no such entry.
    int prize();

    void onCreate() override;
    void onFrame() override;

  private:
    int paid_ = 0;  // the last prize paid, as the result shows it
};
RV_DESCRIBE(Roleta) {
    RV_BASE(engine::Component);
    RV_FIELD(numeroItensRoleta);
    RV_FIELD(premios);
    RV_FIELD(resultadoFinal);
    RV_FIELD(textoResultado);
    RV_FIELD(textoDinheiro);
    RV_FIELD(girarRoletaBtn);
    RV_FIELD(VaiproMenu);
    RV_FIELD(Ganhoumoney);
    RV_FIELD(resultadoTemporario);
    RV_FIELD(angulomax);
    RV_FIELD(resultadoObtido);
    RV_OP(GirarRoleta);
    RV_OP(PagarPremio);
    RV_OP(MostrarResultado);
    RV_OP(GanharDinheiro);
    RV_OP(TocarSom);
}

}  // namespace game
