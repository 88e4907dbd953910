#include "engine/render/RenderGlobals.h"

#include <filesystem>
#include <map>

namespace engine {

namespace {
struct State {
    RenderSettings settings;
    QualitySettings quality;
    uint64_t sun = 0;
    std::map<std::string, std::weak_ptr<RenderTexture>> renderTextures;
    std::map<std::string, std::weak_ptr<Texture2D>> textures;
};
State& state() {
    static State s;
    return s;
}

// Inside the content folder: relative, and never climbing above its start.
bool safeRelativePath(const std::string& path) {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    int depth = 0;
    for (const auto& part : p) {
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (part != ".") {
            ++depth;
        }
    }
    return depth > 0;
}
}  // namespace

RenderSettings& RenderGlobals::settings() {
    return state().settings;
}
QualitySettings& RenderGlobals::quality() {
    return state().quality;
}
uint64_t RenderGlobals::sunObject() {
    return state().sun;
}
void RenderGlobals::setSunObject(uint64_t objectId) {
    state().sun = objectId;
}

std::shared_ptr<RenderTexture> RenderGlobals::renderTexture(const std::string& name, int width, int height,
                                                            bool resize) {
    auto& slot = state().renderTextures[name];
    std::shared_ptr<RenderTexture> rt = slot.lock();
    if (!rt) {
        rt = std::make_shared<RenderTexture>(width, height);
        rt->name = name;
        slot = rt;
    } else if (resize && (rt->width() != width || rt->height() != height)) {
        rt->resize(width, height);
    }
    return rt;
}

std::shared_ptr<Texture2D> RenderGlobals::loadTexture(const std::string& contentDir, const std::string& path,
                                                      std::string& error) {
    if (!safeRelativePath(path)) {
        error = "texture path \"" + path + "\" must be relative to the content folder and stay inside it";
        return nullptr;
    }
    std::string full = (std::filesystem::path(contentDir) / path).lexically_normal().string();
    auto& slot = state().textures[full];
    if (auto t = slot.lock()) return t;
    auto t = std::make_shared<Texture2D>(1, 1);
    RenderResult r = t->loadImageFile(full);
    if (!r) {
        error = "texture \"" + path + "\": " + r.message;
        return nullptr;
    }
    t->name = path;
    slot = t;
    return t;
}

void RenderGlobals::reset() {
    State& s = state();
    s.settings = RenderSettings{};
    s.quality = QualitySettings{};
    s.sun = 0;
    s.renderTextures.clear();
    s.textures.clear();
}

}  // namespace engine
