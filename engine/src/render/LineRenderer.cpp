/*
 * Holds the points and look of a line and converts them into a strip item for drawing. The
 * material is built once, by whichever of onCreate, builtMaterial or fill needs it first, and then
 * reused. Filling an item replaces its points and width samples, so the same item can be used
 * again.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

LineRenderer::LineRenderer() {
    // An empty shader name makes the record build no material, so a line that is never given one
    // has a null material and logs no error.
    material.shader.clear();
}

void LineRenderer::setPositionCount(int count) {
    // Negative counts become 0 and large ones stop at kMaxPositions; points that still fit keep
    // their values.
    positions.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPositions)));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    // An index past the end is ignored rather than growing the line, so the count must be set
    // first. The warning needs the object's path and is skipped when there is no object.
    if (index < 0 || index >= positionCount()) {
        if (gameObject())
            runtime().log().warning(gameObject()->path() + ": LineRenderer.SetPosition: index " +
                                    std::to_string(index) + " is outside 0…" +
                                    std::to_string(positionCount() - 1));
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& list) {
    positions = list;
}

void LineRenderer::ensureBuilt() const {
    if (built_) return;
    // Set before building, so a failed build is reported once and not tried again on each call.
    built_ = true;
    std::string error;
    material_ = material.build(gameObject() ? runtime().options().contentDir : std::string(), error);
    if (!error.empty() && gameObject())
        runtime().log().error(gameObject()->path() + ": LineRenderer.material: " + error);
}

void LineRenderer::onCreate() {
    ensureBuilt();
}

const Material* LineRenderer::builtMaterial() const {
    ensureBuilt();
    return material_.get();
}

void LineRenderer::fill(LineStripItem& out) const {
    const Transform& t = transform();
    out.points.clear();
    if (useWorldSpace) {
        out.points.assign(positions.begin(), positions.end());
    } else {
        Matrix4x4 m = t.localToWorldMatrix();
        out.points.reserve(positions.size());
        for (const Vector3& p : positions) out.points.push_back(m.MultiplyPoint3x4(p));
    }
    out.widthCurve.clear();
    const auto& keys = widthCurve.keys;
    // One key means a constant width, and no keys leave the curve empty.
    if (keys.size() == 1) {
        out.widthCurve.push_back({0.0f, keys[0].value});
    } else if (keys.size() > 1) {
        // The renderer interpolates linearly; sample the spline finely enough that the difference does
        // not show on a line a few pixels wide.
        float t0 = keys.front().time, t1 = keys.back().time;
        // Eight samples per key up to 64: 3 keys give 24, and 8 or more give 64. Dividing by
        // samples - 1 puts the first and last sample on the end keys.
        int samples = std::clamp(static_cast<int>(keys.size()) * 8, 2, 64);
        for (int i = 0; i < samples; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(samples - 1);
            float time = t0 + (t1 - t0) * u;
            out.widthCurve.push_back({time, widthCurve.Evaluate(time)});
        }
    }
    out.widthMultiplier = widthMultiplier;
    out.startColor = startColor;
    out.endColor = endColor;
    // This is a plain pointer into material_, so the item must not outlive the material held here.
    out.material = builtMaterial();
    out.alignment = alignment;
    out.alignmentNormal = t.forward();
    out.loop = loop;
    out.layer = gameObject()->layer();
}

}  // namespace engine

RV_DEFINE_TYPE(engine::LineRenderer)
