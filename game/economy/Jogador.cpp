/*
 * Adds whole amounts to a float balance; a negative amount lowers it.
 */
#include "game/economy/Jogador.h"

namespace game {

void Jogador::AdicionarDinDin(int valor) {
    dinheiro += static_cast<float>(valor);
}

}  // namespace game
