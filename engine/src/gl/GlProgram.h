// A linked GLSL program with the locations of the uniforms the renderer sets, looked up once.
#pragma once

#include <GL/glew.h>

#include <array>
#include <memory>
#include <string>

#include "engine/gl/Glsl.h"

namespace engine {

enum class Uniform : int {
    Model,
    ViewProj,
    View,
    ShadowMatrix,
    TexST,
    MainTex,
    NormalMap,
    ShadowMap,
    Color,
    Emission,
    Material,
    Flags,
    Ambient,
    SunDir,
    SunColor,
    ShadowParams,
    LightCount,
    LightPos,
    LightColor,
    LightSpot,
    CameraPos,
    Fog,
    FogColor,
    Control,
    Layer0,
    Layer1,
    Layer2,
    Layer3,
    LayerST,
    LayerTint,
    TerrainOrigin,
    InvViewProj,
    SkyTop,
    SkyHorizon,
    SkyGround,
    SkyMode,
    SkyTex,
    Exposure,
    Source,
    BloomTex,
    Post0,
    Post1,
    ShadowNormalOffset,
    Stars,
    SkyReflect,
    Reflection,
    Count
};

// Texture units, fixed per sampler so a unit never holds two kinds of sampler.
namespace TextureUnit {
inline constexpr int Main = 0;
inline constexpr int Normal = 1;
inline constexpr int Shadow = 2;
inline constexpr int Control = 3;
inline constexpr int Layer0 = 4;
inline constexpr int Bloom = 1;
}  // namespace TextureUnit

class GlProgram {
  public:
    // Null with the compiler's or linker's message in `error`.
    static std::unique_ptr<GlProgram> build(const GlslProgramSource& source, GlslDialect dialect,
                                            std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return id_; }
    GLint loc(Uniform u) const { return locations_[static_cast<size_t>(u)]; }
    void use() const { glUseProgram(id_); }

    // The camera whose shared uniforms were last loaded into this program.
    uint64_t cameraEpoch = 0;

  private:
    GlProgram() = default;
    GLuint id_ = 0;
    std::array<GLint, static_cast<size_t>(Uniform::Count)> locations_{};
};

// Compiles one stage; 0 with the message in `error`.
GLuint compileGlslStage(GLenum stage, const std::string& text, std::string& error);

}  // namespace engine
