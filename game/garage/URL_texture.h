// A skin downloaded from an address the player types: the download button copies the text field into
// `url` and fetches it; the picture becomes the main texture of this object's material (the body's paint).
//
// The address comes from outside, so it is handled with care: only http:// and https:// addresses (also
// after redirects), at most 16 MB, 10 s to connect and 30 s in all, one download at a time and never on
// the main thread; the bytes must be a PNG or JPEG of at most 4096 × 4096 pixels before they are decoded.
// Every outcome is told to the player in `mensagem`, in Portuguese.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputField.h"
#include "engine/input/Text.h"
#include "engine/net/HttpGet.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class URL_texture : public engine::Component {
    RV_COMPONENT(URL_texture)
  public:
    std::string url;
    engine::InputField* inputText = nullptr;
    engine::Text* mensagem = nullptr;       // what happened, for the player
    engine::MaterialAsset* alvo = nullptr;  // the material to dress; empty: this object's own
    // Limits of one download (tests shorten the times).
    engine::HttpLimits limites{};

    void skin();
    bool baixando() const { return job_ != nullptr; }

    void onFrame() override;
    void onDestroy() override;

  private:
    struct Job {
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        engine::HttpResult result;
    };
    void say(const std::string& text);
    void finish(Job& job);
    std::shared_ptr<Job> job_;
};
RV_DESCRIBE(URL_texture) {
    RV_BASE(engine::Component);
    RV_FIELD(url);
    RV_FIELD(inputText);
    RV_FIELD(mensagem);
    RV_FIELD(alvo);
    RV_OP(skin);
}

}  // namespace game
