// Process-wide render state that several components and the static addresses share: the scene's
// render settings (fog, ambient, sky, sun), the quality level in force, render textures by name (a
// mirror camera draws into one, a material shows it) and images loaded from the content folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RenderGlobals {
  public:
    static RenderSettings& settings();
    static QualitySettings& quality();
    // The object whose light is the sun (0 = the brightest directional light).
    static uint64_t sunObject();
    static void setSunObject(uint64_t objectId);

    // The render texture of that name, created at `width`×`height` when none is alive. An existing one
    // keeps its size unless `resize` is set (the camera that draws into it decides its size).
    static std::shared_ptr<RenderTexture> renderTexture(const std::string& name, int width = 256,
                                                        int height = 256, bool resize = false);
    // An image file under `contentDir`, decoded once and shared while anything holds it. Absolute
    // paths and paths that climb out of the content folder are refused. Null with `error` set on
    // failure.
    static std::shared_ptr<Texture2D> loadTexture(const std::string& contentDir, const std::string& path,
                                                  std::string& error);

    // A mesh file under `contentDir` (".rvm" as the generators write it, or ".obj" with all its parts in
    // one mesh, one submesh per material), read once and shared while anything holds it. The same path
    // rules as for textures. Null with `error` set on failure.
    static std::shared_ptr<const Mesh> loadMesh(const std::string& contentDir, const std::string& path,
                                                std::string& error);

    // Back to the defaults (a new game session): settings, quality level, sun and cached assets.
    static void reset();
};

}  // namespace engine
