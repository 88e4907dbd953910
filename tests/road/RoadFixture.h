// Small scenes for the road's charges: flat ground, the scene controller and the real test truck (three
// box colliders on its body, all tagged "Player"), and whatever volumes a test adds. Trigger hooks are
// driven either by the physics (the truck put into a volume) or by calling them with the truck's own
// colliders, which is how a trailer following the cab is played out step by step.
#pragma once

#include "../economy/FreightFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/store/PrefStore.h"

namespace road_test {

using engine::Json;

class RoadFixture : public freight_test::FreightFixture {
  protected:
    Json objects = Json::array();

    void SetUp() override {
        FreightFixture::SetUp();
        // A second of silence, looped by the pump and the siren.
        engine::ClipLibrary::add(
            std::make_shared<engine::AudioClip>("bomba", 8000, 1, std::vector<float>(8000, 0.0f)));
        objects.push_back(
            {{"name", "Ground"},
             {"position", {0, -0.5, 0}},
             {"components", Json::array({{{"type", "BoxCollider"}, {"size", {1000, 1, 1000}}}})}});
        objects.push_back({{"name", "MainControl"},
                           {"template", "MainControl"},
                           {"set", {{":RodoSceneController.startingVehicleName", "PlayerVehicle"}}}});
        objects.push_back(
            {{"name", "DataHolder"}, {"tag", "DATA"}, {"components", Json::array({{{"type", "DataGame"}}})}});
    }
    void addTruck(const std::string& name, engine::Vector3 at, Json children = Json::array()) {
        objects.push_back({{"name", name},
                           {"template", "truck"},
                           {"position", {at.x, at.y + 0.8, at.z}},
                           {"children", children}});
    }
    static Json volume(const std::string& name, engine::Vector3 at, Json component,
                       engine::Vector3 size = {8, 4, 4}) {
        return Json{
            {"name", name},
            {"position", {at.x, at.y, at.z}},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}},
                          component})}};
    }
    void loadObjects() { load(Json{{"objects", objects}}); }

    std::vector<engine::Collider*> colliders(const std::string& name) {
        std::vector<engine::Collider*> out;
        for (const auto& c : find(name)->components())
            if (auto* col = dynamic_cast<engine::Collider*>(c.get())) out.push_back(col);
        return out;
    }
    template <class T>
    void enterAll(T& target, const std::string& vehicle) {
        for (engine::Collider* c : colliders(vehicle)) target.onTriggerEnter(c);
    }
    template <class T>
    void exitAll(T& target, const std::string& vehicle) {
        for (engine::Collider* c : colliders(vehicle)) target.onTriggerExit(c);
    }
    engine::PrefStore& store() { return rt->prefs(); }
};

}  // namespace road_test
