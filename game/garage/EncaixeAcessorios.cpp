/*
 * Fits the accessories under this object to the parent vehicle, once at start. Anchors found by
 * path are turned into vehicle-local points, offsets are added there, and the result goes back to
 * world space, so the offsets turn with the vehicle. Flaps and skirts are placed from the extent
 * of the wheel colliders instead. A missing anchor, accessory or set of wheels leaves the parts
 * that depend on it where they were.
 */
#include "game/garage/EncaixeAcessorios.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/WheelCollider.h"

namespace game {

namespace {

using engine::Vector3;

// Walks the path one name at a time through direct children: "Lameiro/Esq" finds "Lameiro", then
// "Esq" beneath it. Among children with the same name the last one wins, and a missing step gives
// null.
engine::GameObject* below(engine::GameObject* root, const std::string& path) {
    engine::GameObject* o = root;
    size_t start = 0;
    while (o && start <= path.size()) {
        size_t end = path.find('/', start);
        std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        engine::GameObject* next = nullptr;
        for (engine::Transform* c : o->transform().children())
            if (c->gameObject()->name == name) next = c->gameObject();
        o = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return o;
}

}  // namespace

void EncaixeAcessorios::onStart() {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    engine::GameObject* vehicle = parent->gameObject();
    engine::Transform& vt = vehicle->transform();
    auto anchor = [&](const char* path) -> std::optional<Vector3> {
        engine::GameObject* o = below(vehicle, path);
        if (!o) return std::nullopt;
        return vt.InverseTransformPoint(o->transform().position());
    };
    auto place = [&](const char* name, const Vector3& local) {
        if (engine::GameObject* o = below(gameObject(), name))
            o->transform().setPosition(vt.TransformPoint(local));
    };

    if (auto roof = anchor("Effects/LightSources/Beacon")) {
        place("AntenaPx", *roof + Vector3(-0.8f, 0.0f, -0.5f));
        place("Buzina", *roof + Vector3(0.55f, 0.02f, -0.3f));
        place("Defletor1", *roof + Vector3(0.0f, 0.02f, -0.9f));
        place("Defletor2", *roof + Vector3(0.0f, 0.02f, -0.9f));
        place("LuzInterna", *roof + Vector3(0.0f, -0.8f, -0.9f));
    }
    if (auto exhaust = anchor("Effects/Emitters/Exhaust")) place("Foguinho", *exhaust);
    if (auto l = anchor("Effects/LightSources/HeadL")) place("FarolL", *l + Vector3(0, 0, 0.05f));
    if (auto r = anchor("Effects/LightSources/HeadR")) place("FarolR", *r + Vector3(0, 0, 0.05f));

    std::vector<engine::WheelCollider*> wheels =
        vehicle->GetComponentsInChildren<engine::WheelCollider>(true);
    if (wheels.empty()) return;
    // The start values for front and rear lie far outside real positions, so the first wheel
    // replaces both.
    float front = -1e30f, rear = 1e30f, track = 0.0f, y = 0.0f, radius = 0.0f;
    for (engine::WheelCollider* w : wheels) {
        Vector3 p = vt.InverseTransformPoint(w->transform().position());
        front = std::max(front, p.z);
        rear = std::min(rear, p.z);
        track = std::max(track, std::fabs(p.x));
        // Unlike the extremes around it, this height comes from the last wheel visited, lowered by
        // half its suspension distance.
        y = p.y - w->suspensionDistance * 0.5f;
        radius = std::max(radius, w->radius);
    }
    if (engine::GameObject* flaps = below(gameObject(), "Lameiro")) {
        // The parent moves before its two sides, because moving it afterwards would carry them
        // along. With rear at -3 and radius 0.5 the flaps sit at z = -3 - 0.5 - 0.25 = -3.75, just
        // behind the last wheel.
        flaps->transform().setPosition(vt.TransformPoint({0, y, rear - radius - 0.25f}));
        place("Lameiro/Esq", {-track, y, rear - radius - 0.25f});
        place("Lameiro/Dir", {track, y, rear - radius - 0.25f});
    }
    if (engine::GameObject* skirts = below(gameObject(), "Carenagem")) {
        // The skirts fill the gap between the axles: front 2, rear -3 and radius 0.5 give a centre
        // of -0.5 and a length of 5 - 1 - 0.8 = 3.2. The floor of 0.6 keeps a short wheelbase from
        // giving a zero or negative scale.
        float z = (front + rear) * 0.5f, length = std::max(0.6f, front - rear - 2.0f * radius - 0.8f);
        skirts->transform().setPosition(vt.TransformPoint({0, y, z}));
        for (const char* side : {"Carenagem/Esq", "Carenagem/Dir"})
            if (engine::GameObject* s = below(gameObject(), side)) {
                Vector3 sc = s->transform().localScale();
                // The length goes straight in as the local Z scale; width and height keep their
                // own.
                s->transform().setLocalScale({sc.x, sc.y, length});
            }
        place("Carenagem/Esq", {-(track + 0.1f), y, z});
        place("Carenagem/Dir", {track + 0.1f, y, z});
    }
}

}  // namespace game
