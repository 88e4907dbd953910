/*
 * Walks a material library line by line and fills in the material opened by the latest newmtl.
 * Each line loses its comment, then its first word picks the handling; words it does not know fall
 * through. Problems go to the warnings list and parsing continues, except for binary input or too
 * many materials, which end it.
 */
#include "MtlParser.h"

#include <algorithm>
#include <cstring>

#include "TextScan.h"

namespace engine {

using namespace objtext;

namespace {

constexpr int kMaxWarningsPerFile = 5;
constexpr int kMaxMaterialsPerFile = 65536;

// Options of map statements and how many values follow each (-1: one to three numbers).
int optionArgCount(std::string_view option) {
    static constexpr std::pair<std::string_view, int> kOptions[] = {
        {"-blendu", 1}, {"-blendv", 1}, {"-cc", 1}, {"-clamp", 1},   {"-mm", 2},   {"-o", -1},    {"-s", -1},
        {"-t", -1},     {"-texres", 1}, {"-bm", 1}, {"-imfchan", 1}, {"-type", 1}, {"-boost", 1},
    };
    for (const auto& [name, count] : kOptions)
        if (name == option) return count;
    // Zero tells mapFileName that the word is not an option, so a file name starting with a dash
    // survives.
    return 0;
}

}  // namespace

// Drops known options with their values until a word is not one, then takes the whole remainder,
// so names with spaces stay intact. For "-s 2 2 1 -clamp on road.png" the first pass removes four
// words and the second two, leaving "road.png".
std::string MtlParser::mapFileName(std::string_view args) {
    args = trim(args);
    for (;;) {
        std::string_view rest = args;
        std::string_view option = nextToken(rest);
        int count = option.size() > 1 && option[0] == '-' ? optionArgCount(option) : 0;
        if (count == 0) break;
        if (count > 0) {
            for (int k = 0; k < count; ++k) nextToken(rest);
        } else {
            for (int k = 0; k < 3; ++k) {
                // Reads ahead on a copy: a word that is not a number may be the file name and must
                // stay in rest. "-o 1 road.png" gives up only the 1.
                std::string_view probe = rest;
                float value;
                if (parseFloat(nextToken(probe), value) != NumberStatus::Ok) break;
                rest = probe;
            }
        }
        args = trim(rest);
    }
    std::string name(args);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

void MtlParser::parse(std::string_view text, const std::string& fileName, std::vector<ObjMaterial>& out,
                      std::vector<std::string>& warnings) {
    // A NUL byte marks the input as binary; out is left as it was.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
        warnings.push_back(fileName +
                           " não é uma biblioteca de materiais em texto; os materiais dela foram ignorados.");
        return;
    }
    int warned = 0;
    auto warn = [&](std::size_t line, const std::string& what) {
        // With a limit of 5, the first five problems are written out, the sixth becomes one
        // closing note and later ones are silent.
        if (warned++ < kMaxWarningsPerFile)
            warnings.push_back(fileName + ", linha " + std::to_string(line) + ": " + what + ".");
        else if (warned == kMaxWarningsPerFile + 1)
            warnings.push_back(fileName + ": outros problemas foram ignorados.");
    };
    ObjMaterial* current = nullptr;
    // Counts this file's materials only; out may already hold others.
    int defined = 0;
    bool currentHasD = false;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    // When the text ends in a line break, less-or-equal gives one last pass with an empty line;
    // end + 1 then moves pos past the size and ends the loop.
    while (pos <= text.size()) {
        std::size_t end = pos;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        std::string_view line = text.substr(pos, end - pos);
        // "\r\n" is one line break; a lone '\r' (old Macintosh files) is one too.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        ++lineNo;
        pos = end + 1;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::string_view rest = line;
        std::string_view keyword = nextToken(rest);
        if (keyword.empty()) continue;
        if (keyword == "newmtl") {
            if (++defined > kMaxMaterialsPerFile) {
                warnings.push_back(fileName + ": mais de " + std::to_string(kMaxMaterialsPerFile) +
                                   " materiais; os demais foram ignorados.");
                return;
            }
            out.push_back({});
            // push_back may move the vector's storage, so the pointer must be taken again after
            // each one.
            current = &out.back();
            current->name = sanitizeUtf8(trim(rest));
            currentHasD = false;
            continue;
        }
        if (current == nullptr) {
            // Only statements that would have had an effect here are worth a warning.
            if (keyword == "Kd" || keyword == "d" || keyword == "Tr" || keyword == "map_Kd")
                warn(lineNo, "“" + std::string(keyword) + "” antes de qualquer “newmtl”");
            continue;
        }
        if (keyword == "Kd") {
            std::string_view args = rest;
            std::string_view first = nextToken(args);
            if (first == "spectral" || first == "xyz") continue;  // not an RGB colour; keep the default
            float rgb[3];
            int count = 0;
            bool bad = false;
            for (std::string_view token = first; !token.empty() && count < 3; token = nextToken(args)) {
                if (parseFloat(token, rgb[count]) != NumberStatus::Ok) {
                    bad = true;
                    break;
                }
                ++count;
            }
            if (bad || count == 0) {
                warn(lineNo, "cor difusa inválida");
                continue;
            }
            // One number is a grey, and a missing third copies the second: "0.2 0.4" becomes 0.2,
            // 0.4, 0.4.
            if (count == 1) rgb[1] = rgb[2] = rgb[0];
            if (count == 2) rgb[2] = rgb[1];
            current->diffuse.r = Mathf::Clamp01(rgb[0]);
            current->diffuse.g = Mathf::Clamp01(rgb[1]);
            current->diffuse.b = Mathf::Clamp01(rgb[2]);
        } else if (keyword == "d" || keyword == "Tr") {
            std::string_view args = rest;
            std::string_view token = nextToken(args);
            if (token == "-halo") token = nextToken(args);
            float value;
            if (parseFloat(token, value) != NumberStatus::Ok) {
                warn(lineNo, "opacidade inválida");
                continue;
            }
            // When a library gives both, "d" is the one meant; "Tr" is its complement.
            if (keyword == "d") {
                current->diffuse.a = Mathf::Clamp01(value);
                currentHasD = true;
            } else if (!currentHasD) {
                // Tr 0.3 gives an alpha of 0.7; a valid d further down still overwrites it.
                current->diffuse.a = Mathf::Clamp01(1.0f - value);
            }
        } else if (keyword == "map_Kd") {
            std::string name = mapFileName(rest);
            if (name.empty())
                warn(lineNo, "“map_Kd” sem nome de arquivo");
            else
                current->texturePath = name;
        }
    }
}

}  // namespace engine
