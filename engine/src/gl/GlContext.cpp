/*
 * Opens an SDL window with an OpenGL 3.3 core or OpenGL ES 3.0 context and owns both, along with
 * one reference to SDL's video subsystem. Creation runs in a fixed order: video, attributes,
 * window, context, then on desktop GL the function loader. A failure at any step fills the error
 * text and returns null, and whatever was made by then is released. The remaining methods pass
 * straight to SDL for the window held here.
 */
#include "engine/gl/GlContext.h"

#include <GL/glew.h>
#include <SDL.h>

namespace engine {

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlContext> ctx(new GlContext());
    ctx->gles_ = options.gles;
    // SDL keeps these attributes globally, so values left by an earlier window would leak into
    // this one. They must be set before the window is created.
    SDL_GL_ResetAttributes();
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | (options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    int w = options.width > 0 ? options.width : 1280;
    int h = options.height > 0 ? options.height : 720;
    ctx->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!ctx->window_) {
        error = std::string("no window for OpenGL: ") + SDL_GetError();
        // The destructor quits the subsystem only if a window or context exists, so this path has
        // to balance the init itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->context_) {
        error = std::string(options.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(ctx->window_, ctx->context_);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    if (!options.gles) {
        glewExperimental = GL_TRUE;
        GLenum r = glewInit();
        // Under EGL the GLX part of the loader reports "no GLX display" after the GL functions are
        // loaded; that is not a failure for us.
        if (r != GLEW_OK && r != GLEW_ERROR_NO_GLX_DISPLAY) {
            error = std::string("OpenGL functions could not be loaded: ") +
                    reinterpret_cast<const char*>(glewGetErrorString(r));
            return nullptr;
        }
        if (!glCreateShader || !glGenVertexArrays || !glBindFramebuffer) {
            error = "OpenGL 3.3 functions are missing after loading";
            return nullptr;
        }
        // Drains errors left by loading, because GlRenderer::init treats any pending GL error as
        // its own failure.
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    auto str = [](GLenum e) {
        // The ES path does not run glewInit, so the function is fetched through SDL, which serves
        // either profile. A null answer becomes an empty string.
        auto fn = reinterpret_cast<const GLubyte* (*)(GLenum)>(SDL_GL_GetProcAddress("glGetString"));
        const GLubyte* s = fn ? fn(e) : nullptr;
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    ctx->renderer_ = str(GL_RENDERER);
    ctx->version_ = str(GL_VERSION);
    return ctx;
}

GlContext::~GlContext() {
    // The context goes before the window it was made for, and the video subsystem goes last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}
void GlContext::swapBuffers() {
    SDL_GL_SwapWindow(window_);
}

int GlContext::width() const {
    int w = 0, h = 0;
    // Drawable size is in pixels and can exceed the window size on high-density displays;
    // viewports need pixels.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlContext::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlContext::setSize(int width, int height, bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    SDL_SetWindowSize(window_, width, height);
}

}  // namespace engine
