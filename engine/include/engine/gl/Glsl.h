// The renderer's GLSL, written once in the subset shared by OpenGL 3.3 core and OpenGL ES 3.0. Each
// stage is stored without a version line; translate() puts the dialect's version line (and, for
// ES, default precisions) and the variant's defines in front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class GlslDialect { Gl330Core, Gles300 };
enum class ShaderStage { Vertex, Fragment };

struct GlslProgramSource {
    std::string name;     // e.g. "surface"
    std::string defines;  // e.g. "INSTANCED CUTOUT"
    std::string vertex;   // bodies without a version line
    std::string fragment;
};

class Glsl {
  public:
    // Replaces any #version line of `body` with the dialect's, then adds the defines (separated by
    // spaces) as #define lines: `NAME` defines NAME as 1, `NAME=VALUE` as VALUE.
    static std::string translate(std::string_view body, GlslDialect dialect, ShaderStage stage,
                                 std::string_view defines = {});
    // Every program variant the renderer builds at start. The surface and terrain programs also come
    // with their lamp loop unrolled (`LAMPS=n`), built when a draw first needs n lamps.
    static const std::vector<GlslProgramSource>& programs();
    static const GlslProgramSource* find(std::string_view name, std::string_view defines = {});
};

}  // namespace engine
