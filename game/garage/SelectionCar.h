// The dealership screen of the menu: one vehicle of the catalogue at a time on the turntable with its
// technical sheet and price, arrows to step through the catalogue, a buy button for the vehicle on show,
// free offers while online, and a start button for every vehicle the player owns. Ownership of fifteen
// vehicle slots and the index on show live in DataGame; the screen keeps no state of its own and
// refreshes everything once per frame.
//
// Catalogue index i shows slot i + 1. Indices 0 … 10 have a buy button, a sheet and a start button;
// indices 2 … 8 also a free-offer button with its connection watcher. Slots 12 … 15 can be bought and
// are stored but never shown.
//
// A purchase is stored at once: the lowered balance ("Dinheiro") and the slot's ownership ("CarroN") go
// to the preference store in the same frame, so they reach the disk in one commit and a crash can never
// keep one without the other. An owned slot is not sold again.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Text.h"
#include "game/services/CheckConnection.h"

namespace game {

class SelectionCar : public engine::Component {
    RV_COMPONENT(SelectionCar)
  public:
    static constexpr int kShownVehicles = 11;  // catalogue indices with buttons and sheets
    static constexpr int kFreeOffers = 7;      // free offers of indices 2 … 8
    static constexpr int kFirstFreeOffer = 2;

    engine::GameObject* BotaoProximo = nullptr;
    engine::GameObject* BotaoAnterior = nullptr;
    std::vector<engine::GameObject*> Veiculos;
    std::vector<engine::GameObject*> FichaTecnica;
    std::vector<CheckConnection*> Conexao;
    std::vector<engine::GameObject*> BotoesComprar;
    std::vector<engine::GameObject*> DinheiroInsuficiente;
    std::vector<engine::GameObject*> DesejaComrpar;
    std::vector<engine::GameObject*> BotaoGratis;
    std::vector<float> ValorCarros;
    std::vector<engine::GameObject*> BotaoComeçar;
    float QuantidadeVeiculos = 0.0f;
    engine::Text* ValorVeiculos = nullptr;

    void Proximo();
    void Anterior();
    void ComprarVeiculo1() { comprar(1); }
    void ComprarVeiculo2() { comprar(2); }
    void ComprarVeiculo3() { comprar(3); }
    void ComprarVeiculo4() { comprar(4); }
    void ComprarVeiculo5() { comprar(5); }
    void ComprarVeiculo6() { comprar(6); }
    void ComprarVeiculo7() { comprar(7); }
    void ComprarVeiculo8() { comprar(8); }
    void ComprarVeiculo9() { comprar(9); }
    void ComprarVeiculo10() { comprar(10); }
    void ComprarVeiculo11() { comprar(11); }
    void ComprarVeiculo12() { comprar(12); }
    void ComprarVeiculo13() { comprar(13); }
    void ComprarVeiculo14() { comprar(14); }
    void ComprarVeiculo15() { comprar(15); }

    // Buys slot `n` (1 … 15); true when the vehicle was bought.
    bool comprar(int n);
    // The whole screen from DataGame, as every frame does.
    void refresh();

    void onStart() override;
    void onFrame() override;

    // The price as the screen shows it: a plain number, no currency sign, no digit grouping.
    static std::string plainNumber(float value);

  private:
    int lastIndex() const;
    void storeOwnership();
    bool warnedUnloaded_ = false;
};
RV_DESCRIBE(SelectionCar) {
    RV_BASE(engine::Component);
    RV_FIELD(BotaoProximo);
    RV_FIELD(BotaoAnterior);
    RV_FIELD(Veiculos);
    RV_FIELD(FichaTecnica);
    RV_FIELD(Conexao);
    RV_FIELD(BotoesComprar);
    RV_FIELD(DinheiroInsuficiente);
    RV_FIELD(DesejaComrpar);
    RV_FIELD(BotaoGratis);
    RV_FIELD(ValorCarros);
    RV_FIELD(BotaoComeçar);
    RV_FIELD(QuantidadeVeiculos);
    RV_FIELD(ValorVeiculos);
    RV_OP(Proximo);
    RV_OP(Anterior);
    RV_OP(ComprarVeiculo1);
    RV_OP(ComprarVeiculo2);
    RV_OP(ComprarVeiculo3);
    RV_OP(ComprarVeiculo4);
    RV_OP(ComprarVeiculo5);
    RV_OP(ComprarVeiculo6);
    RV_OP(ComprarVeiculo7);
    RV_OP(ComprarVeiculo8);
    RV_OP(ComprarVeiculo9);
    RV_OP(ComprarVeiculo10);
    RV_OP(ComprarVeiculo11);
    RV_OP(ComprarVeiculo12);
    RV_OP(ComprarVeiculo13);
    RV_OP(ComprarVeiculo14);
    RV_OP(ComprarVeiculo15);
}

}  // namespace game
