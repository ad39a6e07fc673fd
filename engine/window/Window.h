#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context. The game sees a
// portrait logical screen (640 x 960 unless set otherwise) letterboxed into
// whatever size the window has; SDL events become engine input in logical
// pixels with the origin at the bottom-left.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>

#include "engine/input/Input.h"
#include "engine/maths/Maths.h"

namespace engine {

// The largest rectangle of the logical aspect that fits the window, centred (origin bottom-left).
Rect FitLetterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);

// SDL key to engine key; None for keys the engine does not know.
KeyCode MapSDLKey(SDL_Keycode key);

// Turns SDL events into engine input. Mouse drags become touches of finger 0; arrows and WASD
// also play quick swipes, Space a double tap at the screen's centre (finger 1, over a few frames).
//
// The wheel is reported in fine units, as platforms with smooth-scrolling wheels and touch pads
// report it: kWheelUnitsPerNotch of them to one notch of a wheel (SDL counts notches). Code that
// scales the wheel by a small factor per fine unit gets a useful step from a notch; code that
// thinks in notches (the immediate-mode GUI's scroll views) divides by it.
class InputBridge {
public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kGestureFinger = 1;
    static constexpr float kWheelUnitsPerNotch = 3000.0f;

    // Window size in the units of SDL's mouse events; the logical screen's size.
    void SetMapping(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight);
    // A point in window units (origin top-left) to logical pixels (origin bottom-left), clamped to the
    // screen.
    Vector2 ToLogical(int x, int y) const;

    void Handle(const SDL_Event& e);
    // Switches the keyboard gestures off (or on again) while the named scene is loaded: a tool
    // scene reads its keys itself, and a swipe's touch would click its controls.
    static void SetKeyboardGestures(const std::string& scene, bool on);
    static bool KeyboardGesturesOn();
    // Feeds this frame's steps of the keyboard gestures; call once before every frame.
    void BeginFrame();
    bool gestureActive() const { return !steps_.empty(); }

private:
    enum class Step { Down, Move, Up };
    struct GestureStep {
        Step step;
        Vector2 at;
    };
    void Schedule(int offset, Step step, Vector2 at);
    void Swipe(Vector2 direction);
    void DoubleTap();

    int windowW_ = 640, windowH_ = 960, logicalW_ = 640, logicalH_ = 960;
    Rect viewport_{0.0f, 0.0f, 640.0f, 960.0f};
    bool mouseDown_ = false;
    bool minimized_ = false;
    long frame_ = 0;
    long nextFree_ = 0;  // first frame a new gesture may start
    std::multimap<long, GestureStep> steps_;
};

struct WindowOptions {
    std::string title = "Game";
    int width = 640, height = 960;
    int logicalWidth = 640, logicalHeight = 960;
    bool vsync = true;
    bool hidden = false;
};

class Window {
public:
    // Opens the window and its GL context (GLEW initialised); false, logged, when that fails.
    static bool Open(const WindowOptions& options);
    static void Close();
    static bool isOpen();
    // Handles every waiting event; input goes to the bridge.
    static void PumpEvents();
    static void Swap();
    static InputBridge& input();
    // Drawable size in pixels and the logical screen's place in it (origin bottom-left).
    static int drawableWidth();
    static int drawableHeight();
    static Rect viewport();
    static SDL_Window* handle();
    static SDL_GLContext glContext();
    // Sees every SDL event before the input bridge (the immediate-mode GUI's platform layer needs them).
    static int AddEventListener(std::function<void(const SDL_Event&)> listener);
    static void RemoveEventListener(int id);

    // Scenes that run at the window's own resolution (tools laid out for a desktop) instead of the
    // letterboxed logical screen.
    static void SetSceneUsesWindowResolution(const std::string& scene, bool on);
    static bool SceneUsesWindowResolution(const std::string& scene);
    // The logical screen the active scene asks for: the window's drawable size for the scenes
    // above, else the size the window was opened with. Sets Screen's size and the input mapping
    // when it changes; call once before every frame.
    static void ApplySceneResolution();
    static int logicalWidth();
    static int logicalHeight();
};

}  // namespace engine
