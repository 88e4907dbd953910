#include "game/maps/MapAnalysis.h"

namespace game {

namespace {

bool has(const std::string& name, const char* marker) {
    return name.find(marker) != std::string::npos;
}

}  // namespace

MapPartInfo analyzePart(const engine::ObjPart& part) {
    MapPartInfo info;
    info.name = part.name;
    info.vertices = part.vertexCount();
    info.triangles = part.triangleCount();
    if (info.triangles == 0) return info;  // no mesh, nothing to mark
    // Applied in the table's order, so with both tag markers the later one, "open", is what stays.
    if (has(part.name, kMarkerCollider)) info.collider = true;
    if (has(part.name, kMarkerDirt)) info.tag = kDirtTag;
    if (has(part.name, kMarkerOpen)) info.tag = kOpenTag;
    if (has(part.name, kMarkerLight)) {
        info.light = true;
        info.lightPosition = part.boundsCenter();
    }
    if (has(part.name, kMarkerTransparent)) {
        info.transparent = true;
        info.castShadows = false;
    }
    if (has(part.name, kMarkerMinimap)) {
        info.minimap = true;
        info.layer = kMinimapLayer;
    }
    return info;
}

std::vector<MapPartInfo> analyzeMap(const engine::ObjModel& model) {
    std::vector<MapPartInfo> parts;
    parts.reserve(model.parts.size());
    for (const engine::ObjPart& part : model.parts) parts.push_back(analyzePart(part));
    return parts;
}

}  // namespace game
