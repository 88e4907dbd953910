/*
 * Stores a shader's parameters, with fixed fields for the common ones and maps keyed by name for
 * the rest. The string setters and getters translate a name to a field first and use the map only
 * if no field of that type matches, so game code and direct field access see the same value. Every
 * constructed material, copies included, takes a new id from one shared counter.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
// Atomic, so materials created on different threads cannot receive the same id. Counting starts at
// 1, which leaves 0 unused.
std::atomic<uint64_t> nextMaterialId{1};

// The built-in fields a property name can lead to. None sends the name to the maps.
enum class Slot {
    None,
    Color,
    MainTex,
    NormalMap,
    NormalScale,
    Glossiness,
    Metallic,
    Reflection,
    Emission,
    Cutoff
};

// The property names scene data and game code use for the built-in fields.
Slot slotOf(const std::string& p) {
    // Several names share one field: a colour set as "_BaseColor" is read back through "_Color"
    // and "_TintColor" too.
    if (p == "_Color" || p == "_TintColor" || p == "_BaseColor") return Slot::Color;
    if (p == "_MainTex" || p == "_BaseMap") return Slot::MainTex;
    if (p == "_NormalMap" || p == "_BumpMap") return Slot::NormalMap;
    if (p == "_NormFactor" || p == "_BumpScale") return Slot::NormalScale;
    if (p == "_Glossiness" || p == "_Smoothness" || p == "_Shininess") return Slot::Glossiness;
    if (p == "_Metallic") return Slot::Metallic;
    if (p == "_Reflection") return Slot::Reflection;
    if (p == "_Emission" || p == "_EmissionColor") return Slot::Emission;
    if (p == "_Cutoff") return Slot::Cutoff;
    return Slot::None;
}
}  // namespace

// A null shader is replaced by the standard one, which also covers a null result passed on by the
// constructor that takes a name.
Material::Material(const Shader* shader)
    : shader_(shader ? shader : Shader::standard()), id_(nextMaterialId++) {}

Material::Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {}

// Written out by hand because the copy needs its own id. A new member must be added both here and
// in the assignment below, or copies silently lose it. Textures are shared pointers, so both
// materials refer to the same texture objects.
Material::Material(const Material& o)
    : name(o.name),
      color(o.color),
      mainTexture(o.mainTexture),
      mainTextureOffset(o.mainTextureOffset),
      mainTextureScale(o.mainTextureScale),
      normalMap(o.normalMap),
      normalScale(o.normalScale),
      glossiness(o.glossiness),
      metallic(o.metallic),
      reflection(o.reflection),
      emissionColor(o.emissionColor),
      cutoff(o.cutoff),
      renderQueue(o.renderQueue),
      shader_(o.shader_),
      floats_(o.floats_),
      colors_(o.colors_),
      textures_(o.textures_),
      offsets_(o.offsets_),
      scales_(o.scales_),
      id_(nextMaterialId++) {}

// Takes over the contents but keeps id_, since this is still the same material object to anyone
// tracking it by id.
Material& Material::operator=(const Material& o) {
    if (this != &o) {
        name = o.name;
        color = o.color;
        mainTexture = o.mainTexture;
        mainTextureOffset = o.mainTextureOffset;
        mainTextureScale = o.mainTextureScale;
        normalMap = o.normalMap;
        normalScale = o.normalScale;
        glossiness = o.glossiness;
        metallic = o.metallic;
        reflection = o.reflection;
        emissionColor = o.emissionColor;
        cutoff = o.cutoff;
        renderQueue = o.renderQueue;
        shader_ = o.shader_;
        floats_ = o.floats_;
        colors_ = o.colors_;
        textures_ = o.textures_;
        offsets_ = o.offsets_;
        scales_ = o.scales_;
    }
    return *this;
}

// Only slots that hold a number are handled; a name of another kind goes to the map.
// setFloat("_Color", 1) is stored in floats_ and leaves the colour field alone.
void Material::setFloat(const std::string& p, float v) {
    switch (slotOf(p)) {
        case Slot::NormalScale:
            normalScale = v;
            return;
        case Slot::Glossiness:
            glossiness = v;
            return;
        case Slot::Metallic:
            metallic = v;
            return;
        case Slot::Reflection:
            reflection = v;
            return;
        case Slot::Cutoff:
            cutoff = v;
            return;
        default:
            floats_[p] = v;
    }
}

// Must list the same slots as setFloat, otherwise a value written to a field would be looked up in
// the map. A name that was never set reads as 0.
float Material::getFloat(const std::string& p) const {
    switch (slotOf(p)) {
        case Slot::NormalScale:
            return normalScale;
        case Slot::Glossiness:
            return glossiness;
        case Slot::Metallic:
            return metallic;
        case Slot::Reflection:
            return reflection;
        case Slot::Cutoff:
            return cutoff;
        default: {
            auto it = floats_.find(p);
            return it == floats_.end() ? 0.0f : it->second;
        }
    }
}

// Follows the same scheme as setFloat, with the colour and emission fields as its built-in
// targets.
void Material::setColor(const std::string& p, const Color& v) {
    switch (slotOf(p)) {
        case Slot::Color:
            color = v;
            return;
        case Slot::Emission:
            emissionColor = v;
            return;
        default:
            colors_[p] = v;
    }
}

Color Material::getColor(const std::string& p) const {
    switch (slotOf(p)) {
        case Slot::Color:
            return color;
        case Slot::Emission:
            return emissionColor;
        default: {
            auto it = colors_.find(p);
            // An unset colour reads as clear, so callers that must tell it from a stored clear
            // colour need hasProperty.
            return it == colors_.end() ? Color::clear() : it->second;
        }
    }
}

void Material::setTexture(const std::string& p, std::shared_ptr<Texture> t) {
    switch (slotOf(p)) {
        case Slot::MainTex:
            mainTexture = std::move(t);
            return;
        case Slot::NormalMap:
            normalMap = std::move(t);
            return;
        default:
            // A null texture is stored like any other value, so hasProperty reports the name
            // afterwards although getTexture returns null.
            textures_[p] = std::move(t);
    }
}

std::shared_ptr<Texture> Material::getTexture(const std::string& p) const {
    switch (slotOf(p)) {
        case Slot::MainTex:
            return mainTexture;
        case Slot::NormalMap:
            return normalMap;
        default: {
            auto it = textures_.find(p);
            return it == textures_.end() ? nullptr : it->second;
        }
    }
}

// Only the main texture has its own offset and scale fields. An offset for "_BumpMap" goes to the
// map even though the normal map itself is a field.
void Material::setTextureOffset(const std::string& p, const Vector2& v) {
    if (slotOf(p) == Slot::MainTex) {
        mainTextureOffset = v;
    } else {
        offsets_[p] = v;
    }
}

Vector2 Material::getTextureOffset(const std::string& p) const {
    if (slotOf(p) == Slot::MainTex) return mainTextureOffset;
    auto it = offsets_.find(p);
    return it == offsets_.end() ? Vector2{0, 0} : it->second;
}

void Material::setTextureScale(const std::string& p, const Vector2& v) {
    if (slotOf(p) == Slot::MainTex) {
        mainTextureScale = v;
    } else {
        scales_[p] = v;
    }
}

Vector2 Material::getTextureScale(const std::string& p) const {
    if (slotOf(p) == Slot::MainTex) return mainTextureScale;
    auto it = scales_.find(p);
    // Unset scale is 1 and unset offset is 0, which together leave texture coordinates unchanged.
    return it == scales_.end() ? Vector2{1, 1} : it->second;
}

// Built-in names are reported for every material, whatever its shader or values. Offsets and
// scales do not count: setting only a texture scale for an unknown name still gives false.
bool Material::hasProperty(const std::string& p) const {
    return slotOf(p) != Slot::None || floats_.count(p) || colors_.count(p) || textures_.count(p);
}

}  // namespace engine
