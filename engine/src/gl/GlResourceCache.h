// GPU copies of meshes, textures, render textures and terrains, keyed by the resource's id and
// refreshed when its version changes. Entries not used for a while are freed, so resources that
// were destroyed on the CPU side do not hold GPU memory for ever.
#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Interleaved vertex as uploaded: position, normal, uv, colour, tangent (xyz + handedness).
struct GpuVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;
    float tx, ty, tz, tw;
};
// Points attributes 0–4 of the bound vertex array at the bound GpuVertex buffer, in the order above.
void setGpuVertexLayout();

struct GpuMesh {
    struct Range {
        size_t offsetBytes = 0;
        GLsizei count = 0;
    };
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
    std::vector<Range> submeshes;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    int width = 0, height = 0, samples = 1;
    bool hasDepth = true;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
};

struct GpuTerrain {
    GLuint vao = 0, vbo = 0, ibo = 0, control = 0;
    GLsizei indexCount = 0;
    Bounds localBounds;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
    bool valid = false;
};

class GlResourceCache {
  public:
    GlResourceCache();
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    void beginFrame(uint64_t frame, AnisotropicFiltering aniso) {
        frame_ = frame;
        aniso_ = aniso;
    }

    // Null when the mesh has nothing to draw.
    const GpuMesh* mesh(const Mesh& m);
    // The GL texture for a texture resource; `fallback` when null.
    GLuint texture(const Texture* t, GLuint fallback);
    GpuTarget& renderTarget(const RenderTexture& rt);
    // Null when the render texture was never drawn into.
    const GpuTarget* findRenderTarget(const RenderTexture& rt) const;
    const GpuTerrain* terrain(const TerrainItem& t);
    // Scratch colour(+depth) targets for post-processing and scaled drawing, by slot.
    GpuTarget& scratch(int slot, int width, int height, int samples, bool depth);

    void releaseUnused(uint64_t maxAge);

    GLuint white() const { return white_; }
    GLuint flatNormal() const { return flatNormal_; }
    GLuint dummyShadow() const { return dummyShadow_; }

    static void createTarget(GpuTarget& t, int width, int height, int samples, bool depth);
    static void destroyTarget(GpuTarget& t);

  private:
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
        int appliedAniso = -1;
        TextureWrapMode wrap = TextureWrapMode::Repeat;
        FilterMode filter = FilterMode::Bilinear;
        bool mips = false;
    };
    void upload(GpuMesh& g, const Mesh& m);
    void applySampling(GpuTexture& g, const Texture& t);

    uint64_t frame_ = 0;
    AnisotropicFiltering aniso_ = AnisotropicFiltering::Enable;
    float maxAniso_ = 1.0f;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuTarget> targets_;
    std::unordered_map<uint64_t, GpuTerrain> terrains_;
    std::unordered_map<int, GpuTarget> scratch_;
    GLuint white_ = 0, flatNormal_ = 0, dummyShadow_ = 0;
    std::vector<GpuVertex> vertexScratch_;
};

}  // namespace engine
