/*
 * Drives the map screen: the GUI takes a path, a background load reads it, and the finished model
 * replaces the map shown before. CarregarMapa starts the load, onFrame collects it through
 * finishLoad, and useModel builds the objects and switches the screen over. A non-null load_ means
 * a read is in progress and blocks a second one. Failures end up in error, which onGui shows, and
 * leave the current map in place.
 */
#include "game/maps/ObjFromFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/input/Gui.h"
#include "engine/render/Shader.h"
#include "game/maps/ObjMapBuilder.h"

namespace game {

namespace {

namespace fs = std::filesystem;

constexpr engine::Rect kPathField{4, 4, 400, 70};
constexpr engine::Rect kPathLabel{10, 4, 400, 80};
constexpr engine::Rect kLoadButton{410, 4, 200, 70};
constexpr engine::Rect kErrorBox{0, 64, 320, 32};
constexpr engine::Rect kProgressBox{0, 100, 320, 32};
constexpr engine::Rect kCancelButton{330, 100, 120, 32};

bool isBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

std::string trimmed(const std::string& s) {
    const char* space = " \t\n\v\f\r";
    std::size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Only a plain file can be a map: a folder is not one, and a pipe or a device would leave the reader
// waiting on data that never ends.
bool isMapFile(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code form does not throw; a path that is missing or cannot be examined simply
    // counts as no map file.
    return fs::is_regular_file(fs::path(path), ec);
}

}  // namespace

void ObjFromFile::onCreate() {
    diffuse_ = engine::Shader::Find(shaderDiffuse);
    transparent_ = engine::Shader::Find(shaderTransparentDiffuse);
    if (!IniciarJogo)
        runtime().log().warning(gameObject()->path() + ": ObjFromFile.IniciarJogo: no start button");
    if (!CameraMapa)
        runtime().log().warning(gameObject()->path() + ": ObjFromFile.CameraMapa: no overview camera");
    if (!Minimapa)
        runtime().log().warning(gameObject()->path() +
                                ": ObjFromFile.Minimapa: no minimap material; minimap parts keep their own");
}

// Reads 1 when nothing is loading, so idle and complete look the same to a caller.
float ObjFromFile::progress() const {
    return load_ ? load_->progress() : 1.0f;
}

// Converts the megabyte setting without an undefined cast. Not-a-number falls back to the reader's
// default, zero or less gives 0, and values near the 64-bit limit of about 1.845e19 saturate. A
// setting of 1.5 gives 1572864.
std::uint64_t ObjFromFile::maxFileBytes() const {
    constexpr double kMegabyte = 1024.0 * 1024.0;
    const double bytes = static_cast<double>(maxFileMegabytes) * kMegabyte;
    if (std::isnan(bytes)) return engine::ObjReadOptions{}.maxFileBytes;
    if (bytes <= 0) return 0;
    if (bytes >= 1.8e19) return UINT64_MAX;
    return static_cast<std::uint64_t>(bytes);
}

void ObjFromFile::CarregarMapa() {
    if (load_) return;  // one file at a time; the progress box offers to cancel this one
    std::string path = objPath;
    // The path is tried as typed first, so a file whose name really begins or ends with a space
    // can still be opened.
    if (!isMapFile(path)) path = trimmed(path);  // a path pasted with a stray space or line break
    if (!isMapFile(path)) {
        error = engine::kObjMissingFileMessage;
        return;
    }
    engine::ObjReadOptions options;
    options.maxFileBytes = maxFileBytes();
    error.clear();
    load_ = std::make_unique<ObjMapLoad>(path, std::move(options));
}

void ObjFromFile::CancelarCarregamento() {
    // Only asks the read to stop. load_ stays set until onFrame collects the result, so no new
    // load can start before then.
    if (load_) load_->cancel();
}

void ObjFromFile::onFrame() {
    // With waitForBackgroundWork set, the result is taken on the next frame even if the read has
    // not finished, so the frame on which the map appears does not depend on thread timing.
    if (load_ && (load_->finished() || runtime().options().waitForBackgroundWork)) finishLoad();
}

void ObjFromFile::finishLoad() {
    engine::ObjReadResult result = load_->take();
    // The result is already moved out to a local, so the load can be released before either
    // outcome is handled, and a new one may start after a failure.
    load_.reset();
    if (!result.ok()) {
        error = result.error;
        runtime().log().info(gameObject()->path() + ": map not loaded: " + result.error);
        return;
    }
    for (const std::string& w : result.model.warnings) runtime().log().warning(w);
    useModel(result.model);
}

void ObjFromFile::useModel(const engine::ObjModel& model) {
    engine::Runtime& rt = runtime();
    // The old map goes only now that a new model is in hand. The liveness check covers an object
    // that was destroyed elsewhere in the meantime.
    if (loadedObject && rt.isAlive(loadedObject)) rt.Destroy(loadedObject);
    loadedObject = nullptr;
    if (MapaExemplo) MapaExemplo->SetActive(false);
    if (CarregaMapa) CarregaMapa->SetActive(false);
    if (CameraMapa) {
        CameraMapa->setPosition({0, 4, 0});
        CameraMapa->setRotation(engine::Quaternion::Euler(15, -211, -1.7f));
    }
    if (IniciarJogo) IniciarJogo->gameObject()->SetActive(true);
    // The map's root is named after the file: "maps/city.obj" gives "city".
    std::string name = fs::path(model.sourcePath).stem().string();
    if (name.empty()) name = "Mapa";
    ObjMapStyle style{diffuse_, transparent_, Minimapa};
    loadedObject = ObjMapBuilder::build(rt, model, style, name);
    error.clear();
}

void ObjFromFile::onGui() {
    objPath = engine::Gui::TextField(kPathField, objPath);
    engine::Gui::Label(kPathLabel, "Caminho do Arquivo:");
    // May set load_ during this same call, in which case the progress box below is drawn at once.
    if (engine::Gui::Button(kLoadButton, "Carregar Mapa")) CarregarMapa();
    if (!isBlank(error)) {
        engine::Gui::setColor(engine::Color::white());
        engine::Gui::Box(kErrorBox, error);
    }
    if (load_) {
        // Rounded down so that 100% appears only when the read reports completion: 0.996 shows as
        // 99%.
        const int percent = static_cast<int>(std::floor(std::clamp(load_->progress(), 0.0f, 1.0f) * 100.0f));
        engine::Gui::Box(kProgressBox, "Carregando mapa… " + std::to_string(percent) + "%");
        if (engine::Gui::Button(kCancelButton, "Cancelar")) CancelarCarregamento();
    }
}

void ObjFromFile::onDestroy() {
    load_.reset();  // cancels the read and waits for the worker
}

}  // namespace game
