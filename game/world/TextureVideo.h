// A looping picture sequence on a mesh: rain running down a window, drawn as one of `frames` chosen from
// the time since the game started, `framesPerSecond` pictures a second.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace game {

class TextureVideo : public engine::Component {
    RV_COMPONENT(TextureVideo)
  public:
    std::vector<std::string> frames;  // images under the content folder
    float framesPerSecond = 10;
    engine::MeshRenderer* meshRenderer = nullptr;  // found when it starts

    // The picture shown `seconds` after the start (-1 without pictures).
    int frameAt(double seconds) const;
    int shownFrame() const { return shown_; }

    void onStart() override;
    void onFrame() override;

  private:
    std::vector<std::shared_ptr<engine::Texture2D>> pictures_;
    int shown_ = -1;
};

RV_DESCRIBE(TextureVideo) {
    RV_BASE(engine::Component);
    RV_FIELD(frames);
    RV_FIELD(framesPerSecond);
    b.property(
        "shownFrame", [](const TextureVideo& v) { return v.shownFrame(); }, [](TextureVideo&, int) {});
}

}  // namespace game
