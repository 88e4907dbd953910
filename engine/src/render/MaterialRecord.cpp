/*
 * Turns a material description into a live Material, gathering problems as text instead of
 * stopping at the first. An unknown shader or a texture that fails to load still yields a
 * material. Messages are appended with "; " between them, so the caller should pass in an empty
 * error string.
 */
#include "engine/render/MaterialRecord.h"

#include "engine/render/RenderGlobals.h"

namespace engine {

namespace {
void append(std::string& error, const std::string& more) {
    error += (error.empty() ? "" : "; ") + more;
}
}  // namespace

std::shared_ptr<Material> MaterialRecord::build(const std::string& contentDir, std::string& error) const {
    // No shader name means no material and is not an error; the caller decides whether null is
    // acceptable or needs a substitute.
    if (shader.empty()) return nullptr;
    const Shader* s = Shader::TryFind(shader);
    if (!s) {
        append(error, "unknown shader \"" + shader + "\" (drawn with \"Standard\")");
        s = Shader::standard();
    }
    auto m = std::make_shared<Material>(s);
    m->name = name;
    m->color = color;
    m->mainTextureOffset = mainTextureOffset;
    m->mainTextureScale = mainTextureScale;
    m->normalScale = normalScale;
    m->glossiness = glossiness;
    m->reflection = reflection;
    m->metallic = metallic;
    m->emissionColor = emission;
    m->cutoff = cutoff;
    m->renderQueue = renderQueue;
    if (!mainTexture.empty() && !renderTexture.empty())
        append(error, "give mainTexture or renderTexture, not both (using renderTexture)");
    // When both are named the render texture wins and the image file is not loaded at all.
    if (!renderTexture.empty()) {
        m->mainTexture = RenderGlobals::renderTexture(renderTexture);
    } else if (!mainTexture.empty()) {
        std::string why;
        m->mainTexture = RenderGlobals::loadTexture(contentDir, mainTexture, why);
        if (!m->mainTexture) append(error, why);
    }
    if (!normalMap.empty()) {
        // A separate string per load keeps an earlier message from being added twice.
        std::string why;
        m->normalMap = RenderGlobals::loadTexture(contentDir, normalMap, why);
        if (!m->normalMap) append(error, why);
    }
    return m;
}

}  // namespace engine
