// Materials: a shader plus the values it reads. The usual properties are plain fields; the named
// property calls ("_Color", "_MainTex", "_NormalMap", "_Glossiness", "_Metallic", "_Emission", …)
// read and write the same fields, and other names are kept in side tables so a value set is the
// value read back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
  public:
    // A null shader means "Standard".
    explicit Material(const Shader* shader = nullptr);
    // Looks the shader up by name (unknown names fall back with a warning).
    explicit Material(const std::string& shaderName);
    // Copies every value; the copy has its own identity.
    Material(const Material& other);
    Material& operator=(const Material& other);

    std::string name;

    const Shader* shader() const { return shader_; }
    void setShader(const Shader* shader) { shader_ = shader ? shader : Shader::standard(); }

    Color color = Color::white();
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    std::shared_ptr<Texture> normalMap;
    float normalScale = 1.0f;
    float glossiness = 0.5f;  // 0…1
    float metallic = 0.0f;    // 0…1
    // How much of the sky a lit surface mirrors at grazing angles (wet asphalt, water), 0…1.
    float reflection = 0.0f;
    Color emissionColor = Color::black();
    float cutoff = 0.5f;  // alpha below this is cut out (cut-out shaders only)
    // -1 = the shader's own queue.
    int renderQueue = -1;

    int effectiveRenderQueue() const { return renderQueue >= 0 ? renderQueue : shader_->renderQueue(); }
    // Opaque and cut-out shaders drawn in a transparent queue still sort back to front, so the
    // queue decides which pass a material goes to.
    bool isTransparent() const {
        return effectiveRenderQueue() > RenderQueue::AlphaTest + 50 ||
               shader_->blend() == BlendMode::AlphaBlend || shader_->blend() == BlendMode::Additive;
    }

    void setFloat(const std::string& property, float value);
    float getFloat(const std::string& property) const;  // 0 when never set
    void setInt(const std::string& property, int value) { setFloat(property, static_cast<float>(value)); }
    void setColor(const std::string& property, const Color& value);
    Color getColor(const std::string& property) const;  // clear when never set
    void setTexture(const std::string& property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> getTexture(const std::string& property) const;
    void setTextureOffset(const std::string& property, const Vector2& offset);
    Vector2 getTextureOffset(const std::string& property) const;
    void setTextureScale(const std::string& property, const Vector2& scale);
    Vector2 getTextureScale(const std::string& property) const;
    bool hasProperty(const std::string& property) const;

    uint64_t id() const { return id_; }

  private:
    const Shader* shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, Vector2> offsets_;
    std::map<std::string, Vector2> scales_;
    uint64_t id_;
};

}  // namespace engine
