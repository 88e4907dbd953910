/*
 * Checks that the engine's shader sources can be turned into desktop GLSL and GLSL ES, and that a
 * real driver accepts the result. The first test looks at translated text alone and needs no
 * context. The second opens a small context per dialect and hands over to compileAll, which
 * translates, compiles and links the programs and returns the failures as text. An empty string
 * means success, so the context has to exist before compileAll runs and has to outlive it.
 */
#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlTestScene.h"
#include "engine/gl/GlContext.h"
#include "engine/gl/Glsl.h"

using namespace engine;

TEST(Glsl, TranslateSwapsTheVersionLineAndAddsDefines) {
    // The body contains no precision statement, so one found in the output must have been added by
    // translate.
    std::string body = "#version 410\nvoid main() {}\n";
    // Defines are separated by spaces: a bare name becomes 1, and NAME=value keeps its value, so
    // LAMPS=3 turns into "#define LAMPS 3".
    std::string gl =
        Glsl::translate(body, GlslDialect::Gl330Core, ShaderStage::Fragment, "INSTANCED CUTOUT LAMPS=3");
    // rfind with position 0 can match at the very start and nowhere else, which makes this a
    // starts-with check. GLSL wants #version ahead of the other statements.
    EXPECT_EQ(gl.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(gl.find("#version 410"), std::string::npos);
    EXPECT_NE(gl.find("#define INSTANCED 1\n"), std::string::npos);
    EXPECT_NE(gl.find("#define CUTOUT 1\n"), std::string::npos);
    EXPECT_NE(gl.find("#define LAMPS 3\n"), std::string::npos);
    EXPECT_EQ(gl.find("precision"), std::string::npos);
    std::string es = Glsl::translate(body, GlslDialect::Gles300, ShaderStage::Fragment);
    EXPECT_EQ(es.rfind("#version 300 es\n", 0), 0u);
    EXPECT_NE(es.find("precision highp float;"), std::string::npos);
    EXPECT_NE(es.find("precision highp sampler2DShadow;"), std::string::npos);
    // GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so the
    // statements must come before the code that uses them.
    EXPECT_LT(es.find("precision"), es.find("void main"));
}

namespace {
// Compiles and links every program in one dialect with the current context; returns the failures.
std::string compileAll(GlslDialect dialect) {
    using CreateShader = GLuint (*)(GLenum);
    using ShaderSource = void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*);
    using CompileShader = void (*)(GLuint);
    using GetShaderiv = void (*)(GLuint, GLenum, GLint*);
    using GetInfoLog = void (*)(GLuint, GLsizei, GLsizei*, GLchar*);
    using CreateProgram = GLuint (*)();
    using Attach = void (*)(GLuint, GLuint);
    using Link = void (*)(GLuint);
    using Delete = void (*)(GLuint);
    // The addresses are looked up afresh on each call, since pointers fetched under one context
    // need not be valid under another.
    auto get = [](const char* n) { return SDL_GL_GetProcAddress(n); };
    auto createShader = reinterpret_cast<CreateShader>(get("glCreateShader"));
    auto shaderSource = reinterpret_cast<ShaderSource>(get("glShaderSource"));
    auto compileShader = reinterpret_cast<CompileShader>(get("glCompileShader"));
    auto getShaderiv = reinterpret_cast<GetShaderiv>(get("glGetShaderiv"));
    auto getShaderLog = reinterpret_cast<GetInfoLog>(get("glGetShaderInfoLog"));
    auto createProgram = reinterpret_cast<CreateProgram>(get("glCreateProgram"));
    auto attach = reinterpret_cast<Attach>(get("glAttachShader"));
    auto link = reinterpret_cast<Link>(get("glLinkProgram"));
    auto getProgramiv = reinterpret_cast<GetShaderiv>(get("glGetProgramiv"));
    auto getProgramLog = reinterpret_cast<GetInfoLog>(get("glGetProgramInfoLog"));
    auto deleteShader = reinterpret_cast<Delete>(get("glDeleteShader"));
    auto deleteProgram = reinterpret_cast<Delete>(get("glDeleteProgram"));
    if (!createShader || !link) return "GL functions missing";
    std::string failures;
    char log[2048];
    // The lit programs also with their lamp loop, as the renderer builds them when lamps reach a draw.
    std::vector<GlslProgramSource> all = Glsl::programs();
    // Walks a separate programs() result while appending to all, so growing the vector cannot
    // disturb the loop. Each surface or terrain entry adds two variants, for 1 and 8 lamps.
    for (const auto& p : Glsl::programs()) {
        if (p.name != "surface" && p.name != "terrain") continue;
        for (int lamps : {1, 8}) {
            all.push_back(p);
            // The separating space is added when there are defines already: "" becomes "LAMPS=8",
            // and "CUTOUT" becomes "CUTOUT LAMPS=8".
            all.back().defines += (p.defines.empty() ? "LAMPS=" : " LAMPS=") + std::to_string(lamps);
        }
    }
    for (const auto& p : all) {
        GLuint prog = createProgram();
        GLuint stages[2];
        for (int s = 0; s < 2; ++s) {
            std::string text =
                Glsl::translate(s == 0 ? p.vertex : p.fragment, dialect,
                                s == 0 ? ShaderStage::Vertex : ShaderStage::Fragment, p.defines);
            stages[s] = createShader(s == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
            // src points into text, so text has to live until shaderSource has copied it. The null
            // length argument means the string is read up to its terminator.
            const char* src = text.c_str();
            shaderSource(stages[s], 1, &src, nullptr);
            compileShader(stages[s]);
            GLint ok = 0;
            getShaderiv(stages[s], GL_COMPILE_STATUS, &ok);
            // A failed stage is recorded and the loop goes on, so one run reports both stages and
            // the link result. A broken stage therefore usually shows up a second time as a link
            // error.
            if (!ok) {
                getShaderLog(stages[s], sizeof log, nullptr, log);
                failures +=
                    p.name + " [" + p.defines + "] " + (s == 0 ? "vertex: " : "fragment: ") + log + "\n";
            }
            attach(prog, stages[s]);
        }
        link(prog);
        GLint linked = 0;
        getProgramiv(prog, GL_LINK_STATUS, &linked);
        if (!linked) {
            getProgramLog(prog, sizeof log, nullptr, log);
            failures += p.name + " [" + p.defines + "] link: " + log + "\n";
        }
        // The shaders are still attached here, so GL only marks them for deletion and frees them
        // when the program goes.
        deleteShader(stages[0]);
        deleteShader(stages[1]);
        deleteProgram(prog);
    }
    return failures;
}
}  // namespace

TEST(Glsl, EveryProgramCompilesInBothDialects) {
    // The context is owned by the loop body, so the desktop one is destroyed before the ES one is
    // created.
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
        GlContextOptions o;
        o.width = 16;
        o.height = 16;
        o.gles = gles;
        std::string error;
        auto ctx = GlContext::create(o, error);
        ASSERT_NE(ctx, nullptr) << error;
        EXPECT_EQ(ctx->isGles(), gles);
        if (gles) {
            EXPECT_NE(ctx->versionString().find("OpenGL ES"), std::string::npos) << ctx->versionString();
        }
        // Comparing with an empty string makes gtest print the whole failure list when something
        // breaks.
        EXPECT_EQ(compileAll(gles ? GlslDialect::Gles300 : GlslDialect::Gl330Core), "");
    }
}
