/*
 * Turns GLSL source into a linked program that is ready to draw with. Each stage is translated to
 * the wanted dialect together with its defines, compiled, then linked; after that the uniform
 * locations are looked up once and every sampler is tied to its fixed texture unit. Callers then
 * only bind textures to units and set values through the stored locations. GL objects made on a
 * failing path are deleted and the message names the program and its defines.
 */
#include "GlProgram.h"

#include <vector>

namespace engine {

namespace {
// The table is indexed by the enum value, so its order must follow Uniform exactly. The assertion
// below catches a missing or extra name, but not two that are swapped.
const char* uniformName(Uniform u) {
    static const char* names[] = {"u_model",
                                  "u_viewProj",
                                  "u_view",
                                  "u_shadowMatrix",
                                  "u_texST",
                                  "u_mainTex",
                                  "u_normalMap",
                                  "u_shadowMap",
                                  "u_color",
                                  "u_emission",
                                  "u_material",
                                  "u_flags",
                                  "u_ambient",
                                  "u_sunDir",
                                  "u_sunColor",
                                  "u_shadowParams",
                                  "u_lightCount",
                                  "u_lightPos",
                                  "u_lightColor",
                                  "u_lightSpot",
                                  "u_cameraPos",
                                  "u_fog",
                                  "u_fogColor",
                                  "u_control",
                                  "u_layer0",
                                  "u_layer1",
                                  "u_layer2",
                                  "u_layer3",
                                  "u_layerST",
                                  "u_layerTint",
                                  "u_terrainOrigin",
                                  "u_invViewProj",
                                  "u_skyTop",
                                  "u_skyHorizon",
                                  "u_skyGround",
                                  "u_skyMode",
                                  "u_skyTex",
                                  "u_exposure",
                                  "u_source",
                                  "u_bloomTex",
                                  "u_post0",
                                  "u_post1",
                                  "u_shadowNormalOffset",
                                  "u_stars",
                                  "u_skyReflect",
                                  "u_reflection"};
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Uniform::Count));
    return names[static_cast<size_t>(u)];
}
}  // namespace

GLuint compileGlslStage(GLenum stage, const std::string& text, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zero byte is allocated, so the log reads as a valid, empty string even when
        // the driver reports length 0.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

std::unique_ptr<GlProgram> GlProgram::build(const GlslProgramSource& source, GlslDialect dialect,
                                            std::string& error) {
    // Names the variant in messages, for example "surface [INSTANCED CUTOUT]", or just "surface"
    // without defines.
    std::string label = source.name + (source.defines.empty() ? "" : " [" + source.defines + "]");
    GLuint vs =
        compileGlslStage(GL_VERTEX_SHADER,
                         Glsl::translate(source.vertex, dialect, ShaderStage::Vertex, source.defines), error);
    if (!vs) {
        error = "vertex shader of " + label + ": " + error;
        return nullptr;
    }
    GLuint fs = compileGlslStage(
        GL_FRAGMENT_SHADER, Glsl::translate(source.fragment, dialect, ShaderStage::Fragment, source.defines),
        error);
    if (!fs) {
        glDeleteShader(vs);
        error = "fragment shader of " + label + ": " + error;
        return nullptr;
    }
    std::unique_ptr<GlProgram> p(new GlProgram());
    p->id_ = glCreateProgram();
    glAttachShader(p->id_, vs);
    glAttachShader(p->id_, fs);
    glLinkProgram(p->id_);
    // An attached shader is only marked for deletion here; GL frees it together with the program,
    // so nobody has to keep the stage ids.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p->id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(p->id_, static_cast<GLsizei>(log.size()), nullptr, log.data());
        error = "linking " + label + ": " + log.data();
        // Dropping the unique_ptr deletes the failed program through the destructor.
        return nullptr;
    }
    for (int i = 0; i < static_cast<int>(Uniform::Count); ++i) {
        // A uniform that the variant lacks or that was optimised away gets -1. GL ignores writes
        // to -1, so callers can set values without asking first.
        p->locations_[static_cast<size_t>(i)] =
            glGetUniformLocation(p->id_, uniformName(static_cast<Uniform>(i)));
    }
    // glUniform1i writes to the program in use, so it must be bound first. Sampler units are
    // program state and stay set for its whole life.
    glUseProgram(p->id_);
    auto sampler = [&p](Uniform u, int unit) {
        if (p->loc(u) >= 0) glUniform1i(p->loc(u), unit);
    };
    sampler(Uniform::MainTex, TextureUnit::Main);
    sampler(Uniform::NormalMap, TextureUnit::Normal);
    sampler(Uniform::ShadowMap, TextureUnit::Shadow);
    sampler(Uniform::Control, TextureUnit::Control);
    sampler(Uniform::Layer0, TextureUnit::Layer0);
    // The four layers take consecutive units 4 to 7, which drawTerrain relies on when it binds
    // Layer0 + l.
    sampler(Uniform::Layer1, TextureUnit::Layer0 + 1);
    sampler(Uniform::Layer2, TextureUnit::Layer0 + 2);
    sampler(Uniform::Layer3, TextureUnit::Layer0 + 3);
    sampler(Uniform::SkyTex, TextureUnit::Main);
    sampler(Uniform::Source, TextureUnit::Main);
    sampler(Uniform::BloomTex, TextureUnit::Bloom);
    glUseProgram(0);
    return p;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace engine
