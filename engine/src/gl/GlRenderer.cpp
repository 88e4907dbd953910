/*
 * Draws a frame's description with OpenGL 3.3. Each frame picks the sun and the cameras due, fills
 * one shadow map for all of them, then draws every camera in turn: opaque surfaces and terrain,
 * sky, blended items far to near, flares, and last the copy or composite into the target. Draws
 * are sorted so that equal neighbours share state or become one instanced call, and shader
 * variants are chosen by the number of lamps. Per-frame and per-camera members carry the state
 * between these steps, so the steps must keep their order. Init needs a current GL context.
 */
#include "engine/gl/GlRenderer.h"

#include <GL/glew.h>
#include <stb_image_write.h>

#include "engine/core/FileAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "GlProgram.h"
#include "GlResourceCache.h"
#include "engine/render/CameraPlan.h"
#include "engine/render/FrameCuller.h"

namespace engine {

namespace {

// Upper limit of lamps for one draw. It sizes the LightUniforms arrays and the tables of lamp
// variants, where the slot for n lamps is n - 1.
constexpr int kMaxLights = 8;
// The age is tested every 120 frames, so an idle held view goes between 601 and 720 frames after
// its last use.
constexpr uint64_t kReleaseAge = 600;  // frames

// Determinant of the upper 3×3 part. A negative value means the matrix mirrors, which reverses
// triangle winding: scale (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1 and needs no change.
float det3(const Matrix4x4& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
           m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
           m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

// The first index is the column, so m[3] holds the translation; the rest stays as the default
// identity.
Matrix4x4 translation(const Vector3& t) {
    Matrix4x4 m;
    m.m[3][0] = t.x, m.m[3][1] = t.y, m.m[3][2] = t.z;
    return m;
}

// A layer outside 0 to 31 is in no mask; the range test also keeps the shift defined. Mask 5 has
// bits 0 and 2 set and so holds layers 0 and 2.
bool layerIn(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

// Lamps packed as vec4 arrays for glUniform4fv; the first `count` entries are valid. The fourth
// components carry the range (0 for directional), the cosine of the inner cone and the cosine of
// the outer cone.
struct LightUniforms {
    int count = 0;
    float pos[kMaxLights * 4] = {};
    float color[kMaxLights * 4] = {};
    float spot[kMaxLights * 4] = {};
};

// A soft round sprite for particles without a texture and for light flares.
std::shared_ptr<Texture2D> makeGlowTexture(float falloff) {
    auto t = std::make_shared<Texture2D>(64, 64, true);
    t->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Maps texel centres to -1…1, so x = 0 gives -0.984 and x = 63 gives 0.984, which
            // keeps the sprite symmetric.
            float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            // Alpha is 1 in the middle and 0 from radius 1 outwards, so the corners are clear. A
            // higher falloff gives a tighter glow: halfway out, 1.5 leaves 0.35 and 3 leaves
            // 0.125.
            float a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), falloff);
            t->setPixel(x, y, {1, 1, 1, a});
        }
    }
    t->apply();
    return t;
}

// Where one camera draws: its target, its viewport there, and the intermediate scene texture when
// post-processing, a render scale or multisampling needs one.
struct CameraTarget {
    // 0 is the window's own framebuffer.
    GLuint fbo = 0;
    int vx = 0, vy = 0, vw = 0, vh = 0;  // viewport on the target
    int sw = 0, sh = 0;                  // size of what is drawn (the scene texture's when intermediate)
    GpuTarget* scene = nullptr;          // null = drawn straight into the target
};

// The last picture of a small screen camera (the minimap's), shown again on the frames the camera is
// not redrawn. Known by where it draws and what it shows, which stay put from frame to frame.
struct HeldView {
    int x = 0, y = 0, w = 0, h = 0;
    float depth = 0;
    uint32_t cullingMask = 0;
    GLuint fbo = 0, tex = 0;
    // -1 means that no picture has been stored yet, which forces the first draw.
    int64_t drawnAt = -1;  // frame number
    // Refreshed on each frame the view is asked for, even if its picture is just copied back, so a
    // view in use does not age out.
    uint64_t usedAt = 0;
};

// What the back-to-front pass draws after the opaque surfaces.
enum class BlendedKind { Mesh, Particles, Line };
struct BlendedItem {
    // Squared values sort in the same order as distances and save the root.
    float distance;  // squared, from the camera
    BlendedKind kind;
    size_t index;  // into the frame's list of that kind
};

}  // namespace

// Holds the GL objects and the working state. `frame` and `cam` are borrowed from the caller
// during render and reset to null at its end, so the drawing methods may be called only from
// within it. The scratch vectors are members so that their memory is reused from draw to draw.
struct GlRenderer::Impl {
    // Owns the programs built at init, keyed by name and defines, such as "shadow|CUTOUT";
    // surfacePrograms holds plain pointers into it.
    std::map<std::string, std::unique_ptr<GlProgram>> programs;
    std::unique_ptr<GlResourceCache> cache;
    GLuint emptyVao = 0;
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    GLuint instanceVbo = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    uint64_t frameNumber = 0;
    // Raised before each camera, so a running camera has at least 1. A program whose own epoch is
    // 0 therefore counts as not loaded.
    uint64_t cameraEpoch = 0;
    bool ok = false;

    Material particleDefault{Shader::Find("Particles/Standard Unlit")};
    Material softParticle{
        Shader::Find("Particles/Standard Unlit")};  // an untextured particle material, softened
    Material lineDefault{Shader::Find("Sprites/Default")};
    Material flareMaterial{Shader::Find("Particles/Additive")};
    std::shared_ptr<Texture2D> particleTex, flareTex;

    // Per frame.
    const RenderFrame* frame = nullptr;
    std::unordered_map<const RenderTexture*, int64_t> textureDrawnAt;  // frame numbers, across frames
    std::vector<HeldView> heldViews;
    int sun = -1;
    bool shadowsOn = false;
    Matrix4x4 shadowMatrix;
    float shadowTexel = 0;
    float shadowWorldTexel = 0;  // m per shadow-map texel
    RenderStats* stats = nullptr;

    // Per camera.
    const CameraView* cam = nullptr;
    // drawOpaqueList and drawTerrain read viewProj in both passes; shadowPass swaps in the sun's
    // matrix for a while and puts the old one back.
    Matrix4x4 view, proj, viewProj;
    Vector3 camPos, camRight, camUp, camForward;
    const Texture* cameraTarget = nullptr;
    LightUniforms cameraLights;
    // Programs that already hold the material of the run being drawn; emptied at the start of
    // every run.
    std::vector<GlProgram*> readyPrograms;
    std::vector<uint32_t> visible;
    std::vector<uint32_t> order;
    std::vector<uint32_t> transparent;
    std::vector<BlendedItem> blended;
    std::vector<Matrix4x4> instanceData;
    std::vector<GpuVertex> streamVerts;
    std::vector<uint32_t> streamIdx;
    // Parallel lists for lightsFor: light index and weight by position, and the sorted positions.
    std::vector<int> lightScratch;
    std::vector<float> lightWeights;
    std::vector<int> lightOrder;

    // Gives null for an unknown pair. The defines must be spelled and ordered exactly as in the
    // source list, since the whole string is the key.
    GlProgram* program(const char* name, const char* defines = "") {
        auto it = programs.find(std::string(name) + "|" + defines);
        return it == programs.end() ? nullptr : it->second.get();
    }

    // The surface shadings: full, the lower levels' simple one, and full with a normal map.
    enum Shading { kFull, kSimple, kNormalMapped, kShadings };
    GlProgram* surfacePrograms[kShadings][2][2] = {};  // [shading][instanced][cut-out]
    // The same with the lamp loop for 1…kMaxLights lamps, and the terrain's, built when first needed.
    std::unique_ptr<GlProgram> lampPrograms[kShadings][2][2][kMaxLights];
    std::unique_ptr<GlProgram> terrainLampPrograms[kMaxLights];
    // One failure stops further lamp variants from being tried, so a draw does not repeat a costly
    // build. Variants built earlier stay in use, because withLamps looks at the slot first.
    bool lampProgramFailed = false;

    // Words go in a fixed order with single spaces because the result is a lookup key: instanced,
    // cut-out and normal-mapped gives "INSTANCED CUTOUT NORMALMAP", and the plain full shading
    // gives an empty string.
    static std::string surfaceDefines(int shading, int instanced, int cutout) {
        std::string d;
        for (const char* w : {instanced ? "INSTANCED" : "", cutout ? "CUTOUT" : "",
                              shading == kSimple         ? "SIMPLE"
                              : shading == kNormalMapped ? "NORMALMAP"
                                                         : ""})
            if (*w) d += (d.empty() ? "" : " ") + std::string(w);
        return d;
    }

    // `plain` with its lamp loop unrolled for `lamps` lamps: the software GL runs a loop whose length
    // it does not know at compile time several times slower, whatever the count. Null (after one
    // warning) if it does not build; the draws then go without their lamps.
    GlProgram* withLamps(std::unique_ptr<GlProgram>& slot, const char* name, const std::string& defines,
                         int lamps) {
        if (slot) return slot.get();
        const GlslProgramSource* src = Glsl::find(name, defines);
        if (!src || lampProgramFailed) return nullptr;
        // Works on a copy so that the shared source entry keeps its own defines. With 3 lamps,
        // "CUTOUT" becomes "CUTOUT LAMPS=3".
        GlslProgramSource variant = *src;
        variant.defines += (variant.defines.empty() ? "LAMPS=" : " LAMPS=") + std::to_string(lamps);
        std::string error;
        slot = GlProgram::build(variant, GlslDialect::Gl330Core, error);
        if (!slot) {
            lampProgramFailed = true;
            renderWarning("OpenGL renderer: lamps are left out, their shader did not build: " + error);
        }
        return slot.get();
    }

    static bool isLit(const Shader& s) {
        return s.shading() == ShadingModel::Lit || s.shading() == ShadingModel::LitDiffuse ||
               s.shading() == ShadingModel::Terrain;
    }
    // A normal map that is also the current camera's target counts as absent, because sampling a
    // texture while drawing into it is undefined in GL.
    bool normalMapped(const Material& m) const {
        return isLit(*m.shader()) && m.normalMap && m.normalMap.get() != cameraTarget;
    }

    // The surface shader for a draw of `m`, in the shading the quality level asks for, with a loop over
    // exactly the lamps that reach it.
    GlProgram& surfaceProgram(const Material& m, bool instanced, bool cutout, int lamps) {
        // Low surface detail wins over a normal map, so the simple shading is used for such
        // materials too.
        const int shading = !frame->quality.surfaceDetail ? kSimple : normalMapped(m) ? kNormalMapped : kFull;
        GlProgram& plain = *surfacePrograms[shading][instanced][cutout];
        if (lamps <= 0) return plain;
        lamps = std::min(lamps, kMaxLights);
        // Slot 0 holds the variant for one lamp. If the variant cannot be built, the plain program
        // draws the surface without lamps.
        GlProgram* p = withLamps(lampPrograms[shading][instanced][cutout][lamps - 1], "surface",
                                 surfaceDefines(shading, instanced, cutout), lamps);
        return p ? *p : plain;
    }

    GlProgram& terrainProgram(int lamps) {
        GlProgram& plain = *program("terrain");
        if (lamps <= 0) return plain;
        // Works like surfaceProgram, with one table since terrain has no instanced or cut-out
        // form: 3 lamps use slot 2.
        GlProgram* p = withLamps(terrainLampPrograms[std::min(lamps, kMaxLights) - 1], "terrain", "",
                                 std::min(lamps, kMaxLights));
        return p ? *p : plain;
    }

    RenderResult init() {
        // Without loaded functions these pointers are null, and the first GL call would crash.
        if (!glCreateShader || !glGenVertexArrays) {
            return renderFailure(
                "OpenGL renderer: no OpenGL 3.3 functions loaded (create a GlContext first)");
        }
        // All base programs are built up front, so a broken shader shows at init and drawing can
        // look programs up without a null check. `ok` stays false on any early return.
        for (const auto& src : Glsl::programs()) {
            std::string error;
            auto p = GlProgram::build(src, GlslDialect::Gl330Core, error);
            if (!p) return renderFailure("OpenGL renderer: " + error);
            programs[src.name + "|" + src.defines] = std::move(p);
        }
        for (int shading = 0; shading < kShadings; ++shading)
            for (int instanced = 0; instanced < 2; ++instanced)
                for (int cutout = 0; cutout < 2; ++cutout) {
                    // Fills the table once so that draws index it by shading, instancing and
                    // cut-out instead of building key strings.
                    const std::string d = surfaceDefines(shading, instanced, cutout);
                    GlProgram* p = program("surface", d.c_str());
                    if (!p) return renderFailure("OpenGL renderer: no surface program '" + d + "'");
                    surfacePrograms[shading][instanced][cutout] = p;
                }
        cache = std::make_unique<GlResourceCache>();
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
        glGenBuffers(1, &streamIbo);
        // The vertex array records the attribute layout and the index buffer binding, so both must
        // be set while it is bound. It is unbound before anything else touches the element buffer
        // binding.
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        setGpuVertexLayout();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
        glBindVertexArray(0);
        glGenBuffers(1, &instanceVbo);

        particleTex = makeGlowTexture(1.5f);
        flareTex = makeGlowTexture(3.0f);
        particleDefault.mainTexture = particleTex;
        flareMaterial.mainTexture = flareTex;
        // Reads the oldest pending GL error, including one raised before init, which is why
        // GlContext empties the error queue after loading.
        ok = glGetError() == GL_NO_ERROR;
        if (!ok) return renderFailure("OpenGL renderer: GL error while creating its objects");
        return {};
    }

    ~Impl() {
        // If nothing was ever built, the GL functions may not even be loaded, so no GL call is
        // made. Otherwise the context must still be current here.
        if (!ok && programs.empty()) return;
        programs.clear();
        for (auto& p : terrainLampPrograms) p.reset();
        for (auto& a : lampPrograms)
            for (auto& b : a)
                for (auto& c : b)
                    for (auto& p : c) p.reset();
        cache.reset();
        // After an init that stopped halfway some of these names are still 0, which glDelete*
        // ignores.
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &streamVao);
        glDeleteBuffers(1, &streamVbo);
        glDeleteBuffers(1, &streamIbo);
        glDeleteBuffers(1, &instanceVbo);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        for (HeldView& v : heldViews) releaseHeld(v);
    }

    // ---- small screen cameras at their own cadence ----------------------------------------------

    static void releaseHeld(HeldView& v) {
        // HeldView is a plain struct that gets copied into the vector, so it has no destructor and
        // its GL objects are freed here alone. The zeroed fbo is also the mark by which render
        // drops the entry.
        if (v.fbo) glDeleteFramebuffers(1, &v.fbo);
        if (v.tex) glDeleteTextures(1, &v.tex);
        v.fbo = v.tex = 0;
    }

    // Where the quality level redraws render textures only every n-th frame, a screen camera that
    // clears a viewport of at most a quarter of the screen (the minimap) is drawn at that cadence too:
    // in between, its last picture is copied back. Null for the cameras drawn every frame.
    HeldView* heldView(const CameraView& c, int screenW, int screenH) {
        if (c.targetTexture || frame->quality.renderTextureInterval < 2) return nullptr;
        // A camera that keeps the colours already on screen would store whatever lay beneath it,
        // and that would be out of date when copied back.
        if (c.clearFlags != CameraClearFlags::Skybox && c.clearFlags != CameraClearFlags::SolidColor)
            return nullptr;
        Rect pr = c.pixelRect(screenW, screenH);
        // Both edges are rounded and then subtracted, as bindCameraTarget does, so the copy covers
        // exactly the pixels drawn. An x of 10.4 with width 10.2 spans 10 to 21, which is 11
        // pixels.
        const int x = static_cast<int>(std::lround(pr.x)), y = static_cast<int>(std::lround(pr.y));
        const int w = static_cast<int>(std::lround(pr.x + pr.width)) - x;
        const int h = static_cast<int>(std::lround(pr.y + pr.height)) - y;
        // On 1920×1080 a view of 960×540 is exactly a quarter and still qualifies. The 64-bit
        // product avoids overflow on large screens.
        if (w <= 0 || h <= 0 || 4LL * w * h > static_cast<long long>(screenW) * screenH) return nullptr;
        // The view is matched by place, depth and culling mask; a camera that moves its viewport
        // gets a new entry and the old one ages out.
        for (HeldView& v : heldViews) {
            if (v.x == x && v.y == y && v.w == w && v.h == h && v.depth == c.depth &&
                v.cullingMask == c.cullingMask) {
                v.usedAt = frameNumber;
                return &v;
            }
        }
        HeldView v;
        v.x = x, v.y = y, v.w = w, v.h = h, v.depth = c.depth, v.cullingMask = c.cullingMask;
        v.usedAt = frameNumber;
        glGenTextures(1, &v.tex);
        glBindTexture(GL_TEXTURE_2D, v.tex);
        // Colour alone is stored, since the copy back does not need depth.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &v.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, v.tex, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Without a usable framebuffer the caller falls back to drawing the camera on this frame.
        if (!complete) {
            releaseHeld(v);
            return nullptr;
        }
        // Growing the vector can move its entries, so the returned pointer holds only until the
        // next call; render uses it at once.
        heldViews.push_back(v);
        return &heldViews.back();
    }

    // Draws the camera, or shows its last picture when it is not due.
    void renderHeldCamera(const CameraView& c, HeldView& v, int screenW, int screenH) {
        const int64_t interval = std::max(1, frame->quality.renderTextureInterval);
        const int64_t now = static_cast<int64_t>(frameNumber);
        // The scissor test also cuts blits, so a rectangle left by another camera would clip the
        // copy.
        glDisable(GL_SCISSOR_TEST);
        // With an interval of 3, a view drawn in frame 10 is copied back in frames 11 and 12 and
        // drawn again in frame 13.
        if (v.drawnAt >= 0 && now - v.drawnAt < interval) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, v.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, v.w, v.h, v.x, v.y, v.x + v.w, v.y + v.h, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            stats->camerasSkipped++;
            return;
        }
        // The camera draws to the window as usual, and its finished picture is then read back from
        // there. This has to happen before a later camera can draw over the same area.
        renderCamera(c, screenW, screenH);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, v.fbo);
        glBlitFramebuffer(v.x, v.y, v.x + v.w, v.y + v.h, 0, 0, v.w, v.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        v.drawnAt = now;
    }

    // ---- lights -------------------------------------------------------------------------------

    int pickSun() const {
        const auto& lights = frame->lights;
        // The light named by the settings wins if the index is valid and the light is directional.
        // Otherwise the brightest directional light is taken, and -1 means there is none.
        int s = frame->settings.sun;
        if (s >= 0 && s < static_cast<int>(lights.size()) &&
            lights[static_cast<size_t>(s)].type == LightType::Directional)
            return s;
        int best = -1;
        float bestPower = 0;
        for (size_t i = 0; i < lights.size(); ++i) {
            const auto& l = lights[i];
            if (l.type != LightType::Directional) continue;
            // Brightness is intensity times the strongest channel: intensity 2 with colour (0.6,
            // 0.3, 0.1) gives 1.2 and beats white at intensity 1. Ties keep the earlier light.
            float p = l.intensity * std::max({l.color.r, l.color.g, l.color.b});
            if (best < 0 || p > bestPower) best = static_cast<int>(i), bestPower = p;
        }
        return best;
    }

    void packLight(LightUniforms& u, const LightItem& l) {
        if (u.count >= kMaxLights) return;
        int i = u.count++;
        Vector3 dir = l.direction.normalized();
        float* p = &u.pos[i * 4];
        float* c = &u.color[i * 4];
        float* s = &u.spot[i * 4];
        if (l.type == LightType::Directional) {
            // Directional lights store the direction towards the light with w = 0. Other lights
            // store their position, and the floor on the range keeps their w above 0 so the two
            // cases stay distinct.
            p[0] = -dir.x, p[1] = -dir.y, p[2] = -dir.z, p[3] = 0;
        } else {
            p[0] = l.position.x, p[1] = l.position.y, p[2] = l.position.z, p[3] = std::max(l.range, 1e-3f);
        }
        c[0] = l.color.r * l.intensity, c[1] = l.color.g * l.intensity, c[2] = l.color.b * l.intensity;
        // The spot angle is the full cone, so it is halved. For 60 degrees the outer cosine is cos
        // 30° = 0.866 and the inner one, at 80 percent of the half angle, is cos 24° = 0.914.
        float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        float outer = std::cos(half);
        c[3] = std::cos(half * 0.8f);
        // -2 lies below any cosine, so a light that is not a spot has no direction outside its
        // cone.
        s[0] = dir.x, s[1] = dir.y, s[2] = dir.z, s[3] = l.type == LightType::Spot ? outer : -2.0f;
    }

    // Point and spot lights (and extra directional ones) reaching a box on `layer`, the ones that light
    // it most first: brightness times the area their range covers, over the distance to the box. So a
    // yard's lamp posts win the yard's slab over the small tail lamps of a truck parked on it, and the
    // truck's own lamps still win its body.
    void lightsFor(const Bounds* box, int layer, LightUniforms& out) {
        out.count = 0;
        lightScratch.clear();
        lightWeights.clear();
        const auto& lights = frame->lights;
        // The quality level may allow fewer lamps than the arrays hold, down to none.
        int limit = std::clamp(frame->quality.pixelLightCount, 0, kMaxLights);
        for (size_t i = 0; i < lights.size(); ++i) {
            const auto& l = lights[i];
            // The sun is left out because cameraUniforms sends it separately. The negated
            // comparison also rejects a NaN intensity.
            if (static_cast<int>(i) == sun || !(l.intensity > 0) || !layerIn(l.cullingMask, layer)) continue;
            float weight = 1e30f;  // directional lights come first
            if (l.type != LightType::Directional) {
                // Without a box, as for instanced runs and streamed geometry, lamps are ranked by
                // their distance to the camera and none is dropped for its range.
                const float d = box ? box->distanceTo(l.position) : (l.position - camPos).magnitude();
                if (box && d > l.range) continue;
                const float power = l.intensity * std::max({l.color.r, l.color.g, l.color.b});
                // A post of power 2 and range 20 at distance 9 weighs 2·400/82 = 9.8, more than a
                // lamp of power 1 and range 2 touching the box, which weighs 4. Adding 1 keeps the
                // divisor above zero.
                weight = power * l.range * l.range / (1.0f + d * d);
            }
            lightScratch.push_back(static_cast<int>(i));
            lightWeights.push_back(weight);
        }
        lightOrder.resize(lightScratch.size());
        for (size_t k = 0; k < lightOrder.size(); ++k) lightOrder[k] = static_cast<int>(k);
        // Sorts positions rather than lights. Equal weights fall back to list order, so the choice
        // among equal lamps does not change from frame to frame.
        std::sort(lightOrder.begin(), lightOrder.end(), [&](int a, int b) {
            const float wa = lightWeights[static_cast<size_t>(a)], wb = lightWeights[static_cast<size_t>(b)];
            return wa != wb ? wa > wb : a < b;
        });
        for (int k : lightOrder) {
            if (out.count >= limit) break;
            packLight(out, lights[static_cast<size_t>(lightScratch[static_cast<size_t>(k)])]);
        }
    }

    void uploadLights(GlProgram& p, const LightUniforms& u) {
        // The count is not sent, because the chosen variant was compiled for exactly that many
        // lamps. The program must already be in use, and if the plain one stands in, locations it
        // lacks are -1 and ignored.
        if (u.count > 0) {
            glUniform4fv(p.loc(Uniform::LightPos), u.count, u.pos);
            glUniform4fv(p.loc(Uniform::LightColor), u.count, u.color);
            glUniform4fv(p.loc(Uniform::LightSpot), u.count, u.spot);
        }
    }

    // Uniforms shared by every draw of the current camera, loaded once per program.
    void cameraUniforms(GlProgram& p, bool additive) {
        // The epoch shows whether this camera's values are already in the program. Additive draws
        // skip the shortcut because their fog colour differs.
        if (p.cameraEpoch == cameraEpoch && !additive) return;
        // Leaves the program marked as not loaded after an additive draw, so the next ordinary
        // draw restores the real fog colour.
        p.cameraEpoch = additive ? 0 : cameraEpoch;
        const RenderSettings& rs = frame->settings;
        glUniformMatrix4fv(p.loc(Uniform::ViewProj), 1, GL_FALSE, viewProj.data());
        glUniformMatrix4fv(p.loc(Uniform::View), 1, GL_FALSE, view.data());
        glUniformMatrix4fv(p.loc(Uniform::ShadowMatrix), 1, GL_FALSE, shadowMatrix.data());
        // The offset grows with the texel size in metres: a radius of 50 m on a 2048 map gives
        // texels of 0.049 m and an offset of 0.073 m.
        glUniform1f(p.loc(Uniform::ShadowNormalOffset), shadowsOn ? shadowWorldTexel * 1.5f : 0.0f);
        Color amb = rs.ambientLight * rs.ambientIntensity;
        glUniform3f(p.loc(Uniform::Ambient), amb.r, amb.g, amb.b);
        if (sun >= 0) {
            const LightItem& s = frame->lights[static_cast<size_t>(sun)];
            Vector3 d = s.direction.normalized();
            glUniform3f(p.loc(Uniform::SunDir), d.x, d.y, d.z);
            glUniform3f(p.loc(Uniform::SunColor), s.color.r * s.intensity, s.color.g * s.intensity,
                        s.color.b * s.intensity);
            // Soft edges need both the light and the quality level to ask for them.
            bool soft = s.shadows == LightShadows::Soft && frame->quality.shadows == ShadowQuality::All;
            glUniform4f(p.loc(Uniform::ShadowParams), shadowsOn ? 1.0f : 0.0f,
                        std::clamp(s.shadowStrength, 0.0f, 1.0f), shadowTexel, soft ? 1.0f : 0.0f);
        } else {
            // Uniforms keep their values between cameras and frames, so without a sun they must be
            // overwritten with black light and no shadows.
            glUniform3f(p.loc(Uniform::SunDir), 0, -1, 0);
            glUniform3f(p.loc(Uniform::SunColor), 0, 0, 0);
            glUniform4f(p.loc(Uniform::ShadowParams), 0, 0, 0, 0);
        }
        glUniform3f(p.loc(Uniform::CameraPos), camPos.x, camPos.y, camPos.z);
        // Mode 0 stands for no fog; it is sent when the scene or this camera has fog switched off.
        float mode = rs.fog && (!cam || cam->fog) ? static_cast<float>(static_cast<int>(rs.fogMode)) : 0.0f;
        glUniform4f(p.loc(Uniform::Fog), mode, rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
        // Additive surfaces fade out in fog instead of turning fog-coloured.
        Color fc = additive ? Color::black() : rs.fogColor;
        const float dusk = skyBrightness(rs);  // the haze darkens with the sky
        glUniform3f(p.loc(Uniform::FogColor), fc.r * dusk, fc.g * dusk, fc.b * dusk);
        const Color sky = rs.skyHorizonColor;
        glUniform3f(p.loc(Uniform::SkyReflect), sky.r * dusk, sky.g * dusk, sky.b * dusk);
    }

    // ---- materials ----------------------------------------------------------------------------

    void bindMaterial(GlProgram& p, const Material& m, bool receiveShadows) {
        const Shader* s = m.shader();
        const Texture* mainTex = m.mainTexture.get();
        if (mainTex && mainTex == cameraTarget) mainTex = nullptr;  // never sample what is being drawn into
        glActiveTexture(GL_TEXTURE0 + TextureUnit::Main);
        // A missing texture is replaced by the white one, so the sampler has something to read and
        // no texture of an earlier draw shows through.
        glBindTexture(GL_TEXTURE_2D, cache->texture(mainTex, cache->white()));
        bool lit = isLit(*s);
        bool normalMap = normalMapped(m);
        if (normalMap) {
            glActiveTexture(GL_TEXTURE0 + TextureUnit::Normal);
            glBindTexture(GL_TEXTURE_2D, cache->texture(m.normalMap.get(), cache->flatNormal()));
        }
        glUniform4f(p.loc(Uniform::Color), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform4f(p.loc(Uniform::Emission), m.emissionColor.r, m.emissionColor.g, m.emissionColor.b, 0);
        // Gloss, metal and reflection belong to the Lit model; -1 tells the shader that the
        // surface has no glossiness, as distinct from a gloss of 0.
        float gloss = s->shading() == ShadingModel::Lit ? m.glossiness : -1.0f;
        float metallic = s->shading() == ShadingModel::Lit ? m.metallic : 0.0f;
        glUniform4f(p.loc(Uniform::Material), gloss, metallic, m.cutoff, m.normalScale);
        glUniform1f(p.loc(Uniform::Reflection), s->shading() == ShadingModel::Lit ? m.reflection : 0.0f);
        glUniform4i(p.loc(Uniform::Flags), lit ? 1 : 0, s->usesVertexColor() ? 1 : 0, normalMap ? 1 : 0,
                    receiveShadows ? 1 : 0);
        glUniform4f(p.loc(Uniform::TexST), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                    m.mainTextureOffset.y);
    }

    static void blendFor(const Material& m) {
        switch (m.shader()->blend()) {
            case BlendMode::AlphaBlend:
                glEnable(GL_BLEND);
                // Alpha has its own factors so that a half-transparent surface over an opaque one
                // leaves 0.5 + 1·0.5 = 1. With the colour factors it would fall to 0.75 and leave
                // a hole in a render texture.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Additive light adds to the colour and leaves the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                break;
            default:
                glDisable(GL_BLEND);
        }
    }

    static bool isCutout(const Material& m) { return m.shader()->blend() == BlendMode::Cutout; }

    // ---- meshes -------------------------------------------------------------------------------

    void drawRange(const GpuMesh& g, int submesh, GLsizei instances) {
        // Expects the mesh's vertex array to be bound and the submesh index to be checked by the
        // caller; the pointer argument is a byte offset into the bound index buffer.
        const auto& r = g.submeshes[static_cast<size_t>(submesh)];
        if (instances > 1) {
            glDrawElementsInstanced(GL_TRIANGLES, r.count, g.indexType,
                                    reinterpret_cast<void*>(r.offsetBytes), instances);
            stats->instancedBatches++;
        } else {
            glDrawElements(GL_TRIANGLES, r.count, g.indexType, reinterpret_cast<void*>(r.offsetBytes));
        }
        stats->drawCalls++;
        stats->triangles += static_cast<long long>(r.count / 3) * instances;
    }

    void bindInstances(const GpuMesh& g, const Matrix4x4* mats, size_t count) {
        // The vertex array must be bound first, since the attribute pointers below are recorded in
        // it. It stays bound for the drawRange that follows.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Matrix4x4)), mats,
                     GL_STREAM_DRAW);
        // A matrix attribute fills four slots, one per column: 5 to 8 at byte offsets 0, 16, 32
        // and 48. Divisor 1 moves on to the next matrix per instance instead of per vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(5 + c);
            glVertexAttribPointer(5 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                  reinterpret_cast<void*>(sizeof(float) * 4 * c));
            glVertexAttribDivisor(5 + c, 1);
        }
    }

    // Draws draw items (indices into frame->draws) already sorted so that equal mesh/material runs
    // are adjacent; long runs become one instanced call.
    void drawOpaqueList(const std::vector<uint32_t>& list, bool shadowPass) {
        const auto& draws = frame->draws;
        size_t i = 0;
        while (i < list.size()) {
            const DrawItem& d = draws[list[i]];
            const GpuMesh* g = cache->mesh(*d.mesh);
            // A mesh that has no GPU copy or lacks this submesh skips this one item; the rest of
            // the list still draws.
            if (!g || d.submesh < 0 || d.submesh >= static_cast<int>(g->submeshes.size())) {
                ++i;
                continue;
            }
            // Mirrored objects need the opposite front face, which is one state for a whole call,
            // so they cannot share a run with unmirrored ones.
            bool flip = det3(d.world) < 0;
            size_t j = i + 1;
            while (j < list.size()) {
                const DrawItem& e = draws[list[j]];
                // A run ends at the first item that differs in something set once per run.
                // Receiving shadows is ignored in the shadow pass, where it changes nothing, so
                // runs there can be longer.
                if (e.mesh != d.mesh || e.material != d.material || e.submesh != d.submesh ||
                    (det3(e.world) < 0) != flip || (!shadowPass && e.receiveShadows != d.receiveShadows))
                    break;
                ++j;
            }
            size_t run = j - i;
            bool cutout = isCutout(*d.material);
            // Short runs are drawn one by one, which also lets each object choose its own lamps.
            bool instanced = run >= static_cast<size_t>(GlRenderer::kInstancingThreshold);
            if (shadowPass) {
                GlProgram& p = *program("shadow", instanced ? (cutout ? "INSTANCED CUTOUT" : "INSTANCED")
                                                            : (cutout ? "CUTOUT" : ""));
                p.use();
                // During the shadow pass this member holds the sun's matrix, put there by
                // shadowPass.
                glUniformMatrix4fv(p.loc(Uniform::ViewProj), 1, GL_FALSE, viewProj.data());
                // Cut-out casters need their texture, colour and cutoff here so that the holes
                // show in the shadow as well.
                if (cutout) {
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D,
                                  cache->texture(d.material->mainTexture.get(), cache->white()));
                    const Color& c = d.material->color;
                    glUniform4f(p.loc(Uniform::Color), c.r, c.g, c.b, c.a);
                    glUniform4f(p.loc(Uniform::Material), 0, 0, d.material->cutoff, 0);
                }
                glUniform4f(p.loc(Uniform::TexST), d.material->mainTextureScale.x,
                            d.material->mainTextureScale.y, d.material->mainTextureOffset.x,
                            d.material->mainTextureOffset.y);
                if (instanced) {
                    instanceData.clear();
                    for (size_t k = i; k < j; ++k) instanceData.push_back(draws[list[k]].world);
                    bindInstances(*g, instanceData.data(), instanceData.size());
                    drawRange(*g, d.submesh, static_cast<GLsizei>(run));
                } else {
                    glBindVertexArray(g->vao);
                    for (size_t k = i; k < j; ++k) {
                        glUniformMatrix4fv(p.loc(Uniform::Model), 1, GL_FALSE, draws[list[k]].world.data());
                        drawRange(*g, draws[list[k]].submesh, 1);
                    }
                }
                stats->shadowCasters += static_cast<int>(run);
                i = j;
                continue;
            }
            // Front faces wind clockwise in this renderer; mirroring turns them counter-clockwise.
            glFrontFace(flip ? GL_CCW : GL_CW);
            // Shaders that use vertex colours are drawn from both sides, the others lose their
            // back faces.
            if (d.material->shader()->usesVertexColor()) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
            }
            // The run's material goes to a program the first time the run uses it.
            readyPrograms.clear();
            // Objects of one run can need different variants because their lamp counts differ. The
            // program is bound on every call, as the previous object may have left another one
            // active, but camera and material values are sent once per run.
            auto use = [&](GlProgram& p) {
                p.use();
                if (std::find(readyPrograms.begin(), readyPrograms.end(), &p) != readyPrograms.end()) return;
                readyPrograms.push_back(&p);
                cameraUniforms(p, false);
                bindMaterial(p, *d.material, d.receiveShadows);
            };
            if (instanced) {
                instanceData.clear();
                for (size_t k = i; k < j; ++k) instanceData.push_back(draws[list[k]].world);
                // One set of lamps serves the whole instanced run, which may be spread over the
                // map, so no box is passed and the camera's position ranks them.
                lightsFor(nullptr, d.layer, cameraLights);
                GlProgram& p = surfaceProgram(*d.material, true, cutout, cameraLights.count);
                use(p);
                uploadLights(p, cameraLights);
                bindInstances(*g, instanceData.data(), instanceData.size());
                drawRange(*g, d.submesh, static_cast<GLsizei>(run));
            } else {
                glBindVertexArray(g->vao);
                for (size_t k = i; k < j; ++k) {
                    const DrawItem& e = draws[list[k]];
                    // The box in world space decides which lamps reach this object, and so which
                    // variant it is drawn with.
                    Bounds wb = e.mesh->bounds().transformed(e.world);
                    LightUniforms lu;
                    lightsFor(&wb, e.layer, lu);
                    GlProgram& p = surfaceProgram(*d.material, false, cutout, lu.count);
                    use(p);
                    glUniformMatrix4fv(p.loc(Uniform::Model), 1, GL_FALSE, e.world.data());
                    uploadLights(p, lu);
                    drawRange(*g, e.submesh, 1);
                }
            }
            stats->objectsDrawn += static_cast<int>(run);
            i = j;
        }
        glBindVertexArray(0);
    }

    void sortForBatching(std::vector<uint32_t>& list) {
        const auto& draws = frame->draws;
        // Compares the same things by which drawOpaqueList splits runs, so equal items end up side
        // by side: meshes A, B, A, B of one material become A, A, B, B and two runs. The render
        // queue comes first because it is an order asked for by the material.
        std::sort(list.begin(), list.end(), [&](uint32_t a, uint32_t b) {
            const DrawItem& x = draws[a];
            const DrawItem& y = draws[b];
            int qx = x.material->effectiveRenderQueue(), qy = y.material->effectiveRenderQueue();
            if (qx != qy) return qx < qy;
            bool cx = isCutout(*x.material), cy = isCutout(*y.material);
            // Solid surfaces go before cut-outs of the same queue, so their depth can hide cut-out
            // pixels before those are shaded.
            if (cx != cy) return !cx;
            if (x.material->id() != y.material->id()) return x.material->id() < y.material->id();
            if (x.mesh->id() != y.mesh->id()) return x.mesh->id() < y.mesh->id();
            if (x.submesh != y.submesh) return x.submesh < y.submesh;
            bool fx = det3(x.world) < 0, fy = det3(y.world) < 0;
            if (fx != fy) return !fx;
            if (x.receiveShadows != y.receiveShadows) return x.receiveShadows;
            // The index as last key makes the order total, so the same scene sorts the same way
            // each frame.
            return a < b;
        });
    }

    // ---- terrain ------------------------------------------------------------------------------

    void drawTerrain(const TerrainItem& t, bool shadowPass, const Frustum& fr) {
        const GpuTerrain* g = cache->terrain(t);
        if (!g) return;
        Matrix4x4 model = translation(t.position);
        Bounds wb = g->localBounds.transformed(model);
        // The frustum is the sun's in the shadow pass and the camera's otherwise.
        if (!fr.intersects(wb)) return;
        auto draw = [&] {
            glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
            stats->drawCalls++;
            stats->triangles += g->indexCount / 3;
        };
        if (shadowPass) {
            if (!t.castShadows) return;
            GlProgram& p = *program("shadow");
            p.use();
            glUniformMatrix4fv(p.loc(Uniform::ViewProj), 1, GL_FALSE, viewProj.data());
            glUniformMatrix4fv(p.loc(Uniform::Model), 1, GL_FALSE, model.data());
            // Terrain has no material here, so the texture transform is reset to scale 1 and
            // offset 0; the program may still hold those of an earlier caster.
            glUniform4f(p.loc(Uniform::TexST), 1, 1, 0, 0);
            stats->shadowCasters++;
            glBindVertexArray(g->vao);
            draw();
            glBindVertexArray(0);
            return;
        }
        // Four layers with four floats each, laid out for the vec4 array uploads below.
        float st[16], tint[16];
        for (int l = 0; l < 4; ++l) {
            const TerrainLayer& layer = t.layers[static_cast<size_t>(l)];
            glActiveTexture(GL_TEXTURE0 + TextureUnit::Layer0 + l);
            const Texture* tex = layer.diffuse == cameraTarget ? nullptr : layer.diffuse;
            glBindTexture(GL_TEXTURE_2D, cache->texture(tex, cache->white()));
            // Turns a tile size into repeats per unit: a tile of 4 m gives 0.25. The floor
            // prevents a division by zero.
            st[l * 4 + 0] = 1.0f / std::max(layer.tileSize.x, 1e-3f);
            st[l * 4 + 1] = 1.0f / std::max(layer.tileSize.y, 1e-3f);
            st[l * 4 + 2] = layer.tileOffset.x;
            st[l * 4 + 3] = layer.tileOffset.y;
            tint[l * 4 + 0] = layer.tint.r, tint[l * 4 + 1] = layer.tint.g, tint[l * 4 + 2] = layer.tint.b;
            tint[l * 4 + 3] = layer.tint.a;
        }
        glActiveTexture(GL_TEXTURE0 + TextureUnit::Control);
        glBindTexture(GL_TEXTURE_2D, g->control);
        // The model matrix only moves the terrain, so it cannot mirror; the winding is set again
        // because a mirrored mesh may have left it reversed.
        glFrontFace(GL_CW);
        glEnable(GL_CULL_FACE);
        stats->objectsDrawn++;
        LightUniforms lu;
        lightsFor(&wb, t.layer, lu);
        // The variant depends on the lamp count, so lamps are gathered before the program is
        // chosen, and all uniforms follow after it is in use.
        GlProgram& p = terrainProgram(lu.count);
        p.use();
        cameraUniforms(p, false);
        glUniformMatrix4fv(p.loc(Uniform::Model), 1, GL_FALSE, model.data());
        uploadLights(p, lu);
        glUniform4fv(p.loc(Uniform::LayerST), 4, st);
        glUniform4fv(p.loc(Uniform::LayerTint), 4, tint);
        glUniform4f(p.loc(Uniform::TerrainOrigin), t.position.x, t.position.z, 0, 0);
        glBindVertexArray(g->vao);
        draw();
        glBindVertexArray(0);
    }

    // ---- shadows ------------------------------------------------------------------------------

    void shadowPass(const CameraView& main, float aspect) {
        // Cleared first so that every early return below leaves a frame without shadows, and
        // setCameraMatrices then binds the dummy map.
        shadowsOn = false;
        shadowMatrix = Matrix4x4();
        if (sun < 0) return;
        const LightItem& s = frame->lights[static_cast<size_t>(sun)];
        const QualityLevel& q = frame->quality;
        if (s.shadows == LightShadows::None || q.shadows == ShadowQuality::Disable ||
            !(q.shadowDistance > 0) || !(s.intensity > 0))
            return;
        int size = std::clamp(q.shadowResolution, 256, 4096);
        // The map is made on first use and again when the quality level changes its resolution;
        // the framebuffer object is kept and gets the new texture attached.
        if (!shadowTex || shadowSize != size) {
            if (shadowTex) glDeleteTextures(1, &shadowTex);
            if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
            glGenTextures(1, &shadowTex);
            glBindTexture(GL_TEXTURE_2D, shadowTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // With comparison on, a sample returns how much of the neighbourhood passes the depth
            // test, and linear filtering blends those results into a softer edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
            // The framebuffer has depth only, so drawing and reading colour are switched off; GL
            // could otherwise call it incomplete.
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            shadowSize = size;
        }
        // A sphere around the part of the main camera's view that gets shadows.
        float dist = std::min(q.shadowDistance, main.farClipPlane);
        CameraView slice = main;
        // Keeps the slice at least 0.1 deep when the shadow distance is shorter than the near
        // plane, as a flat slice has no invertible projection.
        slice.farClipPlane = std::max(dist, main.nearClipPlane + 0.1f);
        Matrix4x4 inv = (slice.projectionMatrix(aspect) * slice.viewMatrix()).inverse();
        Vector3 corners[8];
        Vector3 centre;
        for (int k = 0; k < 8; ++k) {
            // The bits of k choose the signs of x, y and z, so k = 5 is the corner (1, -1, 1). The
            // inverse matrix takes these clip-space corners back to the world.
            Vector4 c =
                inv * Vector4{(k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f, 1.0f};
            // The inverse of a perspective matrix leaves w different from 1, so the division is
            // needed to get a real point.
            corners[k] = Vector3{c.x, c.y, c.z} / c.w;
            centre += corners[k] * 0.125f;
        }
        // A sphere keeps its size as the camera turns, where a fitted box would not. The snapping
        // below depends on this constant texel size.
        float radius = 0;
        for (const auto& c : corners) radius = std::max(radius, (c - centre).magnitude());
        radius = std::max(radius, 1.0f);
        Vector3 dir = s.direction.normalized();
        // A light without a direction shines straight down.
        if (dir.sqrMagnitude() < 0.5f) dir = Vector3::down();
        // An up vector nearly parallel to the light would give LookAt no sideways axis, so another
        // is used for steep light.
        Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
        // Snap the centre to whole shadow texels so the shadows do not crawl as the camera moves.
        Matrix4x4 rot = Matrix4x4::LookAt(Vector3::zero(), dir, up);
        Vector3 lc = rot.MultiplyPoint3x4(centre);
        // World size of one texel: a radius of 51.2 m on a 1024 map gives 0.1 m. A light-space x
        // of 3.47 then snaps to 3.4, and the map moves in whole texels.
        float texel = 2.0f * radius / size;
        lc.x = std::floor(lc.x / texel) * texel;
        lc.y = std::floor(lc.y / texel) * texel;
        centre = rot.inverse().MultiplyPoint3x4(lc);
        const float behind = 300.0f;  // casters between the sun and the covered sphere
        Vector3 eye = centre - dir * (radius + behind);
        Matrix4x4 lightView = Matrix4x4::LookAt(eye, eye + dir, up);
        // The eye sits 300 + radius before the centre, so the far plane at 2·radius + 300 just
        // reaches the back of the sphere.
        Matrix4x4 lightProj =
            Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + behind);
        Matrix4x4 lightVP = lightProj * lightView;
        Matrix4x4 bias;
        // Maps clip space from -1…1 to the 0…1 of texture coordinates and depth: -1 becomes 0 and
        // 1 becomes 1.
        bias.m[0][0] = bias.m[1][1] = bias.m[2][2] = 0.5f;
        bias.m[3][0] = bias.m[3][1] = 0.5f;
        // The small amount taken off the depth moves the compared point towards the sun, so a
        // surface does not shade itself through rounding.
        bias.m[3][2] = 0.5f - 0.0007f;
        shadowMatrix = bias * lightVP;
        shadowTexel = 1.0f / size;
        shadowWorldTexel = texel;

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, size, size);
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the depth mask, and an earlier pass may have left it off; the map would
        // then keep its old contents.
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        // Both sides are drawn, so thin or open meshes cast a shadow whichever way they face.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths away from the sun, more on steep slopes, as a second guard against
        // self-shadowing.
        glPolygonOffset(1.5f, 4.0f);
        // The draw methods take their matrix from this member, so it is swapped for the pass and
        // restored after it.
        Matrix4x4 savedVP = viewProj;
        viewProj = lightVP;
        Frustum fr = Frustum::fromMatrix(lightVP);
        order.clear();
        for (size_t i = 0; i < frame->draws.size(); ++i) {
            const DrawItem& d = frame->draws[i];
            // See-through draws cast no shadow, and draws without mesh, material or extent are
            // dropped before their bounds are used.
            if (!d.castShadows || !d.mesh || !d.material || d.material->isTransparent() ||
                !FrameCuller::hasExtent(d.mesh->bounds()))
                continue;
            if (d.material->shader()->shading() == ShadingModel::Sky) continue;
            if (!fr.intersects(d.mesh->bounds().transformed(d.world))) continue;
            order.push_back(static_cast<uint32_t>(i));
        }
        sortForBatching(order);
        drawOpaqueList(order, true);
        for (const auto& t : frame->terrains) drawTerrain(t, true, fr);
        glDisable(GL_POLYGON_OFFSET_FILL);
        viewProj = savedVP;
        // Set last, once the map and its matrix are both complete; cameraUniforms and
        // setCameraMatrices act on it.
        shadowsOn = true;
    }

    // ---- streamed geometry (particles, lines, flares) -----------------------------------------

    void pushQuad(const Vector3& centre, const Vector3& right, const Vector3& upv, const Color& c) {
        // `right` and `upv` are half extents, so the quad is twice as long each way. The base lets
        // many quads share one buffer, with indices counted from this quad's first vertex.
        uint32_t base = static_cast<uint32_t>(streamVerts.size());
        const Vector3 corners[4] = {centre - right - upv, centre - right + upv, centre + right + upv,
                                    centre + right - upv};
        const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            GpuVertex v{};
            v.px = corners[k].x, v.py = corners[k].y, v.pz = corners[k].z;
            // The normal points back at the camera, as the quad faces it.
            v.nx = -camForward.x, v.ny = -camForward.y, v.nz = -camForward.z;
            v.u = uvs[k][0], v.v = uvs[k][1];
            // Clamped before rounding, since a bright colour would otherwise wrap in the byte: 1.2
            // stays 255, and 0.5 becomes 128.
            v.r = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            v.g = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            v.b = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            v.a = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
            v.tx = 1, v.tw = 1;
            streamVerts.push_back(v);
        }
        streamIdx.insert(streamIdx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // Sends the whole content of streamVerts and streamIdx as one draw, so callers clear both
    // lists first and fill them for a single material.
    void drawStream(const Material& m) {
        if (streamIdx.empty()) return;
        LightUniforms lu;
        // Unlit materials ignore lamps, so the search is skipped and the plain program is used.
        if (m.shader()->shading() != ShadingModel::Unlit) lightsFor(nullptr, 0, lu);
        GlProgram& p = surfaceProgram(m, false, isCutout(m), lu.count);
        p.use();
        bool additive = m.shader()->blend() == BlendMode::Additive;
        cameraUniforms(p, additive);
        bindMaterial(p, m, false);
        // Streamed vertices are already in world space.
        Matrix4x4 identity;
        glUniformMatrix4fv(p.loc(Uniform::Model), 1, GL_FALSE, identity.data());
        uploadLights(p, lu);
        blendFor(m);
        // Streaks and ribbons can turn either side to the camera, so neither may be culled.
        glDisable(GL_CULL_FACE);
        // The index buffer binding belongs to the bound vertex array, so this must come before the
        // index upload, which would otherwise go to another mesh's buffer or to none.
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamVerts.size() * sizeof(GpuVertex)),
                     streamVerts.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamIdx.size() * 4), streamIdx.data(),
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(streamIdx.size()), GL_UNSIGNED_INT, nullptr);
        stats->drawCalls++;
        stats->triangles += static_cast<long long>(streamIdx.size() / 3);
        glBindVertexArray(0);
        if (additive) p.cameraEpoch = 0;  // fog colour was changed for this draw
    }

    void drawParticles(const ParticleBatch& b) {
        streamVerts.clear();
        streamIdx.clear();
        for (const auto& pt : b.particles) {
            float h = pt.size * 0.5f;
            if (pt.stretch.sqrMagnitude() > 1e-8f) {
                // A streak: long along the motion as it shows on screen, the particle's size across.
                Vector3 s = pt.stretch - camForward * Vector3::Dot(pt.stretch, camForward);
                float len = s.magnitude();
                // A particle flying straight at the camera has almost no length on screen and
                // falls through to the round sprite below.
                if (len > 1e-4f) {
                    Vector3 along = s * (1.0f / len);
                    Vector3 across = Vector3::Cross(along, camForward).normalized() * h;
                    // The streak trails behind: its centre lies half a stretch back. With size 0.2
                    // and visible length 1 the half length is 0.1 + 0.5 = 0.6, so the quad is 1.2
                    // long and 0.2 wide.
                    pushQuad(pt.position - pt.stretch * 0.5f, across, along * (h + len * 0.5f), pt.color);
                    continue;
                }
            }
            float a = pt.rotation * Mathf::Deg2Rad;
            // Turns the camera's right and up axes by the particle's angle; both stay in the
            // screen plane and at right angles to each other.
            Vector3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * h;
            Vector3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * h;
            pushQuad(pt.position, r, u, pt.color);
        }
        if (!b.material) {
            drawStream(particleDefault);
        } else if (!b.material->mainTexture) {
            // A particle material without a picture still draws soft round puffs, not squares.
            softParticle = *b.material;
            // The texture goes into the renderer's own copy, so the caller's material stays
            // untextured.
            softParticle.mainTexture = particleTex;
            drawStream(softParticle);
        } else {
            drawStream(*b.material);
        }
    }

    // Builds a ribbon with two vertices per point, one on each side, and joins neighbouring pairs
    // with quads.
    void drawLine(const LineStripItem& l) {
        streamVerts.clear();
        streamIdx.clear();
        size_t n = l.points.size();
        if (n < 2) return;
        // Cumulative length so the width curve and colours run along the line's length.
        std::vector<float> along(n, 0.0f);
        for (size_t i = 1; i < n; ++i)
            along[i] = along[i - 1] + Vector3::Distance(l.points[i - 1], l.points[i]);
        // The floor covers a line whose points all coincide, where the division for t would be by
        // zero.
        float total = std::max(along.back(), 1e-6f);
        for (size_t i = 0; i < n; ++i) {
            const Vector3& p = l.points[i];
            // The tangent runs from the previous to the next point, which smooths corners. At the
            // ends of an open line the point itself stands in; a loop takes the neighbour from the
            // other end.
            Vector3 prev = i > 0 ? l.points[i - 1] : (l.loop ? l.points[n - 1] : p);
            Vector3 next = i + 1 < n ? l.points[i + 1] : (l.loop ? l.points[0] : p);
            Vector3 tangent = (next - prev).normalized();
            // Coinciding neighbours give no direction, so a fixed one keeps the vertices finite.
            if (tangent.sqrMagnitude() < 0.5f) tangent = Vector3::forward();
            Vector3 facing = l.alignment == LineAlignment::View ? (camPos - p).normalized()
                                                                : l.alignmentNormal.normalized();
            Vector3 side = Vector3::Cross(tangent, facing).normalized();
            // When the line runs straight along the facing direction the cross product vanishes,
            // and the world's up axis supplies the side instead.
            if (side.sqrMagnitude() < 0.5f) side = Vector3::Cross(tangent, Vector3::up()).normalized();
            // Position by length, not by index: points at 0, 1 and 4 m get t = 0, 0.25 and 1.
            float t = along[i] / total;
            float half = l.widthAt(t) * 0.5f;
            Color c = Color::Lerp(l.startColor, l.endColor, t);
            for (int k = 0; k < 2; ++k) {
                Vector3 q = p + side * (k == 0 ? -half : half);
                GpuVertex v{};
                v.px = q.x, v.py = q.y, v.pz = q.z;
                v.nx = facing.x, v.ny = facing.y, v.nz = facing.z;
                v.u = t, v.v = static_cast<float>(k);
                v.r = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
                v.g = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
                v.b = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
                v.a = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
                v.tx = tangent.x, v.ty = tangent.y, v.tz = tangent.z, v.tw = 1;
                streamVerts.push_back(v);
            }
        }
        // A loop has one more segment, from the last point back to the first. With 4 points,
        // segment 3 joins vertices 6 and 7 to 0 and 1 through the modulo.
        size_t segments = l.loop ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            uint32_t a = static_cast<uint32_t>(2 * i), b = static_cast<uint32_t>(2 * ((i + 1) % n));
            streamIdx.insert(streamIdx.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
        // A line without a material takes its colours from the vertices alone.
        drawStream(l.material ? *l.material : lineDefault);
    }

    void drawFlares(const Frustum& fr) {
        if (frame->flares.empty() || !(frame->settings.flareStrength > 0)) return;
        streamVerts.clear();
        streamIdx.clear();
        for (const auto& f : frame->flares) {
            if (!layerIn(cam->cullingMask, f.layer)) continue;
            // A directional flare's position is used as a direction, and the flare is put at 90
            // percent of the far plane so that it is not clipped.
            Vector3 p =
                f.directional ? camPos + f.position.normalized() * (cam->farClipPlane * 0.9f) : f.position;
            if (!fr.contains(p)) continue;
            Vector3 toCam = camPos - p;
            float dist = toCam.magnitude();
            // Pulled towards the camera so the lamp model around the light does not hide its own glow.
            p += toCam.normalized() * std::min(0.5f, dist * 0.5f);
            // The same step is taken off the distance, so the size below fits the moved point. A
            // flare 10 m away moves to 9.5, one at 0.6 m to 0.3.
            dist = std::max(dist - std::min(0.5f, dist * 0.5f), 1e-3f);
            // Height of the view at the flare's distance: a 60 degree field at 10 m sees 11.5 m.
            // The flare's size is a fraction of that, so it covers the same part of the picture at
            // any distance.
            float viewHeight = cam->orthographic
                                   ? 2.0f * cam->orthographicSize
                                   : 2.0f * dist * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
            float h = f.size * viewHeight * 0.5f;
            Color c = f.color * (f.brightness * frame->settings.flareStrength);
            c.a = 1.0f;
            pushQuad(p, camRight * h, camUp * h, c);
        }
        // The depth test still hides flares behind solid surfaces, but flares do not write depth
        // and so do not cut into each other.
        glDepthMask(GL_FALSE);
        drawStream(flareMaterial);
    }

    // ---- sky and post-processing --------------------------------------------------------------

    void drawSky() {
        GlProgram& p = *program("sky");
        p.use();
        const RenderSettings& rs = frame->settings;
        Color top = rs.skyTopColor, horizon = rs.skyHorizonColor, ground = rs.groundColor;
        float exposure = 1.0f;
        int mode = 0;
        const Texture* tex = nullptr;
        if (const Material* m = rs.skybox.get()) {
            // A sky material overrides a scene colour only if it has the property and its alpha is
            // above 0; otherwise the value from the settings stays.
            auto pick = [&](const char* name, Color& c) {
                if (m->hasProperty(name)) {
                    Color v = m->getColor(name);
                    if (v.a > 0) c = v;
                }
            };
            pick("_SkyTint", top);
            pick("_HorizonColor", horizon);
            pick("_GroundColor", ground);
            if (m->hasProperty("_Exposure")) exposure = m->getFloat("_Exposure");
            // A textured sky switches the shader's mode and passes the material's colour in the
            // slot of the top colour.
            if (m->mainTexture && m->mainTexture.get() != cameraTarget) {
                mode = 1;
                tex = m->mainTexture.get();
                top = m->color;
            }
        }
        // Takes screen corners back to world space, from which view directions for the sky can be
        // derived.
        Matrix4x4 inv = viewProj.inverse();
        glUniformMatrix4fv(p.loc(Uniform::InvViewProj), 1, GL_FALSE, inv.data());
        glUniform3f(p.loc(Uniform::CameraPos), camPos.x, camPos.y, camPos.z);
        glUniform3f(p.loc(Uniform::SkyTop), top.r, top.g, top.b);
        glUniform3f(p.loc(Uniform::SkyHorizon), horizon.r, horizon.g, horizon.b);
        glUniform3f(p.loc(Uniform::SkyGround), ground.r, ground.g, ground.b);
        glUniform1i(p.loc(Uniform::SkyMode), mode);
        glUniform1f(p.loc(Uniform::Exposure), exposure * skyBrightness(rs));
        glUniform1f(p.loc(Uniform::Stars), std::clamp(rs.stars, 0.0f, 1.0f));
        if (sun >= 0) {
            const LightItem& s = frame->lights[static_cast<size_t>(sun)];
            Vector3 d = s.direction.normalized();
            glUniform3f(p.loc(Uniform::SunDir), d.x, d.y, d.z);
            glUniform3f(p.loc(Uniform::SunColor), s.color.r * s.intensity, s.color.g * s.intensity,
                        s.color.b * s.intensity);
        } else {
            glUniform3f(p.loc(Uniform::SunDir), 0, -1, 0);
            glUniform3f(p.loc(Uniform::SunColor), 0, 0, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cache->texture(tex, cache->white()));
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        // Less-or-equal lets a sky at the far depth pass where the cleared depth of 1 still
        // stands, and fail where surfaces were drawn.
        glDepthFunc(GL_LEQUAL);
        // The core profile refuses to draw without a vertex array, so one without attributes is
        // bound; the shader makes the three positions itself.
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        stats->drawCalls++;
        glBindVertexArray(0);
        // The sky must not write depth, but the mask goes back on for whatever draws next.
        glDepthMask(GL_TRUE);
    }

    void fullscreen() {
        // One triangle is enough to cover the viewport and has no diagonal seam. The caller sets
        // program, textures, framebuffer and viewport beforehand.
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        stats->drawCalls++;
    }

    // Bloom and grading from the scene texture into the camera's viewport on its target.
    void composite(GLuint sceneTex, int sw, int sh, GLuint targetFbo, int vx, int vy, int vw, int vh) {
        const PostProcessSettings& pp = cam->postProcess;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_FALSE);
        bool bloom = pp.enabled && pp.bloom && pp.bloomIntensity > 0;
        GLuint bloomTex = cache->white();
        if (bloom) {
            // Bloom works at a quarter of the size each way, so 1920×1080 becomes 480×270 and
            // costs a sixteenth of the pixels.
            int bw = std::max(1, sw / 4), bh = std::max(1, sh / 4);
            // Slot 0 of the scratch targets is the scene being read, so the two bloom buffers use
            // slots 1 and 2.
            GpuTarget& a = cache->scratch(1, bw, bh, 1, false);
            GpuTarget& b = cache->scratch(2, bw, bh, 1, false);
            glViewport(0, 0, bw, bh);
            glBindFramebuffer(GL_FRAMEBUFFER, a.fbo);
            GlProgram& bright = *program("bright");
            bright.use();
            glUniform4f(bright.loc(Uniform::Post0), std::clamp(pp.bloomThreshold, 0.0f, 0.999f), 0, 0, 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, sceneTex);
            fullscreen();
            GlProgram& blur = *program("blur");
            blur.use();
            // Each round blurs sideways from a to b and then upwards from b to a, so no pass reads
            // the texture it writes and the result ends in a.
            for (int pass = 0; pass < 2; ++pass) {
                glBindFramebuffer(GL_FRAMEBUFFER, b.fbo);
                // Post0 carries the step of one texel along the blur direction, 1/480 for a width
                // of 480.
                glUniform4f(blur.loc(Uniform::Post0), 1.0f / bw, 0, 0, 0);
                glBindTexture(GL_TEXTURE_2D, a.color);
                fullscreen();
                glBindFramebuffer(GL_FRAMEBUFFER, a.fbo);
                glUniform4f(blur.loc(Uniform::Post0), 0, 1.0f / bh, 0, 0);
                glBindTexture(GL_TEXTURE_2D, b.color);
                fullscreen();
            }
            bloomTex = a.color;
        }
        // The bloom passes changed framebuffer and viewport, so both are set again for the final
        // draw.
        glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
        glViewport(vx, vy, vw, vh);
        GlProgram& c = *program("composite");
        c.use();
        bool grading = pp.enabled && pp.colorGrading;
        glUniform4f(c.loc(Uniform::Post0), bloom ? pp.bloomIntensity : 0.0f, std::exp2(pp.postExposure),
                    std::max(pp.contrast, 0.0f), std::max(pp.saturation, 0.0f));
        glUniform4f(c.loc(Uniform::Post1), pp.colorFilter.r, pp.colorFilter.g, pp.colorFilter.b,
                    grading ? 1.0f : 0.0f);
        glActiveTexture(GL_TEXTURE0 + TextureUnit::Bloom);
        glBindTexture(GL_TEXTURE_2D, bloomTex);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTex);
        fullscreen();
        glDepthMask(GL_TRUE);
    }

    // ---- cameras ------------------------------------------------------------------------------

    // Picks the target and viewport, binds it and clears as the camera asks. False when the viewport
    // is empty (nothing to draw).
    bool bindCameraTarget(const CameraView& c, int screenW, int screenH, CameraTarget& t) {
        int tw = screenW, th = screenH;
        int samples = frame->quality.antiAliasing > 1 ? frame->quality.antiAliasing : 1;
        float scale = frame->quality.resolutionScale > 0 ? frame->quality.resolutionScale : 1.0f;
        // A render texture brings its own size and sample count, and the screen's resolution scale
        // does not apply to it.
        if (c.targetTexture) {
            GpuTarget& rt = cache->renderTarget(*c.targetTexture);
            t.fbo = rt.fbo;
            tw = rt.width, th = rt.height;
            samples = c.targetTexture->antiAliasing();
            scale = 1.0f;
        }
        Rect pr = c.pixelRect(tw, th);
        // Rounding the edges instead of the width makes viewports that share an edge meet without
        // a gap or an overlap.
        t.vx = static_cast<int>(std::lround(pr.x)), t.vy = static_cast<int>(std::lround(pr.y));
        t.vw = static_cast<int>(std::lround(pr.x + pr.width)) - t.vx;
        t.vh = static_cast<int>(std::lround(pr.y + pr.height)) - t.vy;
        if (t.vw <= 0 || t.vh <= 0) return false;
        bool intermediate = c.postProcess.enabled || std::fabs(scale - 1.0f) > 1e-3f || samples > 1;
        t.sw = t.vw, t.sh = t.vh;
        if (intermediate) {
            // A viewport 1280 wide at scale 0.75 is drawn 960 wide and stretched by finishCamera.
            // At least one pixel remains, as a texture cannot be empty.
            t.sw = std::max(1, static_cast<int>(std::lround(t.vw * scale)));
            t.sh = std::max(1, static_cast<int>(std::lround(t.vh * scale)));
            t.scene = &cache->scratch(0, t.sw, t.sh, samples, true);
            if (c.clearFlags == CameraClearFlags::Depth || c.clearFlags == CameraClearFlags::Nothing) {
                // Start from what the target already shows.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.scene->fbo);
                glBlitFramebuffer(t.vx, t.vy, t.vx + t.vw, t.vy + t.vh, 0, 0, t.sw, t.sh, GL_COLOR_BUFFER_BIT,
                                  GL_LINEAR);
                if (t.scene->msFbo) {
                    renderWarning("a multisampled camera that keeps the previous image draws without it");
                }
            }
            // A multisampled scene is drawn into msFbo and resolved into fbo later; 0 there means
            // one sample and direct drawing.
            glBindFramebuffer(GL_FRAMEBUFFER, t.scene->msFbo ? t.scene->msFbo : t.scene->fbo);
            glViewport(0, 0, t.sw, t.sh);
            glDisable(GL_SCISSOR_TEST);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            glViewport(t.vx, t.vy, t.vw, t.vh);
            // glClear ignores the viewport, so the scissor keeps a camera's clear from wiping the
            // pictures of others on the same target. A scene texture belongs to this camera alone
            // and needs none.
            glScissor(t.vx, t.vy, t.vw, t.vh);
            glEnable(GL_SCISSOR_TEST);
        }
        // Clearing obeys the write masks, and blended drawing turns depth writes off, so both
        // masks are opened first.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        switch (c.clearFlags) {
            // The sky is drawn after the surfaces, but the colour is cleared here too so that
            // every pixel starts from a known value.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                glClearColor(c.backgroundColor.r, c.backgroundColor.g, c.backgroundColor.b,
                             c.backgroundColor.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        return true;
    }

    void setCameraMatrices(const CameraView& c, float aspect) {
        view = c.viewMatrix();
        proj = c.projectionMatrix(aspect);
        viewProj = proj * view;
        camPos = c.position;
        camRight = c.rotation * Vector3::right();
        camUp = c.rotation * Vector3::up();
        camForward = c.rotation * Vector3::forward();
        // The shadow sampler keeps its own unit, so one bind lasts for the whole camera. Without
        // shadows a dummy takes its place, because a comparison sampler needs a matching depth
        // texture.
        glActiveTexture(GL_TEXTURE0 + TextureUnit::Shadow);
        glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowTex : cache->dummyShadow());
    }

    // The draws the camera sees: opaque and cut-out ones into `order`, blended ones into `transparent`.
    void splitVisible(const CameraView& c, float aspect) {
        // Runs after the shadow pass, which uses `order` for its casters; from here on the list
        // belongs to the camera.
        FrameCuller::cull(*frame, c, aspect, visible);
        stats->objectsCulled += static_cast<int>(frame->draws.size() - visible.size());
        order.clear();
        transparent.clear();
        for (uint32_t i : visible) {
            if (frame->draws[i].material->isTransparent()) {
                transparent.push_back(i);
            } else {
                order.push_back(i);
            }
        }
    }

    void drawOpaque(const CameraView& c, const Frustum& fr) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        // Sorted for few state changes rather than by distance, since the depth test settles what
        // is in front.
        sortForBatching(order);
        drawOpaqueList(order, false);
        for (const auto& t : frame->terrains) {
            if (layerIn(c.cullingMask, t.layer)) drawTerrain(t, false, fr);
        }
    }

    // Blended meshes, particles and lines the camera sees into `blended`, farthest first.
    void collectBlended(const CameraView& c) {
        std::vector<BlendedItem>& out = blended;
        out.clear();
        for (uint32_t i : transparent) {
            const DrawItem& d = frame->draws[i];
            // The centre of the bounds stands for the whole mesh when sorting, so large
            // overlapping meshes are ordered only roughly.
            Vector3 centre = d.world.MultiplyPoint3x4(d.mesh->bounds().center);
            out.push_back({(centre - camPos).sqrMagnitude(), BlendedKind::Mesh, i});
        }
        for (size_t i = 0; i < frame->particles.size(); ++i) {
            const auto& b = frame->particles[i];
            if (b.particles.empty() || !layerIn(c.cullingMask, b.layer)) continue;
            Vector3 centre;
            // A particle batch is drawn in one call and therefore sorted as a whole by its average
            // position; empty batches were skipped, so the division is valid.
            for (const auto& p : b.particles) centre += p.position;
            centre = centre / static_cast<float>(b.particles.size());
            out.push_back({(centre - camPos).sqrMagnitude(), BlendedKind::Particles, i});
        }
        for (size_t i = 0; i < frame->lines.size(); ++i) {
            const auto& l = frame->lines[i];
            if (l.points.size() < 2 || !layerIn(c.cullingMask, l.layer)) continue;
            // The middle point stands for the line.
            out.push_back({(l.points[l.points.size() / 2] - camPos).sqrMagnitude(), BlendedKind::Line, i});
        }
        // Farther items must be drawn first because blending mixes with what is already there. The
        // stable sort keeps items at equal distance in the order in which they were collected,
        // which prevents flicker.
        std::stable_sort(out.begin(), out.end(),
                         [](const BlendedItem& a, const BlendedItem& b) { return a.distance > b.distance; });
    }

    void drawBlendedMesh(const DrawItem& d) {
        const GpuMesh* g = cache->mesh(*d.mesh);
        if (!g || d.submesh < 0 || d.submesh >= static_cast<int>(g->submeshes.size())) return;
        Bounds wb = d.mesh->bounds().transformed(d.world);
        LightUniforms lu;
        lightsFor(&wb, d.layer, lu);
        // Does for one mesh what drawOpaqueList does for a run, without the run's saving: the
        // blended order is fixed by distance, so camera and material are checked for each mesh.
        GlProgram& p = surfaceProgram(*d.material, false, isCutout(*d.material), lu.count);
        p.use();
        bool additive = d.material->shader()->blend() == BlendMode::Additive;
        cameraUniforms(p, additive);
        bindMaterial(p, *d.material, d.receiveShadows);
        blendFor(*d.material);
        glFrontFace(det3(d.world) < 0 ? GL_CCW : GL_CW);
        if (d.material->shader()->usesVertexColor()) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
        glUniformMatrix4fv(p.loc(Uniform::Model), 1, GL_FALSE, d.world.data());
        uploadLights(p, lu);
        glBindVertexArray(g->vao);
        drawRange(*g, d.submesh, 1);
        glBindVertexArray(0);
        if (additive) p.cameraEpoch = 0;
        stats->objectsDrawn++;
    }

    void drawBlended() {
        // Blended surfaces are tested against the depth of solid ones but do not write their own,
        // so one does not hide another behind it. finishCamera turns writing back on.
        glDepthMask(GL_FALSE);
        for (const BlendedItem& b : blended) {
            switch (b.kind) {
                case BlendedKind::Mesh:
                    drawBlendedMesh(frame->draws[b.index]);
                    break;
                case BlendedKind::Particles:
                    drawParticles(frame->particles[b.index]);
                    break;
                case BlendedKind::Line:
                    drawLine(frame->lines[b.index]);
                    break;
            }
        }
    }

    // Resolves the multisampled scene and composites it into the camera's viewport.
    void finishCamera(const CameraTarget& t) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        if (t.scene) {
            // A multisampled blit needs equal sizes on both sides, so the samples are resolved one
            // to one first and any scaling is left to the second step.
            if (t.scene->msFbo) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, t.scene->msFbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.scene->fbo);
                glBlitFramebuffer(0, 0, t.sw, t.sh, 0, 0, t.sw, t.sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
            if (cam->postProcess.enabled) {
                composite(t.scene->color, t.sw, t.sh, t.fbo, t.vx, t.vy, t.vw, t.vh);
            } else {
                // Only a render scale or multisampling asked for the scene texture: a filtered copy
                // costs the software GL a fraction of a full-screen shader pass.
                glDisable(GL_SCISSOR_TEST);
                glBindFramebuffer(GL_READ_FRAMEBUFFER, t.scene->fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
                // Equal sizes copy pixel for pixel; filtering is used only when the picture is
                // stretched.
                glBlitFramebuffer(0, 0, t.sw, t.sh, t.vx, t.vy, t.vx + t.vw, t.vy + t.vh, GL_COLOR_BUFFER_BIT,
                                  t.sw == t.vw && t.sh == t.vh ? GL_NEAREST : GL_LINEAR);
                glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
            }
        }
        // Leaves the state that the next camera and the held-view copies expect, with no scissor
        // and the depth test on.
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
    }

    void renderCamera(const CameraView& c, int screenW, int screenH) {
        cam = &c;
        // A new epoch makes every program reload the camera's uniforms on its first use.
        ++cameraEpoch;
        // Remembered so that materials, terrain layers and the sky avoid sampling the texture
        // being drawn into; reset on both ways out.
        cameraTarget = c.targetTexture;
        CameraTarget target;
        if (!bindCameraTarget(c, screenW, screenH, target)) {
            cameraTarget = nullptr;
            return;
        }
        stats->cameras++;
        // Uses the viewport's shape rather than the scaled scene size, whose rounding could
        // distort the picture slightly. An empty viewport has returned by now, so the height is
        // not 0.
        float aspect = static_cast<float>(target.vw) / target.vh;
        setCameraMatrices(c, aspect);
        Frustum fr = Frustum::fromMatrix(viewProj);
        splitVisible(c, aspect);
        // The order matters from here: solid surfaces lay down depth, the sky fills what is left,
        // blended items mix with both, and flares go on top before the result is resolved.
        drawOpaque(c, fr);
        if (c.clearFlags == CameraClearFlags::Skybox) drawSky();
        collectBlended(c);
        drawBlended();
        drawFlares(fr);
        finishCamera(target);
        cameraTarget = nullptr;
    }

    void render(const RenderFrame& f, int width, int height, RenderStats& st) {
        frame = &f;
        stats = &st;
        st = {};
        // Counted up first, so frames are numbered from 1; caches, camera cadence and held views
        // all measure age with this number.
        ++frameNumber;
        cache->beginFrame(frameNumber, f.quality.anisotropicFiltering);
        sun = pickSun();
        CameraPlan plan =
            CameraPlan::make(f, width, height, static_cast<int64_t>(frameNumber), textureDrawnAt);
        st.camerasSkipped = plan.covered + plan.unseen;
        shadowsOn = false;
        // One shadow map is made per frame, around the view of the camera the plan names, and the
        // other cameras reuse it. It comes before any camera because drawing samples it.
        if (const CameraView* seen = plan.shadowCamera) {
            int tw = width, th = height;
            if (seen->targetTexture) tw = seen->targetTexture->width(), th = seen->targetTexture->height();
            shadowPass(*seen, seen->aspect(tw, th));
        }
        for (const auto* c : plan.cameras) {
            // Small screen cameras may be held; heldView gives null for the others, which are
            // drawn directly.
            if (HeldView* held = heldView(*c, width, height)) {
                renderHeldCamera(*c, *held, width, height);
            } else {
                renderCamera(*c, width, height);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        if (frameNumber % 120 == 0) {
            cache->releaseUnused(kReleaseAge);
            for (HeldView& v : heldViews)
                if (v.usedAt + kReleaseAge < frameNumber) releaseHeld(v);
            std::erase_if(heldViews, [](const HeldView& v) { return v.fbo == 0; });
        }
        // The frame belongs to the caller and may be gone after this call, so no pointer to it is
        // kept.
        frame = nullptr;
        cam = nullptr;
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

RenderResult GlRenderer::init() {
    // A second call after success does nothing, so callers need not track whether init ran.
    if (impl_->ok) return {};
    return impl_->init();
}

bool GlRenderer::ready() const {
    return impl_->ok;
}

void GlRenderer::render(const RenderFrame& frame, int width, int height) {
    if (!impl_->ok) {
        renderWarning("OpenGL renderer used before init() succeeded; nothing drawn");
        return;
    }
    // Sizes of at least 1 keep the aspect ratio finite while a window is minimised.
    impl_->render(frame, std::max(width, 1), std::max(height, 1), stats_);
}

std::vector<uint8_t> GlRenderer::readPixels(int x, int y, int width, int height) const {
    // Rows come from the bottom up, as GL stores them. A negative or zero size gives an empty
    // result before GL is touched.
    std::vector<uint8_t> out(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
    if (out.empty()) return out;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

Color32 GlRenderer::readPixel(int x, int y) const {
    auto p = readPixels(x, y, 1, 1);
    // A 1×1 read has four bytes, so these indices are valid.
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> GlRenderer::readRenderTexture(const RenderTexture& texture) const {
    std::vector<uint8_t> out(static_cast<size_t>(texture.width()) * texture.height() * 4, 0);
    const GpuTarget* t = impl_->cache ? impl_->cache->findRenderTarget(texture) : nullptr;
    // A texture that has no GPU target yet reads as transparent black in its full size, so callers
    // can index the result either way.
    if (!t) return out;
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Limited to the smaller of the two sizes, so the read stays inside both the target and the
    // buffer.
    glReadPixels(0, 0, std::min(texture.width(), t->width), std::min(texture.height(), t->height), GL_RGBA,
                 GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

Color32 GlRenderer::readRenderTexturePixel(const RenderTexture& texture, int x, int y) const {
    if (x < 0 || y < 0 || x >= texture.width() || y >= texture.height()) return {0, 0, 0, 0};
    // Reads the whole texture for one pixel; for many pixels call readRenderTexture once. At width
    // 4, pixel (1, 2) starts at byte (2·4 + 1)·4 = 36.
    auto px = readRenderTexture(texture);
    size_t i = (static_cast<size_t>(y) * texture.width() + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

RenderResult GlRenderer::writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                                  int height) {
    // The buffer may be larger than needed but not smaller, since the row copies below do not
    // check again.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        return renderFailure("PNG '" + path + "': no " + std::to_string(width) + "×" +
                             std::to_string(height) + " image to write");
    }
    std::vector<uint8_t> flipped(static_cast<size_t>(width) * height * 4);
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // GL's first row is the bottom one and PNG's is the top one, so rows swap ends: with
        // height 3, row 0 comes from row 2.
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &rgba[static_cast<size_t>(height - 1 - y) * row],
                    row);
    }
    // Encoded in memory and written with every write checked: a full disk must not leave a cut-off PNG
    // reported as a success.
    std::string png;
    // The encoder hands over its output through this callback, which adds each piece to the string
    // behind `context`. It captures nothing, as it must convert to a plain function pointer.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), static_cast<int>(row)))
        return renderFailure("PNG '" + path + "' could not be encoded");
    std::string why;
    if (!writeWholeFile(path, png.data(), png.size(), why)) return renderFailure("PNG '" + path + "' " + why);
    return {};
}

RenderResult GlRenderer::writeScreenshot(const std::string& path, int width, int height) const {
    // Reads the window's framebuffer, so call it after render and before the buffers are swapped,
    // when the back buffer's content becomes undefined.
    auto px = readPixels(0, 0, width, height);
    // The screen's alpha is whatever the clear left; a screenshot is opaque.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return writePng(path, px, width, height);
}

void GlRenderer::releaseUnused(int frames) {
    // Before init there is no cache and nothing to do. A negative age counts as 0, because the
    // conversion to unsigned would turn it into a huge one.
    if (impl_->cache) impl_->cache->releaseUnused(static_cast<uint64_t>(std::max(frames, 0)));
}

}  // namespace engine
