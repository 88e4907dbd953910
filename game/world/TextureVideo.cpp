/*
 * Loads the listed pictures once at start, then each frame turns the running time into an index
 * and changes the material's main texture only when that index changes.
 */
#include "game/world/TextureVideo.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/RenderGlobals.h"

namespace game {

int TextureVideo::frameAt(double seconds) const {
    if (frames.empty()) return -1;
    const double f = std::floor(seconds * static_cast<double>(framesPerSecond));
    if (!std::isfinite(f)) return 0;
    const auto n = static_cast<long long>(frames.size());
    // The second modulo keeps negative times in range: with 4 pictures, frame -1 becomes (-1 + 4)
    // % 4 = 3.
    return static_cast<int>(((static_cast<long long>(f) % n) + n) % n);
}

void TextureVideo::onStart() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!meshRenderer) {
        switchOffForSetUp("TextureVideo needs a MeshRenderer on the same object");
        return;
    }
    const std::string& dir = runtime().options().contentDir;
    pictures_.clear();
    for (size_t i = 0; i < frames.size(); ++i) {
        std::string error;
        auto t = engine::RenderGlobals::loadTexture(dir, frames[i], error);
        if (!t)
            runtime().log().error(gameObject()->path() + ": TextureVideo.frames[" + std::to_string(i) +
                                  "]: " + error);
        // A failed load is stored as null too, so pictures_ keeps the same indexes as frames.
        pictures_.push_back(std::move(t));
    }
}

void TextureVideo::onFrame() {
    if (!meshRenderer) return;
    const int i = frameAt(runtime().time().time);
    if (i < 0 || i == shown_) return;
    // Recorded before the null check, so shownFrame counts a failed picture as shown.
    shown_ = i;
    const auto& picture = pictures_[static_cast<size_t>(i)];
    if (!picture) return;  // a picture that failed to load keeps the last one up
    if (engine::Material* m = meshRenderer->material()) m->mainTexture = picture;
}

}  // namespace game
