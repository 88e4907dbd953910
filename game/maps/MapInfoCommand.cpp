/*
 * Parses the arguments, reads the map without decoding its textures, runs the game's own part
 * analysis and writes the result as JSON. Messages and warnings go to err, so out carries nothing
 * but the JSON or the requested help. Nothing is written to out until the map has loaded, so a
 * failed load leaves it empty.
 */
#include "game/maps/MapInfoCommand.h"

#include <string>
#include <string_view>

#include "engine/obj/ObjReader.h"
#include "game/maps/MapAnalysis.h"

namespace game {

namespace {

constexpr const char* kUsage =
    "uso: rodovia map-info ARQUIVO.obj\n"
    "Lê o mapa e mostra em JSON as partes dele: nome, vértices, triângulos, colisor, tag, luz,\n"
    "transparência e camada. Sai com 0 se o mapa carrega, 1 se não carrega, 2 com argumentos errados.\n";

// Writes the string with its quotes. Bytes from 0x20 up pass through unchanged apart from the
// quote and backslash, so UTF-8 names stay as they are.
void writeJsonString(std::ostream& out, std::string_view s) {
    out << '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be
                // negative and be taken for a control character.
                if (static_cast<unsigned char>(c) < 0x20) {
                    const char* hex = "0123456789abcdef";
                    out << "\\u00" << hex[(c >> 4) & 0xf] << hex[c & 0xf];
                } else {
                    out << c;
                }
        }
    }
    out << '"';
}

}  // namespace

int runMapInfoCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::string path;
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        // Help wins as soon as it is reached, even after a file name, but an unknown option before
        // it has already ended the run.
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
        if (arg == "--") {
            // Everything after "--" is a file name, so a map whose name starts with a dash can be
            // given. All of them are counted, and the check below rejects more than one.
            for (++i; i < argc; ++i, ++files) path = argv[i] != nullptr ? argv[i] : "";
            break;
        }
        // A lone "-" is not an option here; it is taken as a file name.
        if (arg.size() > 1 && arg[0] == '-') {
            err << "rodovia map-info: opção desconhecida “" << arg << "”\n" << kUsage;
            return 2;
        }
        path = arg;
        ++files;
    }
    if (files != 1) {
        err << (files == 0 ? "rodovia map-info: falta o arquivo do mapa\n"
                           : "rodovia map-info: informe um único arquivo\n")
            << kUsage;
        return 2;
    }

    // The parts' geometry and names are all this prints; textures are checked but never decoded.
    engine::ObjReadOptions options;
    options.decodeTextures = false;
    engine::ObjReadResult result = engine::ObjReader::read(path, options);
    if (!result.ok()) {
        err << "rodovia map-info: " << result.error << "\n";
        return 1;
    }
    for (const std::string& w : result.model.warnings) err << "aviso: " << w << "\n";

    out << "{\"parts\":[";
    bool first = true;
    for (const MapPartInfo& p : analyzeMap(result.model)) {
        if (!first) out << ',';
        first = false;
        out << "{\"name\":";
        writeJsonString(out, p.name);
        out << ",\"vertices\":" << p.vertices << ",\"triangles\":" << p.triangles
            << ",\"collider\":" << (p.collider ? "true" : "false") << ",\"tag\":";
        writeJsonString(out, p.tag);
        out << ",\"light\":" << (p.light ? "true" : "false")
            << ",\"transparent\":" << (p.transparent ? "true" : "false") << ",\"layer\":" << p.layer << '}';
    }
    out << "]}\n";
    // Output may still sit in a buffer, so it is flushed before the stream is tested; otherwise a
    // full disk could go unnoticed and the command would return 0.
    out.flush();
    if (!out) {
        err << "rodovia map-info: não foi possível escrever a saída\n";
        return 1;
    }
    return 0;
}

}  // namespace game
