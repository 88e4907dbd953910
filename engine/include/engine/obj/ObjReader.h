// Reads a Wavefront OBJ file with its MTL materials and diffuse textures into an ObjModel.
//
// The reader streams the file in blocks, so memory grows with the model and not with line lengths or junk,
// and it checks everything it reads: sizes before reading, every number (NaN, infinities, out-of-range and
// absurdly large values), every index (zero, out of range, relative indices before the first vertex). A
// file that cannot be used gives a result with a Portuguese message naming the file, the line and what is
// wrong; nothing throws and nothing is left half-built. Missing or damaged materials and textures only add
// warnings: the map still loads, with plain colours.
//
// read() touches no global state, so it can run on a worker thread; the progress callback runs on that
// thread and the cancel flag may be set from any other.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/obj/ObjModel.h"

namespace engine {

struct ObjReadOptions {
    // Bytes. Larger OBJ, MTL or texture files are refused before anything is read.
    std::uint64_t maxFileBytes = 1ull << 30;
    // Metres. Larger coordinates are refused: single-precision physics and rendering break down far out.
    float maxCoordinate = 1.0e6f;
    // Pixels per side; larger textures are skipped with a warning.
    int maxTextureSize = 8192;
    // Decoded bytes (4 per pixel) of all of a model's textures together; those past it are skipped with a
    // warning, so a few lines of MTL cannot ask for gigabytes.
    std::uint64_t maxTextureBytes = 256ull << 20;
    bool loadTextures = true;
    // False: textures are still found and their headers checked, with the same warnings, but no pixels are
    // decoded (for tools that only look at the geometry).
    bool decodeTextures = true;
    // Fraction done, 0 … 1, reported at least every few megabytes and once at the end.
    std::function<void(float)> progress;
    // When it becomes true the read stops soon after with the message kObjCancelledMessage.
    const std::atomic<bool>* cancel = nullptr;
};

inline constexpr const char* kObjMissingFileMessage = "Este arquivo não existe.";
inline constexpr const char* kObjCancelledMessage = "Carregamento cancelado.";

struct ObjReadResult {
    ObjModel model;     // meaningful only when ok()
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

class ObjReader {
  public:
    static ObjReadResult read(const std::string& path, const ObjReadOptions& options = {});

    // Reads OBJ text held in memory; `files` stands in for the folder around it (MTL and texture files by
    // the names the OBJ and MTL give them). `name` is used in messages.
    static ObjReadResult readMemory(std::string_view objText, const std::map<std::string, std::string>& files,
                                    const ObjReadOptions& options = {},
                                    const std::string& name = "memória.obj");
};

}  // namespace engine
