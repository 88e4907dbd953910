/*
 * Lists a folder once per opening and pages through that list with a fixed set of buttons. abrir
 * keeps the callback, fills and sorts files_ and shows page 0; Proxima moves page_ and redraws.
 * The listeners added in onStart lead a press to escolher, which turns page and button into a
 * file. Choosing and cancelling both end in close, which hides the panel and calls the callback.
 */
#include "game/garage/SeletorDeImagens.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace game {

namespace {

// XDG_PICTURES_DIR from ~/.config/user-dirs.dirs ("$HOME/Imagens"), else ~/Pictures.
std::string picturesFolder() {
    const char* home = std::getenv("HOME");
    std::string h = home ? home : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An XDG_CONFIG_HOME that is set but empty is treated like an unset one.
    std::string dirs = (config && *config ? std::string(config) : h + "/.config") + "/user-dirs.dirs";
    std::ifstream in(dirs);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // rfind from position 0 is a prefix test. The length check leaves room for the closing
        // quote, so the subtraction on the next line cannot go below zero.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1) continue;
        std::string v = line.substr(key.size(), line.size() - key.size() - 1);
        // Only a leading $HOME is replaced, by dropping its 5 characters: "$HOME/Imagens" with
        // home "/home/u" becomes "/home/u/Imagens".
        if (v.rfind("$HOME", 0) == 0) v = h + v.substr(5);
        if (!v.empty()) return v;
    }
    return h + "/Pictures";
}

bool isPicture(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Lower-casing lets "FOTO.JPG" through; the parameter is unsigned char because tolower is
    // undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

std::string SeletorDeImagens::folder() const {
    return pasta.empty() ? picturesFolder() : pasta;
}

void SeletorDeImagens::onStart() {
    // The index is captured by value, so each button keeps its own number; a null entry is skipped
    // but still takes up its place.
    for (size_t i = 0; i < entradas.size(); ++i)
        if (entradas[i]) entradas[i]->onClick.AddListener([this, i] { escolher(static_cast<int>(i)); });
}

void SeletorDeImagens::abrir(const std::string& title, const std::string& mimeType,
                             std::function<void(const std::string&)> chosen) {
    // The folder is listed as the desktop shows it: pictures only, by name. "image/png" asks for
    // pictures; the browser offers every PNG and JPEG, which the skin loader both reads.
    (void)mimeType;
    // Opening again before a choice replaces the waiting callback without calling it.
    chosen_ = std::move(chosen);
    files_.clear();
    std::error_code ec;
    // The error_code overloads make a missing or unreadable folder end the loop instead of
    // throwing, which leaves the list empty.
    for (auto it = std::filesystem::directory_iterator(folder(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && isPicture(it->path())) files_.push_back(it->path().string());
    // Directory order is unspecified, so sorting is what gives the pages a stable order; capitals
    // come before small letters.
    std::sort(files_.begin(), files_.end());
    page_ = 0;
    if (titulo) titulo->text = title;
    if (painel) painel->SetActive(true);
    showPage();
}

void SeletorDeImagens::showPage() {
    size_t first = static_cast<size_t>(page_) * entradas.size();
    for (size_t i = 0; i < entradas.size(); ++i) {
        engine::Button* b = entradas[i];
        if (!b) continue;
        // With 20 files and 8 buttons, page 2 starts at 16: buttons 0 to 3 are used and the other
        // four hidden.
        bool used = first + i < files_.size();
        b->gameObject()->SetActive(used);
        if (auto* caption = b->GetComponentInChildren<engine::Text>(true); caption && used)
            caption->text = std::filesystem::path(files_[first + i]).filename().string();
    }
    if (vazio) {
        vazio->gameObject()->SetActive(files_.empty());
        vazio->text = "Nenhuma imagem PNG ou JPEG em " + folder();
    }
}

void SeletorDeImagens::Proxima() {
    if (entradas.empty() || files_.empty()) return;
    // Rounds up: 20 files on 8 buttons give 27 / 8 = 3 pages, and the step after page 2 returns to
    // 0. The check above keeps both divisors from being zero.
    int pages = static_cast<int>((files_.size() + entradas.size() - 1) / entradas.size());
    page_ = (page_ + 1) % pages;
    showPage();
}

void SeletorDeImagens::escolher(int entry) {
    size_t i = static_cast<size_t>(page_) * entradas.size() + static_cast<size_t>(entry);
    // Ignores a press with no file behind it; a negative entry is rejected here before the
    // converted index is used.
    if (entry < 0 || i >= files_.size()) return;
    close(files_[i]);
}

void SeletorDeImagens::Cancelar() {
    close("");
}

void SeletorDeImagens::close(const std::string& path) {
    if (painel) painel->SetActive(false);
    // The callback is taken out before it is called, so a second close finds nothing to call and a
    // callback set during the call is kept.
    auto chosen = std::move(chosen_);
    chosen_ = nullptr;
    if (chosen) chosen(path);
}

}  // namespace game
