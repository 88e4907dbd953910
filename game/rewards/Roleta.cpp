/*
 * Runs a prize wheel whose outcome is read from the physics body. GirarRoleta picks a start angle
 * and pushes; onFrame then tracks the sector, ticks on changes and pays once when the spin dies
 * down. resultadoObtido guards the payout: it starts true, turns false while the wheel moves and
 * true again on paying.
 */
#include "game/rewards/Roleta.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/sim/RigidBody2D.h"
#include "game/economy/DataGame.h"

namespace game {

void Roleta::onCreate() {
    rt = gameObject()->GetComponent<engine::RectTransform>();
    rb = gameObject()->GetComponent<engine::Rigidbody2D>();
    som = gameObject()->GetComponent<engine::AudioSource>();
    jogador = runtime().FindObjectOfType<DataGame>(true);
    if (numeroItensRoleta <= 0)
        return switchOffForSetUp("the wheel needs at least one sector (numeroItensRoleta)");
    if (!rb) return switchOffForSetUp("no Rigidbody2D to spin");
    rb->angularDrag = 0.5f;
    rb->constraints = engine::sim::FreezePosition2D;
    rb->pushSettings();
    // Integer division drops the fraction: 8 sectors give 45 degrees, 7 give 51. The check above
    // rules out dividing by zero.
    angulomax = static_cast<float>(360 / numeroItensRoleta);
    if (static_cast<int>(premios.size()) != numeroItensRoleta)
        runtime().log().warning(gameObject()->path() + ": Roleta has " + std::to_string(premios.size()) +
                                " prizes for " + std::to_string(numeroItensRoleta) +
                                " sectors; a sector without a prize pays nothing.");
}

// The half-sector shift centres sector 0 on angle 0. With 8 sectors, 30 gives 52.5 / 45 = 1.17,
// sector 1; 350 gives 372.5 / 45 = 8.28, past the end, so it wraps to 0. Any degrees lost to
// rounding angulomax also fall to sector 0.
int Roleta::sectorAt(float degrees) const {
    float z = std::fmod(degrees, 360.0f);
    if (z < 0) z += 360.0f;
    float s = (z + angulomax * 0.5f) / angulomax;
    if (s >= static_cast<float>(numeroItensRoleta)) s = 0;
    return static_cast<int>(s);
}

void Roleta::GirarRoleta() {
    if (!rb) return;
    if (girarRoletaBtn) girarRoletaBtn->SetActive(false);
    if (textoResultado) textoResultado->gameObject()->SetActive(false);
    rb->setRotation(static_cast<float>(runtime().random().Range(0, 360)));
    rb->AddTorque(500.0f);
}

void Roleta::onFrame() {
    if (!rb) return;
    resultadoTemporario = sectorAt(transform().localEulerAngles().z);
    if (resultadoTemporario != resultadoFinal) {
        resultadoFinal = resultadoTemporario;
        TocarSom();
    }
    // Drag only slows the wheel gradually, so below 1 it is stopped outright to give the exact
    // zero tested next.
    if (std::abs(rb->angularVelocity()) < 1.0f)
        rb->setAngularVelocity(0.0f);
    else
        resultadoObtido = false;
    if (rb->angularVelocity() == 0.0f && !resultadoObtido) {
        resultadoObtido = true;
        // Paying comes first because it sets paid_, which the result text shows.
        PagarPremio();
        MostrarResultado();
        GanharDinheiro();
    }
}

int Roleta::prize() {
    // Covers a prize table shorter than the number of sectors.
    if (resultadoFinal < 0 || resultadoFinal >= static_cast<int>(premios.size())) {
        runtime().log().warning(gameObject()->path() + ": no prize for sector " +
                                std::to_string(resultadoFinal) + "; nothing is paid.");
        return 0;
    }
    return premios[static_cast<size_t>(resultadoFinal)];
}

void Roleta::PagarPremio() {
    paid_ = prize();
    DataGame::Result += static_cast<float>(paid_);
}

void Roleta::MostrarResultado() {
    if (textoResultado) {
        textoResultado->gameObject()->SetActive(true);
        textoResultado->text = "Você Ganhou: " + std::to_string(paid_) + "R$";
    }
    if (girarRoletaBtn) girarRoletaBtn->SetActive(false);
    if (VaiproMenu) VaiproMenu->SetActive(true);
}

void Roleta::GanharDinheiro() {
    if (Ganhoumoney) Ganhoumoney->Play();
}

void Roleta::TocarSom() {
    if (som) som->Play();
}

}  // namespace game
