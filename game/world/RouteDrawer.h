// The two line strips of the GPS: the route itself and the short strip from the vehicle to the
// route's first point. Both live on their own objects on layer 8, turned to lie flat and face up, so
// the minimap camera shows them and a main camera that leaves layer 8 out does not.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialRecord.h"

namespace game {

class RouteDrawer : public engine::Component {
    RV_COMPONENT(RouteDrawer)
  public:
    static constexpr int LinesLayer = 8;

    RouteDrawer();

    engine::MaterialRecord materialLinha;
    float larguraLinha = 2.0f;  // metres
    // Built by Init from `larguraLinha`: the same width along the whole strip.
    engine::AnimationCurve curva;
    engine::LineRenderer* line = nullptr;
    engine::LineRenderer* line2 = nullptr;

    // Creates the strip objects; later calls keep the existing ones.
    void Init();
    void DesenharRota(const std::vector<engine::Vector3>& positions);
    void LinhaPlayer(const engine::Vector3& from, const engine::Vector3& to);
    void AtivarLinhas();
    void DesativarLinhas();

    void onStart() override;
    void onDestroy() override;

  private:
    engine::LineRenderer* makeStrip(const char* name);
    bool alive(const engine::LineRenderer* strip) const;

    // The strip objects this drawer made, removed with it.
    std::vector<engine::GameObject*> owned_;
};

RV_DESCRIBE(RouteDrawer) {
    RV_BASE(engine::Component);
    RV_FIELD(materialLinha);
    RV_FIELD(larguraLinha);
    RV_FIELD(curva);
    RV_FIELD(line);
    RV_FIELD(line2);
    RV_OP(Init);
    RV_OP(DesenharRota);
    RV_OP(LinhaPlayer);
    RV_OP(AtivarLinhas);
    RV_OP(DesativarLinhas);
}

}  // namespace game

RV_EXTERN_TYPE(game::RouteDrawer)
