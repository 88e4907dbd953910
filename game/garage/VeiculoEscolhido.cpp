/*
 * Edits the scene's JSON in place so that the object named as the player vehicle is built from the
 * chosen template. The chooser component supplies the vehicle name and the model list, and the
 * store supplies the index and the ownership. Each check that fails returns early and leaves the
 * template untouched, with the outcome so far kept in ultima.
 */
#include "game/garage/VeiculoEscolhido.h"

#include "engine/store/PrefStore.h"
#include "game/economy/EconomyKeys.h"
#include "game/garage/GarageKeys.h"

namespace game {

namespace {

// Looks at top-level objects only and returns the first match. The pointer leads into the scene
// itself, so writes through it change the scene; adding or removing objects would invalidate it.
engine::Json* findChooser(engine::Json& objects) {
    for (engine::Json& o : objects) {
        if (!o.is_object()) continue;
        auto comps = o.find("components");
        if (comps == o.end() || !comps->is_array()) continue;
        for (engine::Json& c : *comps)
            if (c.is_object() && c.value("type", "") == "VeiculoEscolhido") return &c;
    }
    return nullptr;
}

// The colour holders the scene gives the vehicle paint the colour chosen for the vehicle it now is.
void retagColourHolders(engine::Json& object, int id) {
    // Walks the whole subtree, because a colour holder may sit on any child at any depth.
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
        for (engine::Json& c : *comps)
            if (c.is_object() && c.value("type", "") == "ColorLoader") c["CarID"] = std::to_string(id);
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (engine::Json& k : *kids)
            if (k.is_object()) retagColourHolders(k, id);
}

}  // namespace

void VeiculoEscolhido::filterScene(const std::string& name, engine::Json& scene,
                                   const engine::PrefStore& store) {
    // Reset before the first check, so an early return cannot leave the previous scene's vehicle
    // on record.
    ultima = EscolhaDeVeiculo{name, -1, {}};
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return;
    engine::Json& objects = scene["objects"];
    engine::Json* chooser = findChooser(objects);
    if (!chooser) return;
    // Bad values are left for the scene loader, which names them.
    const engine::Json vehicle = chooser->value("Veiculo", engine::Json("PlayerVehicle"));
    const engine::Json models = chooser->value("Modelos", engine::Json::array());
    if (!vehicle.is_string() || !models.is_array()) return;
    (*chooser)["TruckID"] = -1;
    for (const engine::Json& o : objects)
        if (o.is_object() && o.value("name", "") == vehicle.get<std::string>() && o.contains("template") &&
            o["template"].is_string())
            ultima.modelo = o["template"].get<std::string>();
    if (!store.hasKey(keys::TruckID)) return;
    int id = store.getInt(keys::TruckID);
    // The stored index is checked against this scene's list before it is used: with three models
    // only 0, 1 and 2 pass.
    if (id < 0 || id >= static_cast<int>(models.size()) || !models[static_cast<size_t>(id)].is_string())
        return;
    const std::string model = models[static_cast<size_t>(id)].get<std::string>();
    // The ownership key counts from one while the index counts from zero: index 2 needs exactly 1
    // stored under carro(3).
    if (model.empty() || store.getFloat(keys::carro(id + 1)) != 1.0f) return;
    for (engine::Json& o : objects) {
        if (!o.is_object() || o.value("name", "") != vehicle.get<std::string>() || !o.contains("template"))
            continue;
        o["template"] = model;
        retagColourHolders(o, id);
        (*chooser)["TruckID"] = id;
        // Written only once a template has really been swapped, so a chosen vehicle that was
        // refused still reads as -1.
        ultima.TruckID = id;
        ultima.modelo = model;
        return;
    }
}

}  // namespace game
