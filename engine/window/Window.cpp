/*
 * Opens the game's single window with its OpenGL context, hands SDL events on, and keeps the
 * logical screen fitted into the window. The static methods share one state object behind S().
 * Measure() derives the viewport and the input mapping from the window's size and the logical
 * size, so it runs after a change to either. Pump events before applying the scene's resolution: a
 * resize stores the drawable size that a window-resolution scene then takes as its logical size.
 */
#include "engine/window/Window.h"

#include <GL/glew.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    InputBridge input;
    WindowOptions options;
    int drawableW = 0, drawableH = 0;
    Rect viewport;
    int logicalW = 0, logicalH = 0;  // the logical screen in use (0: the options' size)
    std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners;
    int nextListener = 1;
};
State& S() {
    static State s;
    return s;
}

std::set<std::string>& NativeScenes() {
    static std::set<std::string> scenes;
    return scenes;
}

int LogicalW() {
    return S().logicalW > 0 ? S().logicalW : S().options.logicalWidth;
}
int LogicalH() {
    return S().logicalH > 0 ? S().logicalH : S().options.logicalHeight;
}

// Needs an open window. Two sizes are read because they differ on high-DPI displays: 800 x 600
// window units may be 1600 x 1200 drawable pixels. Mouse events come in window units, while the
// viewport is in pixels.
void Measure() {
    State& s = S();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    SDL_GL_GetDrawableSize(s.window, &s.drawableW, &s.drawableH);
    s.viewport = FitLetterbox(s.drawableW, s.drawableH, LogicalW(), LogicalH());
    s.input.SetMapping(ww, wh, LogicalW(), LogicalH());
}
}  // namespace

bool Window::Open(const WindowOptions& o) {
    State& s = S();
    if (s.window) return true;
    s.options = o;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Window: cannot start video: ") + SDL_GetError());
        return false;
    }
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    s.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                o.height, flags);
    if (!s.window) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        Log::Error(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    // GLEW may report a missing GLX display under EGL while every entry point still loads.
    if (err != GLEW_OK && !(glCreateShader && glGenVertexArrays)) {
        Log::Error(std::string("Window: cannot load OpenGL: ") +
                   reinterpret_cast<const char*>(glewGetErrorString(err)));
        Close();
        return false;
    }
    // glewInit() can leave a GL error behind in a core context; draining it keeps a later
    // glGetError() from reporting it.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) != 0 && o.vsync)
        Log::Info(std::string("Window: no vsync: ") + SDL_GetError());
    Measure();
    Log::Info(std::string("Window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
              " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    State& s = S();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    // The pointer still holds its old value here and shows that Open() started the subsystems. It
    // is cleared only afterwards, so a second Close() does nothing.
    if (s.window) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.context = nullptr;
    s.window = nullptr;
}

bool Window::isOpen() {
    return S().window != nullptr;
}

void Window::PumpEvents() {
    State& s = S();
    // The copy serves the whole pump: a listener added meanwhile starts with the next call, and
    // one removed still sees the events left in this one.
    auto listeners = s.listeners;  // a listener may add or remove listeners
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Measured before the event is passed on, so listeners and the input bridge already work
        // with the new size.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            Measure();
        for (auto& [id, listener] : listeners) listener(e);
        s.input.Handle(e);
    }
}

void Window::Swap() {
    if (S().window) SDL_GL_SwapWindow(S().window);
}

void Window::SetSceneUsesWindowResolution(const std::string& scene, bool on) {
    if (on)
        NativeScenes().insert(scene);
    else
        NativeScenes().erase(scene);
}

bool Window::SceneUsesWindowResolution(const std::string& scene) {
    return NativeScenes().count(scene) != 0;
}

void Window::ApplySceneResolution() {
    State& s = S();
    if (!s.window) return;
    int w = s.options.logicalWidth, h = s.options.logicalHeight;
    if (SceneUsesWindowResolution(World::ActiveScene().name())) {
        // LogicalW() reads zero as "use the options' size", so an empty drawable counts as one
        // pixel.
        w = std::max(1, s.drawableW);
        h = std::max(1, s.drawableH);
    }
    // Screen is compared too, because LogicalW() gives the options' size from the start while
    // Screen may hold another. Going from a 1920 x 1080 window-resolution scene to a 640 x 960 one
    // gets past this line, and the viewport becomes 720 x 1080 at x = 600.
    if (w == LogicalW() && h == LogicalH() && Screen::width() == w && Screen::height() == h) return;
    s.logicalW = w;
    s.logicalH = h;
    Screen::SetSize(w, h);
    Measure();
}

int Window::logicalWidth() {
    return LogicalW();
}
int Window::logicalHeight() {
    return LogicalH();
}

InputBridge& Window::input() {
    return S().input;
}
int Window::drawableWidth() {
    return S().drawableW;
}
int Window::drawableHeight() {
    return S().drawableH;
}
Rect Window::viewport() {
    return S().viewport;
}
SDL_Window* Window::handle() {
    return S().window;
}

}  // namespace engine
