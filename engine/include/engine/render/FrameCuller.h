// Which draw items a camera sees: culling mask, per-layer cull distances, the quality's draw
// distance and the view frustum; meshes whose vertices all sit at one point fill no pixel and are left
// out too (an unused skid-mark ring: thousands of triangles the GL would still have to set up), and so are
// objects too small on screen to fill a pixel (a far truck's lamps, hubs and cab parts: each a draw call
// for nothing). Kept apart from the GPU so it can be tested and measured alone.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Frustum {
  public:
    // Planes of the clip volume of `viewProjection` (OpenGL clip conventions).
    static Frustum fromMatrix(const Matrix4x4& viewProjection);
    bool intersects(const Bounds& b) const;
    bool contains(const Vector3& p) const;

  private:
    std::array<Vector4, 6> planes_{};
};

class FrameCuller {
  public:
    // Indices of `frame.draws` the camera draws, in list order. `aspect` is the camera's
    // width/height on its target.
    static void cull(const RenderFrame& frame, const CameraView& camera, float aspect,
                     std::vector<uint32_t>& out);
    // Whether a mesh with these bounds can fill any pixel at all.
    static bool hasExtent(const Bounds& meshBounds) {
        return meshBounds.extents.x > 0 || meshBounds.extents.y > 0 || meshBounds.extents.z > 0;
    }
    // Objects whose bounding sphere spans less than this share of the view's height are not drawn: under
    // 1.5 pixels across on a 720-line screen, so that what is left out covers a pixel at most.
    static constexpr float kSmallestOnScreen = 1.0f / 480;
    // Whether a box (world space) is too small on this camera's screen to be drawn.
    static bool tooSmallToSee(const CameraView& camera, const Bounds& worldBounds);
    // Whether a box on `layer` passes the mask and distance tests (not the frustum).
    static bool withinDistance(const CameraView& camera, const Bounds& worldBounds, int layer,
                               float drawDistance);
};

}  // namespace engine
