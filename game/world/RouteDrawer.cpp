#include "game/world/RouteDrawer.h"

#include "engine/core/Runtime.h"

namespace game {

RouteDrawer::RouteDrawer() {
    // No shader: the strip draws in its own flat colour until the scene names a material.
    materialLinha.shader.clear();
}

bool RouteDrawer::alive(const engine::LineRenderer* strip) const {
    return strip && !strip->isDestroyed() && runtime().isAlive(strip->gameObject());
}

engine::LineRenderer* RouteDrawer::makeStrip(const char* name) {
    engine::GameObject* o = runtime().CreateGameObject(name);
    // Built switched off so the strip's material is read from the finished settings when it is created.
    o->SetActive(false);
    o->setLayer(LinesLayer);
    o->transform().setLocalEulerAngles({90, 0, 0});
    auto* strip = o->AddComponent<engine::LineRenderer>();
    strip->widthCurve = curva;
    strip->material = materialLinha;
    strip->numCornerVertices = 4;
    strip->numCapVertices = 4;
    strip->alignment = engine::LineAlignment::TransformZ;
    strip->castShadows = false;
    // Nothing to show until guidance is switched on: a strip of coincident points would still draw
    // its round caps at the origin.
    strip->setEnabled(false);
    o->SetActive(true);
    owned_.push_back(o);
    return strip;
}

void RouteDrawer::Init() {
    if (!gameObject() || (alive(line) && alive(line2))) return;
    curva = engine::AnimationCurve({{0, larguraLinha, 0, 0}, {1, larguraLinha, 0, 0}});
    if (!alive(line)) line = makeStrip("LineRenderer");
    if (!alive(line2)) {
        line2 = makeStrip("LineRenderer2");
        line2->setPositionCount(2);
    }
}

void RouteDrawer::onStart() {
    Init();
}

void RouteDrawer::onDestroy() {
    // Only the objects are checked: when the scene unloads, the strips may already be gone.
    for (engine::GameObject* o : owned_)
        if (runtime().isAlive(o)) runtime().Destroy(o);
    owned_.clear();
    line = line2 = nullptr;
}

void RouteDrawer::DesenharRota(const std::vector<engine::Vector3>& positions) {
    Init();
    if (!alive(line)) return;
    line->setPositionCount(static_cast<int>(positions.size()));
    line->SetPositions(positions);
}

void RouteDrawer::LinhaPlayer(const engine::Vector3& from, const engine::Vector3& to) {
    Init();
    if (!alive(line2)) return;
    line2->setPositionCount(2);
    line2->SetPosition(0, from);
    line2->SetPosition(1, to);
}

void RouteDrawer::AtivarLinhas() {
    Init();
    for (engine::LineRenderer* strip : {line, line2})
        if (alive(strip)) strip->setEnabled(true);
}

void RouteDrawer::DesativarLinhas() {
    for (engine::LineRenderer* strip : {line, line2})
        if (alive(strip)) strip->setEnabled(false);
}

}  // namespace game

RV_DEFINE_TYPE(game::RouteDrawer)
