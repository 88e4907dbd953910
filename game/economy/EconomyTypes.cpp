/*
 * Binds each economy class to the text name by which the registry knows it, keeping name and class
 * name identical, accents included.
 */
#include "game/economy/EconomyTypes.h"

#include "game/economy/DATA.h"
#include "game/economy/DataGame.h"
#include "game/economy/DescontaColisao.h"
#include "game/economy/Dinheiro.h"
#include "game/economy/DinheiroKombi.h"
#include "game/economy/ExibirDados.h"
#include "game/economy/Jogador.h"

namespace game {

void registerEconomyTypes(engine::TypeRegistry& registry) {
    registry.registerComponent<DataGame>("DataGame");
    registry.registerComponent<DATA>("DATA");
    registry.registerComponent<Dinheiro>("Dinheiro");
    registry.registerComponent<DinheiroKombi>("DinheiroKombi");
    registry.registerComponent<Jogador>("Jogador");
    registry.registerComponent<ExibirDados>("ExibirDados");
    registry.registerComponent<DescontaColisão>("DescontaColisão");
    // The name "DataGame" is used twice: above for the component type, here for the static record
    // holding the shared balance.
    registry.registerStatic("DataGame", &DataGame::data);
}

}  // namespace game
