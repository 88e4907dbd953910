// A line strip through a list of points (the GPS route): width along the line from a curve times a
// multiplier, a colour fading from start to end, facing the camera or lying in its object's plane
// (alignment TransformZ: a route drawn flat on the minimap layer).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderReflection.h"

namespace engine {

class LineRenderer : public Component {
    RV_COMPONENT(LineRenderer)
  public:
    LineRenderer();

    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // false: positions are in the object's local frame
    bool loop = false;
    // Width over the line's length (time 0…1); empty = 1.
    AnimationCurve widthCurve;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    MaterialRecord material;  // empty shader = plain vertex colour
    LineAlignment alignment = LineAlignment::View;
    int numCornerVertices = 0;
    int numCapVertices = 0;
    bool castShadows = false;

    // More points than any route needs; a count read from data beyond it is refused.
    static constexpr int kMaxPositions = 1 << 20;
    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin or drops the last ones (0…kMaxPositions).
    void setPositionCount(int count);
    // Out-of-range indices are ignored with a warning.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& list);
    float startWidth() const {
        return widthCurve.keys.empty() ? widthMultiplier : widthCurve.Evaluate(0) * widthMultiplier;
    }

    const Material* builtMaterial() const;
    // The strip as the renderer takes it (world-space points, width keys sampled from the curve).
    void fill(LineStripItem& out) const;
    void onCreate() override;

  private:
    void ensureBuilt() const;
    mutable bool built_ = false;
    mutable std::shared_ptr<Material> material_;
};

RV_DESCRIBE(LineRenderer) {
    RV_BASE(Component);
    RV_FIELD(positions);
    RV_FIELD(useWorldSpace);
    RV_FIELD(loop);
    RV_FIELD(widthCurve);
    RV_FIELD(widthMultiplier);
    RV_FIELD(startColor);
    RV_FIELD(endColor);
    RV_FIELD(material);
    RV_FIELD(alignment);
    RV_FIELD(numCornerVertices);
    RV_FIELD(numCapVertices);
    RV_FIELD(castShadows);
    b.property(
        "positionCount", [](const LineRenderer& l) { return l.positionCount(); },
        [](LineRenderer& l, int n) -> std::string {
            if (n < 0 || n > LineRenderer::kMaxPositions)
                return "must be 0…" + std::to_string(LineRenderer::kMaxPositions) + ", got " +
                       std::to_string(n);
            l.setPositionCount(n);
            return {};
        });
}

}  // namespace engine

RV_EXTERN_TYPE(engine::LineRenderer)
