// The desktop's picture picker: an in-game browser of the player's pictures folder (the desktop's
// XDG pictures folder, or ~/Pictures), listing its PNG and JPEG files a page at a time. Choosing one
// hands its path to whoever opened the picker; "Cancelar" hands over nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Button.h"
#include "engine/input/Text.h"

namespace game {

class SeletorDeImagens : public engine::Component {
    RV_COMPONENT(SeletorDeImagens)
  public:
    engine::GameObject* painel = nullptr;  // shown while picking
    engine::Text* titulo = nullptr;
    engine::Text* vazio = nullptr;          // shown when the folder has no pictures
    std::vector<engine::Button*> entradas;  // one per file on a page; caption in a child Text
    std::string pasta;                      // empty: the desktop's pictures folder

    // Opens the picker; `chosen` gets the picked file's path, or an empty text when cancelled.
    void abrir(const std::string& title, const std::string& mimeType,
               std::function<void(const std::string&)> chosen);
    void Proxima();
    void Cancelar();
    void escolher(int entry);

    const std::vector<std::string>& arquivos() const { return files_; }
    // The folder the picker lists.
    std::string folder() const;

    void onStart() override;

  private:
    void showPage();
    void close(const std::string& path);
    std::function<void(const std::string&)> chosen_;
    std::vector<std::string> files_;
    int page_ = 0;
};
RV_DESCRIBE(SeletorDeImagens) {
    RV_BASE(engine::Component);
    RV_FIELD(painel);
    RV_FIELD(titulo);
    RV_FIELD(vazio);
    RV_FIELD(entradas);
    RV_FIELD(pasta);
    RV_OP(Proxima);
    RV_OP(Cancelar);
}

}  // namespace game
