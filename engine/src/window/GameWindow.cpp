/*
 * Owns the game's window, its OpenGL context and the ImGui setup that draws the interface over the
 * scene. create builds these in order and the destructor takes them down, also when create gives
 * up halfway. In each frame pumpEvents drains SDL's queue, keeping the window's own keys and
 * passing the rest to the input backend; drawInterface then draws the game's widgets and the
 * optional timing overlay, and swap shows the result.
 */
#include "engine/window/GameWindow.h"

#include <GL/glew.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/window/SdlInputBackend.h"

namespace engine {

std::unique_ptr<GameWindow> GameWindow::create(const WindowOptions& options, std::string& error) {
    GlContextOptions gl;
    gl.width = options.width;
    gl.height = options.height;
    gl.visible = options.visible;
    gl.resizable = true;
    gl.vsync = true;
    gl.title = options.title;
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->context_ = GlContext::create(gl, error);
    if (!w->context_) return nullptr;
    // With no display SDL falls back to a driver that draws nowhere: the game would run unseen, at full
    // speed, until killed. Those drivers are for tests and the runner, which ask for them by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // SDL_VIDEODRIVER may hold a list, hence the substring search: "x11,dummy" counts as asking
    // for dummy, while an unset variable makes the fallback an error.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strstr(asked, driver))) {
        error =
            "there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY reaches one); "
            "without a display, run a scene with --headless";
        return nullptr;
    }
    // Controllers and their sensors are optional: a machine without them still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
#if SDL_VERSION_ATLEAST(2, 0, 9)
    SDL_InitSubSystem(SDL_INIT_SENSOR);
#endif
    // SDL sends SDL_TEXTINPUT events only while text input is on, and typed text reaches the input
    // backend through them.
    SDL_StartTextInput();

    IMGUI_CHECKVERSION();
    w->imgui_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the overlay has no layout worth keeping
    io.LogFilename = nullptr;
    // Otherwise ImGui's SDL backend would set the cursor's shape and visibility itself in each new
    // frame, overriding the game's choice.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImFont* font = UiRenderer::loadFont(*io.Fonts, options.fontPath, w->fontWarning_);
    io.FontDefault = font;
    w->ui_ = std::make_unique<UiRenderer>(font);
    // The shader version has to suit the context: GLSL ES 3.00 on OpenGL ES, 3.30 core on the
    // desktop.
    if (!ImGui_ImplSDL2_InitForOpenGL(w->context_->window(), w->context_->nativeContext()) ||
        !ImGui_ImplOpenGL3_Init(w->context_->isGles() ? "#version 300 es" : "#version 330 core")) {
        error = "the interface drawing could not start on this OpenGL context";
        return nullptr;
    }
    w->backendsReady_ = true;
    if (options.fullscreen) w->setFullscreen(true);
    return w;
}

GameWindow::~GameWindow() {
    // ImGui's OpenGL backend deletes its GL objects on shutdown, which needs this context current.
    // The backends go before the ImGui context because they keep their state in it.
    if (context_) context_->makeCurrent();
    if (backendsReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    if (imgui_) ImGui::DestroyContext(imgui_);
    if (context_) {
        SDL_StopTextInput();
#if SDL_VERSION_ATLEAST(2, 0, 9)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
#endif
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

int GameWindow::pixelWidth() const {
    return context_->width();
}
int GameWindow::pixelHeight() const {
    return context_->height();
}
int GameWindow::pointWidth() const {
    int w = 0, h = 0;
    // SDL answers in screen coordinates, which on a dense display can be fewer than the pixels: a
    // window 1280 wide here may be 2560 pixels wide.
    SDL_GetWindowSize(context_->window(), &w, &h);
    return w;
}
int GameWindow::pointHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(context_->window(), &w, &h);
    return h;
}

// fullscreen_ changes only if SDL accepts the request, so after a failure the next key press tries
// the same switch again.
void GameWindow::setFullscreen(bool on) {
    // The desktop's own mode: no mode switch, so toggling is instant and the desktop keeps its resolution.
    if (SDL_SetWindowFullscreen(context_->window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

// Inside the switch, continue drops an event here and break lets it go on to the input backend.
// input may be null; the window's own keys work all the same.
WindowEvents GameWindow::pumpEvents(SdlInputBackend* input) {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                continue;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
                // One drag of the border can bring several of these events; they fold into a
                // single flag, so the caller reacts once per pump.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    out.resized = true;
                continue;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Scancode sc = e.key.keysym.scancode;
                bool down = e.type == SDL_KEYDOWN;
                bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                // Window keys stay with the window: the game never sees them.
                if (sc == SDL_SCANCODE_F11 ||
                    (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
                    // Key repeats are ignored, or holding the key would flip the mode again and
                    // again.
                    if (down && !e.key.repeat) setFullscreen(!fullscreen_);
                    continue;
                }
                if (sc == SDL_SCANCODE_F3) {
                    if (down && !e.key.repeat) overlay_ = !overlay_;
                    continue;
                }
                break;
            }
            default:
                break;
        }
        if (input) input->handle(e);
    }
    return out;
}

void GameWindow::drawInterface(Input* input, const FrameTimings* timings) {
    context_->makeCurrent();
    // Both backends must begin their frame before ImGui::NewFrame, which uses the display size and
    // time step they set.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui lays out in window points while the game's interface is sized in pixels, so the
    // renderer is given the scale between them.
    ui_->setScreen(pixelWidth(), pixelHeight(), io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
    // The background list is drawn beneath ImGui's windows, which keeps the timing overlay on top
    // of the game's widgets.
    if (input) ui_->draw(*input, *ImGui::GetBackgroundDrawList());
    if (overlay_ && timings) drawOverlay(*timings);
    ImGui::Render();
    glViewport(0, 0, pixelWidth(), pixelHeight());
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void GameWindow::drawOverlay(const FrameTimings& t) {
    // The top-left corner is kept free of the game's own widgets for it. It grows and shrinks with the
    // window's width as the game's canvases do, so it stays inside that corner at every size.
    const float k = std::clamp(static_cast<float>(pointWidth()) / 1280.0f, 0.5f, 2.0f);
    ImGui::SetNextWindowPos({10 * k, 10 * k}, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::SetNextWindowSize({0, 0});
    if (ImGui::Begin("##tempos", nullptr, flags)) {
        ImGui::SetWindowFontScale(0.5f * k);
        double frame = t.average(FramePhase::Frame);
        // An average frame of 20 ms shows as 50 per second. Before the first finished frame the
        // average is 0, and the test avoids dividing by it.
        ImGui::Text("Tempos (ms)   %.0f q/s", frame > 0 ? 1000.0 / frame : 0.0);
        if (ImGui::BeginTable("##fases", 4, ImGuiTableFlags_SizingFixedFit)) {
            ImGui::TableNextRow();
            const char* heads[4] = {"", "agora", "média", "pico"};
            for (const char* h : heads) {
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(h);
            }
            for (size_t i = 0; i < kFramePhaseCount; ++i) {
                auto p = static_cast<FramePhase>(i);
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(framePhaseName(p));
                ImGui::TableNextColumn();
                ImGui::Text("%6.2f", t.last(p));
                ImGui::TableNextColumn();
                ImGui::Text("%6.2f", t.average(p));
                ImGui::TableNextColumn();
                ImGui::Text("%6.2f", t.peak(p));
            }
            ImGui::EndTable();
        }
        auto history = t.history(FramePhase::Frame);
        // The scale reaches at least 33.4 ms, so a steady 16.7 ms draws at half height instead of
        // filling the graph; a 50 ms peak raises the top to 50.
        float top = static_cast<float>(std::max(33.4, t.peak(FramePhase::Frame)));
        // Only count() values are plotted, since the rest of the array is zero padding until the
        // history fills.
        ImGui::PlotLines("##quadro", history.data(), static_cast<int>(t.count()), 0, nullptr, 0.0f, top,
                         {240 * k, 48 * k});
    }
    // ImGui wants End even when Begin returned false, unlike EndTable, which belongs only to a
    // table that opened.
    ImGui::End();
}

void GameWindow::swap() {
    context_->swapBuffers();
}

}  // namespace engine
