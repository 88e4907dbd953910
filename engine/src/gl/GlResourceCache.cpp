/*
 * Builds GL objects from CPU-side meshes, textures, render textures and terrains, and keeps them
 * in maps so that repeated draws reuse them. A lookup such as mesh() or terrain() finds its entry,
 * stamps it with frame_, and uploads again when the stored version differs from the source's.
 * Scratch targets are instead keyed by slot and rebuilt when their size, sample count or depth
 * setting changes. releaseUnused() later compares the stamps with frame_ and frees entries that
 * have gone unrequested for too long. Everything here needs a current GL context, and uploads
 * change the texture, vertex array and framebuffer bindings.
 */
#include "GlResourceCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/RenderResult.h"

namespace engine {

namespace {

// Makes a 1×1 texture of one colour and leaves it bound. The filters must be set because GL's
// default minification filter expects mipmaps, and with level 0 alone the texture would be
// incomplete.
GLuint solidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const uint8_t px[4] = {r, g, b, a};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

uint8_t toByte(float f) {
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Both the vertex array and the vertex buffer must be bound before this call, since each
// glVertexAttribPointer records the current GL_ARRAY_BUFFER in the vertex array. Attribute
// locations 0 to 4 are position, normal, uv, colour and tangent, and shaders drawing these buffers
// have to use the same numbers.
void setGpuVertexLayout() {
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
    glEnableVertexAttribArray(3);
    // GL_TRUE makes the shader see colour bytes as 0 to 1, so 255 arrives as 1.0. The offset is
    // that of r, which relies on r, g, b and a being adjacent bytes.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, r)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, tx)));
}

GlResourceCache::GlResourceCache() {
    white_ = solidTexture(255, 255, 255, 255);
    // Under the usual value × 2 − 1 decoding, 128 of 255 is about 0.004 and 255 is 1, so this
    // texel is very nearly the unperturbed normal (0, 0, 1).
    flatNormal_ = solidTexture(128, 128, 255, 255);
    glGenTextures(1, &dummyShadow_);
    glBindTexture(GL_TEXTURE_2D, dummyShadow_);
    // All bits set is depth 1.0, the far end. With the LEQUAL comparison below, a reference depth
    // from 0 to 1 passes, so sampling this texture reports no shadow.
    const uint32_t one = 0xFFFFFFFFu;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &one);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (GLEW_EXT_texture_filter_anisotropic) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAniso_);
        // Empties the GL error queue, including errors raised before this constructor, so that
        // none of them is blamed on a later call.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

// The GL context must still be current here. Names that were never generated are zero, as in a
// terrain entry that failed validation and owns only a vertex array, and GL ignores zero in these
// delete calls.
GlResourceCache::~GlResourceCache() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : targets_) destroyTarget(t);
    for (auto& [id, t] : scratch_) destroyTarget(t);
    for (auto& [id, t] : terrains_) {
        glDeleteVertexArrays(1, &t.vao);
        glDeleteBuffers(1, &t.vbo);
        glDeleteBuffers(1, &t.ibo);
        glDeleteTextures(1, &t.control);
    }
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &flatNormal_);
    glDeleteTextures(1, &dummyShadow_);
}

// Returns null for a mesh with no vertices or indices. Such a mesh still gets an entry holding its
// version, so the upload is not tried again until the version changes.
const GpuMesh* GlResourceCache::mesh(const Mesh& m) {
    GpuMesh& g = meshes_[m.id()];
    g.lastFrame = frame_;
    if (g.version != m.version()) upload(g, m);
    return g.submeshes.empty() ? nullptr : &g;
}

// Refills the buffers for the mesh's current version. The version is stored and the submesh list
// cleared before the empty check, so a mesh that has become empty stops drawing even though its
// old buffers remain allocated.
void GlResourceCache::upload(GpuMesh& g, const Mesh& m) {
    g.version = m.version();
    g.submeshes.clear();
    const auto& pos = m.vertices();
    if (pos.empty() || m.indexCount() == 0) return;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        setGpuVertexLayout();
        // The element buffer binding is stored in the vertex array, so binding it once here is
        // enough; later uploads get it back by binding g.vao.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
    }

    // Normals are rebuilt when a mesh comes without them so it still shades.
    Mesh normalsSource;
    const std::vector<Vector3>* normals = &m.normals();
    if (normals->empty()) {
        // The source mesh is const, so normals are computed on a copy. The copy is declared
        // outside this block because the normals pointer refers to it until the vertex loop has
        // finished.
        normalsSource = m;
        normalsSource.recalculateNormals();
        normals = &normalsSource.normals();
    }
    const auto& uv = m.uv();
    const auto& colors = m.colors();
    size_t n = pos.size();
    vertexScratch_.resize(n);
    // Per-vertex sums of the directions in which u and v grow. They stay empty without uvs, and
    // the vertex loop then writes the default tangent (1, 0, 0) with w = 1.
    std::vector<Vector3> tan(uv.empty() ? 0 : n), bit(uv.empty() ? 0 : n);
    if (!uv.empty()) {
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& t = m.triangles(s);
            for (size_t i = 0; i + 2 < t.size(); i += 3) {
                uint32_t a = t[i], b = t[i + 1], c = t[i + 2];
                Vector3 e1 = pos[b] - pos[a], e2 = pos[c] - pos[a];
                Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
                // Solves for the triangle's u and v directions from its edges. With e1 = (2, 0,
                // 0), e2 = (0, 0, 2), d1 = (1, 0) and d2 = (0, 1), det is 1, sdir is (2, 0, 0) and
                // tdir is (0, 0, 2). A det near zero means the uvs span no area, and dividing by
                // it would give huge or infinite vectors, so that triangle adds nothing.
                float det = d1.x * d2.y - d2.x * d1.y;
                if (std::fabs(det) < 1e-12f) continue;
                float r = 1.0f / det;
                Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
                Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
                // Adding to all three corners blends the directions of triangles that share a
                // vertex; the sum is normalised later.
                for (uint32_t k : {a, b, c}) {
                    tan[k] += sdir;
                    bit[k] += tdir;
                }
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        GpuVertex& v = vertexScratch_[i];
        const Vector3& nrm = (*normals)[i];
        v.px = pos[i].x, v.py = pos[i].y, v.pz = pos[i].z;
        v.nx = nrm.x, v.ny = nrm.y, v.nz = nrm.z;
        v.u = uv.empty() ? 0.0f : uv[i].x;
        v.v = uv.empty() ? 0.0f : uv[i].y;
        if (colors.empty()) {
            v.r = v.g = v.b = v.a = 255;
        } else {
            v.r = toByte(colors[i].r), v.g = toByte(colors[i].g), v.b = toByte(colors[i].b),
            v.a = toByte(colors[i].a);
        }
        Vector3 t{1, 0, 0};
        float w = 1.0f;
        if (!tan.empty()) {
            // Gram–Schmidt against the normal; the sign records whether uv space is mirrored.
            Vector3 o = (tan[i] - nrm * Vector3::Dot(nrm, tan[i])).normalized();
            // Stays at (1, 0, 0) if nothing was accumulated or the sum runs parallel to the
            // normal, because the projected vector then has no length.
            if (o.sqrMagnitude() > 0) t = o;
            // With normal (0, 0, 1) and tangent (1, 0, 0) the cross product is (0, 1, 0). An
            // accumulated v direction of (0, -1, 0) gives a negative dot product and w = -1. A
            // zero sum gives +1.
            w = Vector3::Dot(Vector3::Cross(nrm, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
        }
        v.tx = t.x, v.ty = t.y, v.tz = t.z, v.tw = w;
    }
    GLenum usage = m.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Unlike the element buffer, the GL_ARRAY_BUFFER binding is not part of the vertex array, so
    // it has to be bound again on the reuse path.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(GpuVertex)), vertexScratch_.data(),
                 usage);

    bool wide = m.indexFormat() == IndexFormat::UInt32;
    g.indexType = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    size_t elem = wide ? 4 : 2;
    std::vector<uint8_t> indexBytes(m.indexCount() * elem);
    size_t at = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.triangles(s);
        // Submeshes are packed one after another, and the stored offset is in bytes. With 6 and 3
        // indices at 16 bits, the entries are offset 0 count 6, then offset 12 count 3. A submesh
        // without triangles still gets an entry, so positions here match the mesh's submesh
        // numbers.
        g.submeshes.push_back({at * elem, static_cast<GLsizei>(t.size())});
        for (uint32_t idx : t) {
            if (wide) {
                reinterpret_cast<uint32_t*>(indexBytes.data())[at++] = idx;
            } else {
                reinterpret_cast<uint16_t*>(indexBytes.data())[at++] = static_cast<uint16_t>(idx);
            }
        }
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes.size()), indexBytes.data(),
                 usage);
    // Unbinding keeps later element buffer binds elsewhere from altering this vertex array.
    glBindVertexArray(0);
}

void GlResourceCache::applySampling(GpuTexture& g, const Texture& t) {
    bool mips = g.mips;
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    switch (t.filterMode) {
        case FilterMode::Point:
            minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case FilterMode::Bilinear:
            minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            break;
        case FilterMode::Trilinear:
            minFilter = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            break;
    }
    GLint wrap = t.wrapMode == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                 : t.wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                         : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    int level = 1;
    if (aniso_ == AnisotropicFiltering::Enable) level = std::max(t.anisoLevel, 1);
    // Forced filtering raises the level to at least 9: an anisoLevel of 4 becomes 9, while 16
    // stays 16. The value sent to GL is then capped at maxAniso_.
    if (aniso_ == AnisotropicFiltering::ForceEnable) level = std::max(t.anisoLevel, 9);
    if (maxAniso_ > 1.0f && mips) {
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::min(static_cast<float>(level), maxAniso_));
    }
    // Records the level before the hardware cap, which is what texture() compares against. Storing
    // the capped value would make that comparison fail on every call when the cap is lower.
    g.appliedAniso = level;
    g.wrap = t.wrapMode;
    g.filter = t.filterMode;
}

// Returns the GL name to sample, or the fallback for null. A render texture yields its colour
// attachment, creating the target if needed, which leaves framebuffer 0 bound. A Texture2D is left
// bound on the active texture unit.
GLuint GlResourceCache::texture(const Texture* t, GLuint fallback) {
    if (!t) return fallback;
    if (t->kind() == TextureKind::RenderTexture) {
        return renderTarget(static_cast<const RenderTexture&>(*t)).color;
    }
    const auto& tex = static_cast<const Texture2D&>(*t);
    GpuTexture& g = textures_[t->id()];
    g.lastFrame = frame_;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    if (g.version != t->version()) {
        g.version = t->version();
        g.mips = tex.mipChain();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     tex.data());
        if (g.mips) glGenerateMipmap(GL_TEXTURE_2D);
        applySampling(g, *t);
    } else {
        // Filter, wrap and anisotropy changes are picked up without a new version or a pixel
        // upload. This must compute the same level as applySampling(), or the parameters would be
        // set again on every call.
        int wanted = aniso_ == AnisotropicFiltering::Disable  ? 1
                     : aniso_ == AnisotropicFiltering::Enable ? std::max(t->anisoLevel, 1)
                                                              : std::max(t->anisoLevel, 9);
        if (wanted != g.appliedAniso || g.wrap != t->wrapMode || g.filter != t->filterMode)
            applySampling(g, *t);
    }
    return g.id;
}

// Replaces whatever t held, so GL names taken from it earlier become invalid. Color and the
// optional depth go on fbo; for more than one sample, msFbo gets separate multisampled
// renderbuffers. Nothing here copies those into color. Framebuffer 0 is bound on return, so
// callers bind their drawing target afterwards.
void GlResourceCache::createTarget(GpuTarget& t, int width, int height, int samples, bool depth) {
    destroyTarget(t);
    t.width = width;
    t.height = height;
    t.samples = samples;
    t.hasDepth = depth;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (depth) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // Storage allocated with a null pointer has undefined contents, so color starts as transparent
    // black in case it is sampled before anything is drawn.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    if (samples > 1) {
        glGenFramebuffers(1, &t.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
        glGenRenderbuffers(1, &t.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
        glGenRenderbuffers(1, &t.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // No multisampling at this size or count: draw without it.
            glDeleteFramebuffers(1, &t.msFbo);
            glDeleteRenderbuffers(1, &t.msColor);
            glDeleteRenderbuffers(1, &t.msDepth);
            t.msFbo = t.msColor = t.msDepth = 0;
            t.samples = 1;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Setting the names to zero allows repeated calls, and makes renderTarget() and scratch() see a
// missing fbo and rebuild. Size and version fields are left as they were.
void GlResourceCache::destroyTarget(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.msFbo) glDeleteFramebuffers(1, &t.msFbo);
    if (t.msColor) glDeleteRenderbuffers(1, &t.msColor);
    if (t.msDepth) glDeleteRenderbuffers(1, &t.msDepth);
    t.fbo = t.color = t.depth = t.msFbo = t.msColor = t.msDepth = 0;
}

// A new version rebuilds the whole target, which discards its previous contents.
GpuTarget& GlResourceCache::renderTarget(const RenderTexture& rt) {
    GpuTarget& t = targets_[rt.id()];
    t.lastFrame = frame_;
    if (!t.fbo || t.version != rt.version()) {
        createTarget(t, rt.width(), rt.height(), rt.antiAliasing(), rt.depth() > 0);
        t.version = rt.version();
    }
    return t;
}

// A pure lookup: it neither creates a target nor checks its version, and it does not refresh
// lastFrame, so calling it does not keep a target from being released.
const GpuTarget* GlResourceCache::findRenderTarget(const RenderTexture& rt) const {
    auto it = targets_.find(rt.id());
    return it == targets_.end() || !it->second.fbo ? nullptr : &it->second;
}

// One target per slot, so asking for a slot with different settings destroys what it held. After a
// refused multisample request, msFbo is zero while samples still shows the requested count; test
// msFbo to learn whether multisampling is in place.
GpuTarget& GlResourceCache::scratch(int slot, int width, int height, int samples, bool depth) {
    GpuTarget& t = scratch_[slot];
    t.lastFrame = frame_;
    if (!t.fbo || t.width != width || t.height != height || t.samples != samples || t.hasDepth != depth) {
        createTarget(t, width, height, samples, depth);
        // Keep the sample count asked for so a refused multisample target is not rebuilt each frame.
        t.samples = samples;
    }
    return t;
}

// Returns null when the height data cannot form a grid. That result is cached with the version, so
// the warning appears once per version instead of each frame.
const GpuTerrain* GlResourceCache::terrain(const TerrainItem& item) {
    GpuTerrain& g = terrains_[item.key];
    g.lastFrame = frame_;
    if (g.vao && g.version == item.version) return g.valid ? &g : nullptr;
    g.version = item.version;
    g.valid = false;
    int res = item.heightResolution;
    if (res < 2 || item.heights.size() < static_cast<size_t>(res) * res) {
        renderWarning("Terrain " + std::to_string(item.key) + ": " + std::to_string(item.heights.size()) +
                      " height samples do not make a " + std::to_string(res) + "×" + std::to_string(res) +
                      " grid; not drawn");
        // The early return above requires a vertex array, so an invalid terrain gets an empty one
        // to make its cached failure count.
        if (!g.vao) glGenVertexArrays(1, &g.vao);
        return nullptr;
    }
    // Large height fields are drawn from every n-th sample; the software rasteriser cannot afford
    // millions of triangles.
    int step = std::max(1, static_cast<int>(std::ceil((res - 1) / 256.0)));
    std::vector<int> samples;
    for (int i = 0; i < res - 1; i += step) samples.push_back(i);
    // The far edge is added separately because the step may not land on it. At resolution 300 the
    // loop ends at 298 and this adds 299, so the mesh still spans the full terrain size.
    samples.push_back(res - 1);
    int n = static_cast<int>(samples.size());
    // Clamping lets the normal calculation ask for neighbours beyond the border without reading
    // outside the array.
    auto h = [&](int x, int z) {
        x = std::clamp(x, 0, res - 1);
        z = std::clamp(z, 0, res - 1);
        return item.heights[static_cast<size_t>(z) * res + x] * item.size.y;
    };
    float dx = item.size.x / (res - 1), dz = item.size.z / (res - 1);
    std::vector<GpuVertex> verts(static_cast<size_t>(n) * n);
    float lo = 1e30f, hi = -1e30f;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            int sx = samples[static_cast<size_t>(i)], sz = samples[static_cast<size_t>(j)];
            GpuVertex& v = verts[static_cast<size_t>(j) * n + i];
            float y = h(sx, sz);
            lo = std::min(lo, y);
            hi = std::max(hi, y);
            v.px = sx * dx, v.py = y, v.pz = sz * dz;
            // The slope comes from the neighbouring height samples on each side, at full
            // resolution even when the grid skips samples. If height rises by 1 per unit of x, the
            // x part is -1 and the normal leans back towards -x.
            Vector3 nrm = Vector3{(h(sx - 1, sz) - h(sx + 1, sz)) / (2 * dx), 1.0f,
                                  (h(sx, sz - 1) - h(sx, sz + 1)) / (2 * dz)}
                              .normalized();
            v.nx = nrm.x, v.ny = nrm.y, v.nz = nrm.z;
            v.u = static_cast<float>(sx) / (res - 1);
            v.v = static_cast<float>(sz) / (res - 1);
            v.r = v.g = v.b = v.a = 255;
            v.tx = 1, v.ty = 0, v.tz = 0, v.tw = 1;
        }
    }
    // Indices are 32-bit because a full grid has 257 × 257 = 66049 vertices, more than 16 bits can
    // address.
    std::vector<uint32_t> idx;
    idx.reserve(static_cast<size_t>(n - 1) * (n - 1) * 6);
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            // a and b lie on one row, c and d on the next row in z. With n = 3 the first cell has
            // a = 0, b = 1, c = 3, d = 4, giving triangles 0, 3, 4 and 0, 4, 1.
            uint32_t a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            // Clockwise seen from above (+y).
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    }
    if (!g.vao) glGenVertexArrays(1, &g.vao);
    if (!g.vbo) glGenBuffers(1, &g.vbo);
    if (!g.ibo) glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(),
                 GL_STATIC_DRAW);
    setGpuVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(idx.size());
    // The height range covers only the vertices in the grid, not samples skipped by step.
    g.localBounds = Bounds::fromMinMax({0, lo, 0}, {item.size.x, hi, item.size.z});

    // Layer weights → one RGBA texel per alphamap sample.
    int ares = item.alphamapResolution;
    // One RGBA texel holds four weights, so layers past the fourth are ignored. The source index
    // still steps by the full layerCount, because the input stores all layers of a sample
    // together.
    int layers = std::clamp(item.layerCount, 0, 4);
    std::vector<uint8_t> control;
    int cw = 1;
    if (ares > 0 && layers > 0 &&
        item.alphamaps.size() >= static_cast<size_t>(ares) * ares * item.layerCount) {
        cw = ares;
        control.assign(static_cast<size_t>(ares) * ares * 4, 0);
        for (int z = 0; z < ares; ++z) {
            for (int x = 0; x < ares; ++x) {
                for (int l = 0; l < layers; ++l) {
                    float w = item.alphamaps[(static_cast<size_t>(z) * ares + x) * item.layerCount + l];
                    control[(static_cast<size_t>(z) * ares + x) * 4 + l] = toByte(w);
                }
            }
        }
    } else {
        if (ares > 0 && layers > 0) {
            renderWarning("Terrain " + std::to_string(item.key) + ": layer weights are shorter than " +
                          std::to_string(ares) + "×" + std::to_string(ares) + "×" +
                          std::to_string(item.layerCount) + "; drawing the first layer everywhere");
        }
        // A single texel with full weight in the first channel stands for the first layer
        // everywhere, also when the terrain has no layers or no alphamap.
        control = {255, 0, 0, 0};
    }
    if (!g.control) glGenTextures(1, &g.control);
    glBindTexture(GL_TEXTURE_2D, g.control);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cw, cw, 0, GL_RGBA, GL_UNSIGNED_BYTE, control.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Set only after all the uploads, so later calls with the same version can return this entry
    // directly.
    g.valid = true;
    return &g;
}

// Frees entries whose last request is more than maxAge frames old. With maxAge 60 and a last use
// in frame 100, an entry survives frame 160 and goes in frame 161. Scratch targets are not aged
// here; they last until their slot is rebuilt or the cache is destroyed.
void GlResourceCache::releaseUnused(uint64_t maxAge) {
    // Adding to last avoids computing frame_ - maxAge, which would wrap around in unsigned
    // arithmetic during the first maxAge frames.
    auto old = [&](uint64_t last) { return frame_ > last + maxAge; };
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (old(it->second.lastFrame)) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (old(it->second.lastFrame)) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (old(it->second.lastFrame)) {
            destroyTarget(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        if (old(it->second.lastFrame)) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            glDeleteTextures(1, &it->second.control);
            it = terrains_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
