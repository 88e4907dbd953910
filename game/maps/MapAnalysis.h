// What the words in a custom map's object names mean to the game: which parts collide, which carry a
// tag, a lamp, see-through materials or belong to the minimap. It works on the reader's plain model, so
// the map screen, the `map-info` command and the tests share one set of rules.
//
// Markers are case-sensitive substrings of a part's name and a part may carry several; each applies, in
// the order of kMapMarkers. Only parts with a mesh get markers, and every part the reader returns has one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/obj/ObjModel.h"

namespace game {

inline constexpr const char* kMarkerCollider = "_gencol_";
inline constexpr const char* kMarkerDirt = "_dirt_";
inline constexpr const char* kMarkerOpen = "posopen";
inline constexpr const char* kMarkerLight = "_light_";
inline constexpr const char* kMarkerTransparent = "_transparent_";
inline constexpr const char* kMarkerMinimap = "_minimap_";
inline constexpr const char* kMapMarkers[] = {kMarkerCollider, kMarkerDirt,        kMarkerOpen,
                                              kMarkerLight,    kMarkerTransparent, kMarkerMinimap};

inline constexpr const char* kDirtTag = "dirt";
inline constexpr const char* kOpenTag = "open";
// The layer the GPS route lines are drawn on; the minimap camera sees it.
inline constexpr int kMinimapLayer = 8;

struct MapPartInfo {
    std::string name;
    std::size_t vertices = 0;
    std::size_t triangles = 0;
    bool collider = false;     // gets a mesh collider built from its own mesh
    std::string tag;           // empty when the part keeps the default tag
    bool light = false;        // gets a point light
    bool transparent = false;  // every material gets the transparent cut-out shader
    bool castShadows = true;
    bool minimap = false;  // its material becomes the map's minimap material
    int layer = 0;
    // Where the point light goes: the centre of the part, so a lamp's light sits in the lamp.
    engine::Vector3 lightPosition;
};

// One entry per part, in the reader's order.
std::vector<MapPartInfo> analyzeMap(const engine::ObjModel& model);
MapPartInfo analyzePart(const engine::ObjPart& part);

}  // namespace game
