// The triangle mesh a part's mesh collider is built from: all of the part's triangles, whatever their
// material, over one welded vertex list. The reader splits a vertex wherever its texture coordinate or
// normal changes; a collider wants those seams closed, so that neighbouring triangles share their edges
// and a wheel rolling across a seam meets one surface rather than two touching ones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/obj/ObjModel.h"

namespace game {

struct MapColliderMesh {
    std::vector<engine::Vector3> positions;
    std::vector<std::uint32_t> indices;  // three per triangle
};

MapColliderMesh buildColliderMesh(const engine::ObjPart& part);

}  // namespace game
