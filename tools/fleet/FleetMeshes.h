// The fleet's mesh generator: turns the parts lists of content/fleet/meshes.json (boxes, cylinders and
// spheres with a placement and a material slot, written by fleet_templates.py) into one merged mesh per
// vehicle body, wheel, trailer or load, one submesh per material slot, and writes them as ".rvm" files
// under the content folder. A vehicle drawn from a handful of merged meshes costs a few draw calls instead
// of one per part.
//
// The paint submesh (the description's "skin" slot) gets texture coordinates a skin image maps onto: each
// side of the vehicle shows the whole image upright and unmirrored, spread over the painted panels' extent
// on that side (left, right, front, back; the roof and the underside see it from above), so one picture
// dresses the whole body. The other submeshes keep the primitives' own coordinates.
#pragma once

#include <string>

#include "engine/core/Json.h"
#include "engine/render/Mesh.h"

namespace fleetgen {

// Builds one mesh from its description ({"submeshes", "skin", "parts": [...]}); "" or an error naming
// what is wrong.
std::string buildMesh(const nlohmann::json& desc, engine::Mesh& out);

struct BuildReport {
    std::string error;
    int meshes = 0;
    size_t triangles = 0;
};

// Reads the description file and writes every mesh under `contentDir` (each at its "file" path).
BuildReport buildAll(const std::string& descriptionPath, const std::string& contentDir);

}  // namespace fleetgen
