/*
 * Reads an OBJ from disk or memory into an ObjReadResult holding either a model or an error
 * message. Both routes check the size, feed ObjParser in blocks while reporting progress and
 * watching for cancellation, and meet in finishRead(). There the parser is finished first, and a
 * MaterialLoader then reads the libraries it named, gives the submeshes their final materials and
 * loads the textures. Trouble with libraries or textures only adds warnings, while trouble with
 * the OBJ itself ends the read. Exceptions derived from std::exception are turned into error
 * results at the two public functions.
 */
#include "engine/obj/ObjReader.h"

#include <stb_image.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "MtlParser.h"
#include "ObjFileSource.h"
#include "ObjParser.h"
#include "TextScan.h"

namespace engine {

namespace fs = std::filesystem;
using namespace objtext;

namespace {

// Also sets how often cancellation is checked and progress reported while parsing: once per block.
constexpr std::size_t kBlockBytes = 1u << 20;
// Parsing fills the progress bar up to 0.95 and the textures share the remaining 0.05.
constexpr float kParseShare = 0.95f;
// No material library needs more; a bigger one is junk that would only cost memory.
constexpr std::uint64_t kMaxLibraryBytes = 64u << 20;  // of the progress bar; textures take the rest

// Messages show the last path component only. A path ending in a slash has none, so it is shown
// whole.
std::string displayName(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    return sanitizeUtf8(name.empty() ? path : name);
}

// Kilobytes round up and megabytes to the nearest: 1025 bytes read "2 KB", and one and a half
// megabytes read "2 MB".
std::string megabytes(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " bytes";
    if (bytes < (1u << 20)) return std::to_string((bytes + 1023) >> 10) + " KB";
    return std::to_string((bytes + (1u << 19)) >> 20) + " MB";
}

// Without a flag the read cannot be cancelled. Relaxed order is enough, because no other data is
// handed over through the flag.
bool cancelled(const ObjReadOptions& options) {
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

void report(const ObjReadOptions& options, float fraction) {
    if (options.progress) options.progress(std::clamp(fraction, 0.0f, 1.0f));
}

// Normalises by text alone, without touching the disk: "maps" and "../tex/a.png" give "tex/a.png".
// An absolute name replaces the directory, as the path operator defines. The directory is empty
// for reads from memory and for a bare file name.
std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return fs::path(name).lexically_normal().generic_string();
    return (fs::path(dir) / name).lexically_normal().generic_string();
}

std::string parentDir(const std::string& path) {
    return fs::path(path).parent_path().generic_string();
}

// Turns the names left in the parser into materials: libraries read and matched by name, unused materials
// dropped, diffuse maps found next to their library (or the OBJ) and decoded once each.
class MaterialLoader {
  public:
    // Source, options and warnings are kept by reference and must outlive the loader.
    // loadLibraries() has to run before build(), which otherwise finds no material defined.
    MaterialLoader(const ObjFileSource& source, const ObjReadOptions& options, std::string objDir,
                   std::string objName, std::vector<std::string>& warnings)
        : source_(source),
          options_(options),
          objDir_(std::move(objDir)),
          objName_(std::move(objName)),
          warnings_(warnings) {}

    // A line is first tried as one file name, with backslashes turned into slashes, and split at
    // spaces only if no such file exists. "my map.mtl" thus loads as one library, while "a.mtl
    // b.mtl" becomes two. A missing library also takes the second way and gets its warning in
    // loadLibrary().
    void loadLibraries(const std::vector<std::pair<std::string, std::size_t>>& libraries) {
        for (const auto& [written, line] : libraries) {
            std::string whole = written;
            std::replace(whole.begin(), whole.end(), '\\', '/');
            if (source_.exists(join(objDir_, whole))) {
                loadLibrary(whole, line);
                continue;
            }
            // Several libraries on one line, unless the whole line was one name with spaces.
            std::string_view rest = whole;
            for (std::string_view token = nextToken(rest); !token.empty(); token = nextToken(rest))
                loadLibrary(std::string(token), line);
        }
    }

    // Fills model.materials with the materials the parts use and renumbers the submeshes to match.
    bool build(ObjModel& model, const std::vector<std::string>& names) {
        // Maps parser material numbers to model ones, -1 while unused. With names "", "wall" and
        // "roof" and only "roof" in use, entry 2 becomes 0 and its submeshes change from 2 to 0.
        // Each used name is looked up once, so an undefined one warns once. The numbers are
        // rewritten in place, so a second pass would misread them.
        std::vector<int> remap(names.size(), -1);
        for (ObjPart& part : model.parts) {
            for (ObjSubmesh& sub : part.submeshes) {
                int& slot = remap[static_cast<std::size_t>(sub.material)];
                if (slot < 0) {
                    slot = static_cast<int>(model.materials.size());
                    model.materials.push_back(materialNamed(names[static_cast<std::size_t>(sub.material)]));
                }
                sub.material = slot;
            }
        }
        if (!options_.loadTextures) return true;
        std::size_t done = 0;
        for (ObjMaterial& m : model.materials) {
            // Checked before each texture, since decoding can be slow; cancelling is the only way
            // build() returns false.
            if (cancelled(options_)) return false;
            if (!m.texturePath.empty()) loadTexture(m);
            ++done;
            report(options_, kParseShare + (1.0f - kParseShare) * static_cast<float>(done) /
                                               static_cast<float>(model.materials.size()));
        }
        return true;
    }

  private:
    struct LibraryMaterial {
        ObjMaterial material;
        std::string dir;  // of its library, where its maps are looked for first
    };

    // No outcome here stops the read: a library that cannot be used leaves a warning, and its
    // materials fall back to the default colour.
    void loadLibrary(const std::string& name, std::size_t line) {
        const std::string path = join(objDir_, name);
        const std::string where =
            objName_ + ", linha " + std::to_string(line) + ": biblioteca de materiais " + inQuotes(name);
        std::string text;
        switch (source_.readAll(path, std::min(options_.maxFileBytes, kMaxLibraryBytes), text)) {
            case ObjFileSource::Status::Ok:
                break;
            case ObjFileSource::Status::Missing:
                warnings_.push_back(where + " não encontrada; usando cores padrão.");
                return;
            case ObjFileSource::Status::TooLarge:
                warnings_.push_back(where + " maior que o limite de " + megabytes(options_.maxFileBytes) +
                                    ".");
                return;
            case ObjFileSource::Status::NotAFile:
            case ObjFileSource::Status::Unreadable:
                warnings_.push_back(where + " não pôde ser lida.");
                return;
        }
        std::vector<ObjMaterial> parsed;
        MtlParser::parse(text, displayName(path), parsed, warnings_);
        for (ObjMaterial& m : parsed) {
            // The position is recorded before the push, when size() is still the index the
            // material will get. Only a new name is stored, and the map has its own copy of it
            // before the material is moved.
            if (byName_.emplace(m.name, library_.size()).second)
                library_.push_back({std::move(m), parentDir(path)});
        }
    }

    // Returns a copy with the texture path resolved, leaving the library entry as written. Faces
    // without any "usemtl" have the empty name and get "default" without a warning.
    ObjMaterial materialNamed(const std::string& name) {
        // The first definition wins, as when the libraries are read in order.
        if (auto it = byName_.find(name); it != byName_.end()) {
            const LibraryMaterial& lm = library_[it->second];
            ObjMaterial m = lm.material;
            if (!m.texturePath.empty()) m.texturePath = resolveTexture(m.texturePath, lm.dir);
            return m;
        }
        ObjMaterial m;
        m.name = name.empty() ? "default" : name;
        if (!name.empty())
            warnings_.push_back("Material " + inQuotes(name) + " não definido; usando a cor padrão.");
        return m;
    }

    // For "tex/a.png" named by a library in "maps/mtl" with the OBJ in "maps", the order is
    // maps/mtl/tex/a.png, maps/tex/a.png, maps/mtl/a.png, maps/a.png. If none exists the first is
    // returned, so that loadTexture() can warn about it; both branches add a candidate, so there
    // is a first.
    std::string resolveTexture(const std::string& written, const std::string& libDir) {
        const std::string fileName = fs::path(written).filename().string();
        std::vector<std::string> candidates;
        if (fs::path(written).is_absolute()) {
            candidates.push_back(written);
        } else {
            candidates.push_back(join(libDir, written));
            candidates.push_back(join(objDir_, written));
        }
        // Maps moved next to the model, away from the folders they were painted in.
        if (!fileName.empty()) {
            candidates.push_back(join(libDir, fileName));
            candidates.push_back(join(objDir_, fileName));
        }
        for (const std::string& c : candidates)
            if (source_.exists(c)) return c;
        return candidates.front();
    }

    // Each path is read at most once, and materials sharing it share the pixels.
    void loadTexture(ObjMaterial& m) {
        auto cached = textures_.find(m.texturePath);
        if (cached != textures_.end()) {
            m.texture = cached->second;
            return;
        }
        // The entry is created before anything can fail. A failed texture stays in the cache as
        // null, so other materials using it neither retry nor repeat the warning. References into
        // a std::map survive later insertions.
        std::shared_ptr<const ObjTexture>& slot = textures_[m.texturePath];
        const std::string what =
            "Textura " + inQuotes(displayName(m.texturePath)) + " do material " + inQuotes(m.name);
        std::string bytes;
        // stb_image takes the length as an int, so the cap must not exceed INT_MAX whatever the
        // options allow.
        const std::uint64_t cap = std::min<std::uint64_t>(options_.maxFileBytes, INT_MAX);
        switch (source_.readAll(m.texturePath, cap, bytes)) {
            case ObjFileSource::Status::Ok:
                break;
            case ObjFileSource::Status::Missing:
                warnings_.push_back(what + " não encontrada.");
                return;
            case ObjFileSource::Status::TooLarge:
                warnings_.push_back(what + " maior que o limite de " + megabytes(cap) + ".");
                return;
            case ObjFileSource::Status::NotAFile:
            case ObjFileSource::Status::Unreadable:
                warnings_.push_back(what + " não pôde ser lida.");
                return;
        }
        const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
        const int length = static_cast<int>(bytes.size());
        int w = 0, h = 0, channels = 0;
        // Reads only the image header, so that the size can be judged before memory for the pixels
        // is allocated.
        if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
            warnings_.push_back(what + " não é uma imagem que o jogo consiga ler.");
            return;
        }
        if (w <= 0 || h <= 0 || w > options_.maxTextureSize || h > options_.maxTextureSize) {
            warnings_.push_back(what + " tem " + std::to_string(w) + "×" + std::to_string(h) +
                                " pixels; o limite é " + std::to_string(options_.maxTextureSize) + ".");
            return;
        }
        // Even without decoding, the checks above have run and their warnings are in the list.
        if (!options_.decodeTextures) return;
        // Four bytes per pixel, computed in 64 bits because the product may not fit an int: 2048 ×
        // 2048 needs 16777216 bytes. The total covers all textures of the model and is raised
        // before decoding, so a damaged image still counts.
        const std::uint64_t bytesNeeded = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 4u;
        if (decodedBytes_ + bytesNeeded > options_.maxTextureBytes) {
            warnings_.push_back(what + " não foi carregada: as texturas do mapa passariam de " +
                                megabytes(options_.maxTextureBytes) + ".");
            return;
        }
        decodedBytes_ += bytesNeeded;
        // The final 4 asks for four channels whatever the file holds, which the size computed
        // above and the copy below rely on. The pointer frees stb_image's buffer on each way out.
        std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
            stbi_load_from_memory(data, length, &w, &h, &channels, 4), &stbi_image_free);
        if (!pixels) {
            warnings_.push_back(what + " está danificada.");
            return;
        }
        auto texture = std::make_shared<ObjTexture>();
        texture->width = w;
        texture->height = h;
        texture->pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(w) * h * 4);
        slot = texture;
        m.texture = std::move(texture);
    }

    const ObjFileSource& source_;
    const ObjReadOptions& options_;
    std::string objDir_;
    std::string objName_;
    std::vector<std::string>& warnings_;
    std::vector<LibraryMaterial> library_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::map<std::string, std::shared_ptr<const ObjTexture>> textures_;
    std::uint64_t decodedBytes_ = 0;
};

ObjReadResult failure(std::string message) {
    ObjReadResult r;
    r.error = std::move(message);
    return r;
}

// The parser must be finished first, since its material names and submesh numbers are what the
// loader works on.
ObjReadResult finishRead(ObjParser& parser, const std::string& name, const std::string& objDir,
                         const ObjFileSource& source, const ObjReadOptions& options, std::string sourcePath) {
    ObjReadResult result;
    if (!parser.finish(result.model)) return failure(parser.error());
    if (cancelled(options)) return failure(kObjCancelledMessage);
    result.model.sourcePath = std::move(sourcePath);
    std::vector<std::string>& warnings = parser.warnings();
    MaterialLoader loader(source, options, objDir, name, warnings);
    loader.loadLibraries(parser.materialLibraries());
    if (!loader.build(result.model, parser.materialNames())) return failure(kObjCancelledMessage);
    // Moved out last, because the loader appends to this same list through its reference; its
    // warnings therefore follow the parser's.
    result.model.warnings = std::move(warnings);
    report(options, 1.0f);
    return result;
}

// Tells apart a missing path, a folder, a special file and a file without permission before
// opening, so that each gets a fitting message.
ObjReadResult readFile(const std::string& path, const ObjReadOptions& options) {
    const std::string name = displayName(path);
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (path.empty() || !fs::exists(st)) {
        if (ec == std::errc::permission_denied) return failure("Sem permissão para ler " + name + ".");
        return failure(kObjMissingFileMessage);
    }
    // A folder is no file: the same words the map screen uses for a path with nothing there.
    if (fs::is_directory(st)) return failure(kObjMissingFileMessage);
    if (!fs::is_regular_file(st)) return failure(name + " não é um arquivo comum.");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return failure("Não foi possível ler " + name + ".");
    if (size > options.maxFileBytes)
        return failure(name + " tem " + megabytes(size) + "; o limite é " + megabytes(options.maxFileBytes) +
                       ".");

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        if (errno == EACCES) return failure("Sem permissão para ler " + name + ".");
        return failure("Não foi possível abrir " + name + ".");
    }
    report(options, 0.0f);
    ObjParser parser(name, options);
    std::vector<char> block(kBlockBytes);
    std::uint64_t total = 0;
    for (;;) {
        if (cancelled(options)) return failure(kObjCancelledMessage);
        std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
        // Zero bytes can mean the end or a read error; ferror() after the loop decides which.
        if (got == 0) break;
        total += got;
        // A file still being written may outgrow what was checked.
        if (total > options.maxFileBytes)
            return failure(name + " passou do limite de " + megabytes(options.maxFileBytes) + ".");
        // The buffer can be reused for the next read because feed() copies any unfinished line.
        if (!parser.feed(std::string_view(block.data(), got))) return failure(parser.error());
        // A file that was empty when measured may have grown since, and its size must not become a
        // divisor.
        if (size > 0)
            report(options,
                   kParseShare * static_cast<float>(std::min<double>(1.0, double(total) / double(size))));
    }
    // Must come before finishing, or a file cut short by an error would be accepted as a complete
    // model.
    if (std::ferror(file.get())) return failure("Erro ao ler " + name + ".");
    file.reset();
    // The temporary source lives until this call returns, which covers the loader's reference to
    // it.
    return finishRead(parser, name, parentDir(path), DiskFileSource{}, options, path);
}

}  // namespace

// bad_alloc is caught first because it also derives from std::exception and would otherwise get
// the general message.
ObjReadResult ObjReader::read(const std::string& path, const ObjReadOptions& options) {
    try {
        return readFile(path, options);
    } catch (const std::bad_alloc&) {
        return failure("Memória insuficiente para carregar " + displayName(path) + ".");
    } catch (const std::exception& e) {
        return failure("Não foi possível carregar " + displayName(path) + " (" + e.what() + ").");
    }
}

// Names in the OBJ are looked up in files relative to an empty directory. The given name serves
// both for messages and as the model's source path.
ObjReadResult ObjReader::readMemory(std::string_view objText, const std::map<std::string, std::string>& files,
                                    const ObjReadOptions& options, const std::string& name) {
    try {
        if (objText.size() > options.maxFileBytes)
            return failure(name + " tem " + megabytes(objText.size()) + "; o limite é " +
                           megabytes(options.maxFileBytes) + ".");
        report(options, 0.0f);
        ObjParser parser(name, options);
        // The text is cut into blocks although it is already in memory, to allow cancelling and
        // progress in between; substr() shortens the last one. Empty text skips the loop and fails
        // in finish() for having no faces.
        for (std::size_t pos = 0; pos < objText.size(); pos += kBlockBytes) {
            if (cancelled(options)) return failure(kObjCancelledMessage);
            if (!parser.feed(objText.substr(pos, kBlockBytes))) return failure(parser.error());
            report(options, kParseShare * static_cast<float>(pos) / static_cast<float>(objText.size()));
        }
        MemoryFileSource source(files);
        return finishRead(parser, name, "", source, options, name);
    } catch (const std::bad_alloc&) {
        return failure("Memória insuficiente para carregar " + name + ".");
    } catch (const std::exception& e) {
        return failure("Não foi possível carregar " + name + " (" + e.what() + ").");
    }
}

}  // namespace engine
