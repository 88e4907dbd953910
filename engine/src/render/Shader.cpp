/*
 * Holds a fixed table of built-in shaders and finds them by name. A shader here is a description:
 * its shading model, blend mode, render queue and whether vertex colours are used. Find falls back
 * to "Standard" with a warning, while TryFind returns null so the caller can decide. Lookups
 * return pointers into the table, which is built once and not changed afterwards.
 */
#include "engine/render/Shader.h"

#include <map>

#include "engine/render/RenderResult.h"

namespace engine {

namespace {

const std::map<std::string, Shader>& library() {
    using S = ShadingModel;
    using B = BlendMode;
    namespace Q = RenderQueue;
    // The lambda runs once, on the first call. Callers keep pointers to the entries, so the map
    // must stay static and unchanged.
    static const std::map<std::string, Shader> shaders = [] {
        std::map<std::string, Shader> m;
        // The arguments are the name, shading model, blend mode, queue and vertex colour flag.
        // emplace keeps the first entry if a name is added twice.
        auto add = [&m](const char* name, S s, B b, int q, bool vc) {
            m.emplace(name, Shader(name, s, b, q, vc));
        };
        add("Standard", S::Lit, B::Opaque, Q::Geometry, false);
        add("Standard (Specular setup)", S::Lit, B::Opaque, Q::Geometry, false);
        // Lit and tinted by the mesh's vertex colours (generated ground and painted walls).
        add("Standard (Vertex Color)", S::Lit, B::Opaque, Q::Geometry, true);
        add("Diffuse", S::LitDiffuse, B::Opaque, Q::Geometry, false);
        add("Legacy Shaders/Diffuse", S::LitDiffuse, B::Opaque, Q::Geometry, false);
        add("Legacy Shaders/Bumped Diffuse", S::LitDiffuse, B::Opaque, Q::Geometry, false);
        add("Legacy Shaders/Specular", S::Lit, B::Opaque, Q::Geometry, false);
        add("Mobile/Diffuse", S::LitDiffuse, B::Opaque, Q::Geometry, false);
        add("Mobile/Bumped Diffuse", S::LitDiffuse, B::Opaque, Q::Geometry, false);
        add("Mobile/Unlit (Supports Lightmap)", S::Unlit, B::Opaque, Q::Geometry, false);
        // Blend mode and queue go together in this table: cutout uses AlphaTest, while
        // alpha-blended and additive shaders use Transparent. A new entry should keep that pairing
        // so that it is drawn in the right group.
        add("Legacy Shaders/Transparent/Cutout/Diffuse", S::LitDiffuse, B::Cutout, Q::AlphaTest, false);
        add("Legacy Shaders/Transparent/Diffuse", S::LitDiffuse, B::AlphaBlend, Q::Transparent, false);
        add("Unlit/Color", S::Unlit, B::Opaque, Q::Geometry, false);
        add("Unlit/Texture", S::Unlit, B::Opaque, Q::Geometry, false);
        add("Unlit/Transparent", S::Unlit, B::AlphaBlend, Q::Transparent, false);
        add("Unlit/Transparent Cutout", S::Unlit, B::Cutout, Q::AlphaTest, false);
        // Sprites, UI and particles take their tint from vertex colours, hence the true flag on
        // these rows.
        add("Sprites/Default", S::Unlit, B::AlphaBlend, Q::Transparent, true);
        add("UI/Default", S::Unlit, B::AlphaBlend, Q::Transparent, true);
        add("Particles/Standard Unlit", S::Unlit, B::AlphaBlend, Q::Transparent, true);
        add("Particles/Alpha Blended", S::Unlit, B::AlphaBlend, Q::Transparent, true);
        add("Particles/Additive", S::Unlit, B::Additive, Q::Transparent, true);
        add("Legacy Shaders/Particles/Alpha Blended", S::Unlit, B::AlphaBlend, Q::Transparent, true);
        add("Legacy Shaders/Particles/Additive", S::Unlit, B::Additive, Q::Transparent, true);
        add("Mobile/Particles/Alpha Blended", S::Unlit, B::AlphaBlend, Q::Transparent, true);
        add("Mobile/Particles/Additive", S::Unlit, B::Additive, Q::Transparent, true);
        // The Sky shading model is what RenderSettingsHolder::Apply requires of a skybox material.
        add("Skybox/Procedural", S::Sky, B::Opaque, Q::Background, false);
        add("Skybox/Panoramic", S::Sky, B::Opaque, Q::Background, false);
        add("Nature/Terrain/Diffuse", S::Terrain, B::Opaque, Q::Geometry, false);
        add("Nature/Terrain/Standard", S::Terrain, B::Opaque, Q::Geometry, false);
        return m;
    }();
    return shaders;
}

}  // namespace

// Names must match exactly, including case and folder prefix: "Diffuse" and "Legacy
// Shaders/Diffuse" are separate entries with equal settings.
const Shader* Shader::TryFind(const std::string& name) {
    const auto& lib = library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : &it->second;
}

// Never returns null as long as "Standard" is in the table, so removing that entry would break
// this fallback.
const Shader* Shader::Find(const std::string& name) {
    if (const Shader* s = TryFind(name)) return s;
    renderWarning("Shader '" + name + "' is not one of ours; drawing with \"Standard\" instead");
    return standard();
}

const Shader* Shader::standard() {
    static const Shader* s = TryFind("Standard");
    return s;
}

// The names come out in sorted order, because the table is a std::map, and not in the order they
// were added.
std::vector<std::string> Shader::names() {
    std::vector<std::string> out;
    for (const auto& [name, shader] : library()) out.push_back(name);
    return out;
}

}  // namespace engine
