// Shaders by name. Every shader name the game's scene data and code use maps onto one of the
// renderer's own shading models; an unknown name falls back to "Standard" with a warning so the
// object still draws.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// How a surface is lit.
enum class ShadingModel {
    Lit,         // diffuse, specular from glossiness/metallic, shadows
    LitDiffuse,  // diffuse only (the cheap mobile look)
    Unlit,       // colour × texture, no lighting
    Sky,         // skybox materials
    Terrain,     // layered terrain splatting
};

enum class BlendMode { Opaque, Cutout, AlphaBlend, Additive };

// Render queue bands; lower draws first.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

class Shader {
  public:
    const std::string& name() const { return name_; }
    ShadingModel shading() const { return shading_; }
    BlendMode blend() const { return blend_; }
    int renderQueue() const { return renderQueue_; }
    // Whether vertex colours tint the surface (sprites, particles, lines).
    bool usesVertexColor() const { return vertexColor_; }

    // The shader of that name; unknown or empty names give "Standard" and a warning naming the
    // shader asked for.
    static const Shader* Find(const std::string& name);
    // Null for unknown names, without a warning.
    static const Shader* TryFind(const std::string& name);
    static const Shader* standard();
    static std::vector<std::string> names();

    Shader(std::string name, ShadingModel shading, BlendMode blend, int queue, bool vertexColor)
        : name_(std::move(name)),
          shading_(shading),
          blend_(blend),
          renderQueue_(queue),
          vertexColor_(vertexColor) {}

  private:
    std::string name_;
    ShadingModel shading_;
    BlendMode blend_;
    int renderQueue_;
    bool vertexColor_;
};

}  // namespace engine
