/*
 * Makes one turned copy at the start, or does nothing when `Caminhao` is not set.
 */
#include "game/world/Instanciador.h"

#include "engine/core/Runtime.h"

namespace game {

void Instanciador::onStart() {
    if (!Caminhao) return;
    runtime().Instantiate(Caminhao, PosicaoParaInstanciar,
                          engine::Quaternion::Euler(RotacaoEmX, RotacaoEmY, RotacaoEmZ));
}

}  // namespace game
