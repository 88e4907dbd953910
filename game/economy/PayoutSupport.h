// What the two payout holders share: wiring pay buttons to payout operations (and unwiring them when
// the holder goes away, so a button never calls into a removed holder) and the per-frame work of
// showing and saving the balance.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/Text.h"

namespace game::payout {

struct Wiring {
    engine::Button* button = nullptr;
    uint64_t objectId = 0;  // the button's object, found again by id before the button is touched
    int listener = 0;
};

// Loads the game data first when no data holder did in this process, so the balance shown and saved
// is the player's and not an empty record's.
void start(engine::Component& holder);
// An unset button (a job this scene does not offer) is skipped.
void wire(std::vector<Wiring>& wiring, engine::Button* button, std::function<void()> pay);
void unwire(engine::Runtime& rt, std::vector<Wiring>& wiring);
// Shows the balance in `moneyUI`, saves it, then applies the developer keys when allowed.
void frame(engine::Component& holder, engine::Text* moneyUI, bool developerKeys);

inline constexpr float kDeveloperBonus = 90000.0f;
inline constexpr float kDeveloperPenalty = 1000000.0f;

// The pay buttons the truck and the van holders have in common, each wired to the payment it makes.
template <class Holder>
void wireSharedButtons(Holder& h, std::vector<Wiring>& wiring) {
    wire(wiring, h.PagarMercadoTia3200, [&h] { h.MercadoTia3200(); });
    wire(wiring, h.PagarAlphaTrans3600, [&h] { h.AlphaTransportes3600(); });
    wire(wiring, h.PagarRestaurante1000, [&h] { h.Restaurante1000(); });
    wire(wiring, h.PagarRestaurante1400, [&h] { h.Restaurante1400(); });
    wire(wiring, h.PagarHospital2800, [&h] { h.Hospital2800(); });
    wire(wiring, h.PagarTvs4200, [&h] { h.Porto4200(); });
    wire(wiring, h.PagaFzdRaioSol, [&h] { h.Hospital2800(); });
    wire(wiring, h.PagaProdutoQuimPorto2800, [&h] { h.Hospital2800(); });
    wire(wiring, h.PagaPeçasFazendaCorvelo3600, [&h] { h.AlphaTransportes3600(); });
    wire(wiring, h.PagaPneusBorracharia4200, [&h] { h.Porto4200(); });
    wire(wiring, h.PagaAgrotoxicoFzdCorvelo4600, [&h] { h.FazendaCorvelo4600(); });
    wire(wiring, h.PagaEletronicosCargoTrans, [&h] { h.Hospital2800(); });
    wire(wiring, h.PagaEletronicos3600, [&h] { h.AlphaTransportes3600(); });
    wire(wiring, h.PagaGraos4200, [&h] { h.Porto4200(); });
    wire(wiring, h.PagaCarne2800, [&h] { h.Hospital2800(); });
    wire(wiring, h.PagaLeite3200, [&h] { h.MercadoTia3200(); });
    wire(wiring, h.PagaMadeireira2800, [&h] { h.Hospital2800(); });
    wire(wiring, h.PagaMadeireira3200, [&h] { h.MercadoTia3200(); });
    wire(wiring, h.PagaMadeireira3600, [&h] { h.AlphaTransportes3600(); });
    wire(wiring, h.PagaObras3200, [&h] { h.MercadoTia3200(); });
}

}  // namespace game::payout
