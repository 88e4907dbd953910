// Merging meshes into one: each part is a mesh (or one of its submeshes) with a transform into the
// merged mesh's own space and the submesh it goes to. Normals follow the inverse transpose, so parts
// scaled unevenly still light correctly; a part whose transform mirrors it has its triangles turned
// back to front-facing. Past 65 535 vertices the merged mesh switches to 32-bit indices.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderResult.h"

namespace engine {

struct MeshPart {
    const Mesh* mesh = nullptr;
    Matrix4x4 transform;  // from the part's space into the merged mesh's
    int submesh = -1;     // the part's submesh to take; -1 = all of them
    int target = 0;       // the merged mesh's submesh it goes to (all of a part's submeshes go there)
};

// Replaces `out` with the merge of `parts`, in order.
RenderResult mergeMeshes(const std::vector<MeshPart>& parts, Mesh& out);

}  // namespace engine
