// Turns a map read from an OBJ file into scene objects, on the main thread: a root object with one child
// per part (named as in the file, in the file's order), each with its mesh, a renderer whose materials use
// the diffuse shader with the file's colours and textures, and then the game meaning of the words in its
// name (MapAnalysis): a mesh collider, the "dirt" or "open" tag, a point light, the see-through cut-out
// shader without shadows, the minimap material on the minimap layer.
//
// Each part's object sits at the centre of its bounds with its mesh around it, so a lamp's light is where
// the lamp is and a part's position says where it is on the map.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/obj/ObjModel.h"
#include "game/maps/MapAnalysis.h"

namespace engine {
class MaterialAsset;
class Shader;
}  // namespace engine

namespace game {

struct ObjMapStyle {
    const engine::Shader* diffuse = nullptr;      // null: "Diffuse"
    const engine::Shader* transparent = nullptr;  // null: "Legacy Shaders/Transparent/Cutout/Diffuse"
    engine::MaterialAsset* minimap = nullptr;     // null: minimap parts keep their own materials
};

class ObjMapBuilder {
  public:
    // Builds the model under `parent` (or as a scene root) in a root object called `name`, which gets a
    // mesh collider of its own, and marks every part. Returns the root.
    static engine::GameObject* build(engine::Runtime& rt, const engine::ObjModel& model,
                                     const ObjMapStyle& style, const std::string& name,
                                     engine::Transform* parent = nullptr);
    // The markers' effects on one part object that already has its mesh and renderer.
    static void applyMarkers(engine::GameObject& part, const engine::ObjPart& source, const MapPartInfo& info,
                             const ObjMapStyle& style);
};

}  // namespace game
