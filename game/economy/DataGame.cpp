/*
 * Fills the process-wide record from the preference store, writes the balance back and removes an
 * earlier data holder. A holder runs createDataHolder on creation, load on start and saveBalance
 * after a frame. The static loaded_ flag links the last two: until a load has finished nothing is
 * saved, so a zeroed Result cannot replace the stored balance.
 */
#include "game/economy/DataGame.h"

#include <algorithm>

#include "engine/store/PrefStore.h"
#include "game/economy/EconomyKeys.h"

namespace game {

namespace {

// A stored value overwrites the field; a missing key is created from the field's present value,
// which is 0 only while the record is untouched.
void loadFloat(engine::PrefStore& store, const char* key, float& field) {
    if (store.hasKey(key))
        field = store.getFloat(key);
    else
        store.setFloat(key, field);
}

void loadInt(engine::PrefStore& store, const char* key, int& field) {
    if (store.hasKey(key))
        field = store.getInt(key);
    else
        store.setInt(key, field);
}

}  // namespace

// Vehicles count from 1, so 15 picks fields[14], while 0 and 16 give null. The table is local, but
// its pointers lead into the static record and stay valid.
float* DataGame::carroFloat(int n) {
    float* fields[] = {&data.Carro1Float,  &data.Carro2Float,  &data.Carro3Float,  &data.Carro4Float,
                       &data.Carro5Float,  &data.Carro6Float,  &data.Carro7Float,  &data.Carro8Float,
                       &data.Carro9Float,  &data.Carro10Float, &data.Carro11Float, &data.Carro12Float,
                       &data.Carro13Float, &data.Carro14Float, &data.Carro15Float};
    return n >= 1 && n <= keys::kVehicleCount ? fields[n - 1] : nullptr;
}

bool* DataGame::carro(int n) {
    bool* fields[] = {&data.Carro1,  &data.Carro2,  &data.Carro3,  &data.Carro4,  &data.Carro5,
                      &data.Carro6,  &data.Carro7,  &data.Carro8,  &data.Carro9,  &data.Carro10,
                      &data.Carro11, &data.Carro12, &data.Carro13, &data.Carro14, &data.Carro15};
    return n >= 1 && n <= keys::kVehicleCount ? fields[n - 1] : nullptr;
}

void DataGame::load(engine::PrefStore& store) {
    // One key holds both legacy suspension choices: read into both, or written from both in turn.
    if (store.hasKey(keys::Suspension)) {
        data.SuspensionRear = store.getFloat(keys::Suspension);
        data.SuspensionFront = store.getFloat(keys::Suspension);
    } else {
        store.setFloat(keys::Suspension, data.SuspensionRear);
        // Both writes go to one key, so the front value is the one that remains.
        store.setFloat(keys::Suspension, data.SuspensionFront);
    }
    loadInt(store, keys::WheelTransform, data.RodasIndex);
    loadInt(store, keys::SomObject, data.IndexCaixas);
    loadFloat(store, keys::Dinheiro, data.Result);
    // The loop keeps to the range carroFloat accepts, so the result can be dereferenced without a
    // null check.
    for (int n = 1; n <= keys::kVehicleCount; ++n) loadFloat(store, keys::carro(n).c_str(), *carroFloat(n));
    loadFloat(store, keys::SuspFixa, data.FixaFloat);
    loadFloat(store, keys::SuspMedia, data.MediaFloat);
    loadFloat(store, keys::SuspBaixa, data.BaixaFloat);
    loadFloat(store, keys::SuspOriginal, data.OriginalFloat);
    loadFloat(store, keys::UsarFixa, data.UsarFixaFloat);
    loadFloat(store, keys::UsarBaixa, data.UsarBaixaFloat);
    loadFloat(store, keys::UsarMedia, data.UsarMediaFloat);
    loadFloat(store, keys::UsarOriginal, data.UsarOriginalFloat);
    // The counters belong to the freight, speed-camera and collision rules, which read them with a
    // default of 0; creating them here completes the catalogue on a first run.
    for (const char* counter : {keys::Entregas, keys::Multas, keys::Colisoes})
        if (!store.hasKey(counter)) store.setInt(counter, 0);
    loaded_ = true;
}

void DataGame::saveBalance(engine::PrefStore& store) {
    if (loaded_) store.setFloat(keys::Dinheiro, data.Result);
}

void DataGame::reset() {
    data = DataGameRecord{};
    // Cleared along with the record, so saveBalance does not store the zeroed balance before the
    // next load.
    loaded_ = false;
}

void DataGame::onCreate() {
    createDataHolder(*this, Datas);
}

void DataGame::onStart() {
    load(runtime().prefs());
}

void DataGame::onAfterFrame() {
    saveBalance(runtime().prefs());
}

void createDataHolder(engine::Component& holder, std::vector<engine::GameObject*>& datas) {
    engine::Runtime& rt = holder.runtime();
    // A wrong tag only logs a warning; the steps below still run.
    if (!holder.CompareTag("DATA"))
        rt.log().warning(
            "The data holder \"" + holder.gameObject()->path() +
            "\" is not tagged \"DATA\": a second holder brought by a later scene will not replace it.");
    datas = rt.FindGameObjectsWithTag("DATA");
    // Only the first object found is removed per call: of three, two remain in the list.
    if (datas.size() > 1) {
        engine::GameObject* first = datas.front();
        rt.Destroy(first);
        // The list keeps no pointer to an object that is going away.
        datas.erase(datas.begin());
    }
    holder.gameObject()->DontDestroyOnLoad();
}

}  // namespace game
