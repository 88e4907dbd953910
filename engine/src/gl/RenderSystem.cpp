#include "engine/gl/RenderSystem.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/RenderGather.h"
#include "engine/render/RenderGlobals.h"
#include "engine/render/RenderResult.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// One hidden context for the whole process, made on first use and never closed: closing it unloads the
// GL driver, whose internal allocations would then show up as leaks from a module that is gone, and
// later runtimes (tests make many) reuse it instead of paying for a new one.
GlContext* offscreenContext(int width, int height, std::string& error) {
    static GlContext* context = nullptr;
    if (!context) {
        // A headless run has no display; draw on the offscreen driver unless told otherwise.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GlContextOptions o;
        o.width = width;
        o.height = height;
        o.visible = false;
        context = GlContext::create(o, error).release();
    }
    return context;
}
}  // namespace

RenderSystem& RenderSystem::install(Runtime& runtime, int screenWidth, int screenHeight) {
    Screen::setSize(screenWidth, screenHeight);
    if (RenderSystem* s = runtime.system<RenderSystem>()) return *s;
    RenderGlobals::reset();
    setRenderWarningSink([](const std::string& message) {
        if (Runtime* rt = Runtime::currentOrNull())
            rt->log().warning(message);
        else
            std::fprintf(stderr, "%s\n", message.c_str());
    });
    return runtime.addSystem(std::make_unique<RenderSystem>(runtime));
}

RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) {}

RenderSystem::~RenderSystem() {
    // The renderer's GPU objects belong to our own context; make it current so they go with it.
    if (ownContext_ && renderer_) ownContext_->makeCurrent();
    renderer_.reset();
}

void RenderSystem::attachContext(GlContext* context) {
    if (attached_ != context && renderer_) {
        // GPU objects of one context mean nothing in another.
        if (attached_)
            attached_->makeCurrent();
        else if (ownContext_)
            ownContext_->makeCurrent();
        renderer_.reset();
    }
    attached_ = context;
}

void RenderSystem::gather() {
    RenderGather::gather(runtime_, frame_);
}

RenderResult RenderSystem::ensureRenderer() {
    if (renderer_ && renderer_->ready()) return RenderResult::success();
    renderer_ = std::make_unique<GlRenderer>();
    RenderResult r = renderer_->init();
    if (!r) renderer_.reset();
    return r;
}

RenderResult RenderSystem::renderToCurrentContext(int width, int height) {
    if (width < 1 || height < 1)
        return RenderResult::failure("cannot draw into " + std::to_string(width) + "x" +
                                     std::to_string(height));
    if (RenderResult r = ensureRenderer(); !r) return r;
    gather();
    renderer_->render(frame_, width, height);
    return RenderResult::success();
}

void RenderSystem::onFrameEnd() {
    // Without a context nothing draws the frame; a screenshot or the window's drawer gathers its own.
    if (!attached_) return;
    attached_->makeCurrent();
    RenderResult r = renderToCurrentContext(attached_->width(), attached_->height());
    if (!r) {
        runtime_.log().error("rendering is switched off: " + r.message);
        attached_ = nullptr;
        return;
    }
    attached_->swapBuffers();
}

void RenderSystem::onSceneUnloaded() {
    // The frame points into the old scene's meshes and materials.
    frame_.clear();
}

bool RenderSystem::screenshot(Runtime& runtime, const std::string& path, int width, int height,
                              std::string& error) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        error =
            "screenshot size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1…8192";
        return false;
    }
    RenderSystem* self = runtime.system<RenderSystem>();
    if (!self) self = &install(runtime, width, height);
    GlContext* context = self->attached_;
    if (!context) {
        if (!self->ownContext_) {
            self->ownContext_ = offscreenContext(width, height, error);
            if (!self->ownContext_) {
                error = "no GL context for the screenshot: " + error;
                return false;
            }
        }
        context = self->ownContext_;
        context->makeCurrent();
        if (context->width() != width || context->height() != height) context->setSize(width, height, false);
    } else {
        context->makeCurrent();
    }
    int w = std::min(width, context->width());
    int h = std::min(height, context->height());
    if (w != width || h != height) {
        error = "the GL surface is " + std::to_string(context->width()) + "x" +
                std::to_string(context->height()) + ", smaller than the screenshot";
        return false;
    }
    if (RenderResult r = self->renderToCurrentContext(width, height); !r) {
        error = r.message;
        return false;
    }
    RenderResult r = self->renderer_->writeScreenshot(path, width, height);
    if (!r) {
        error = r.message;
        return false;
    }
    return true;
}

}  // namespace engine
