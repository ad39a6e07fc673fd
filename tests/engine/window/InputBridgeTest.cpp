/*
 * Feeds hand-made SDL events to an InputBridge and checks what Input and Application report
 * afterwards. Events go in through Handle; for keys, mouse and gestures a call to Frame must
 * follow before anything is read, while the mapping checks and the window events need no frame.
 * Input, Application and the per-scene gesture switch are reached through static calls, so their
 * state outlives a bridge. That is why one test resets everything between its cases and another
 * turns its switch back on.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/window/Window.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Type, keycode and repeat flag are the fields given here; the rest of the event stays zero, so
// scancode and modifiers carry nothing.
SDL_Event Key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL_Event is a union, so the type decides which member may be filled. A motion event ignores the
// button argument. Both kinds take window pixels counted from the top left.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// One engine frame: the bridge's gesture step, then the input commit.
void Frame(InputBridge& bridge) {
    bridge.BeginFrame();
    Input::BeginFrame();
}

// The picture takes the largest scale that fits both ways and is then centred. For 1280x960 the
// scale is min(2, 1) = 1, which leaves 640 pixels of width, 320 on each side. A window of zero
// width gives an empty rect.
TEST(Letterbox, FitsThePortraitScreenIntoAnyWindow) {
    struct Case {
        int w, h;
        Rect expected;
    } cases[] = {
        {640, 960, {0, 0, 640, 960}},    {1280, 960, {320, 0, 640, 960}},  // bars left and right
        {640, 1920, {0, 480, 640, 960}},                                   // bars above and below
        {320, 480, {0, 0, 320, 480}},    {0, 100, {0, 0, 0, 0}},
    };
    for (auto& c : cases) EXPECT_EQ(FitLetterbox(c.w, c.h, 640, 960), c.expected) << c.w << "x" << c.h;
}

TEST(InputBridge, WindowPointsMapIntoLogicalPixelsFromTheBottomLeft) {
    InputBridge b;
    b.SetMapping(1280, 1920, 640, 960);  // twice the size: one logical pixel is two window pixels
    // Points are taken at pixel centres and y is flipped: x is (0 + 0.5) / 2 = 0.25 and y is (1920
    // - 1919 - 0.5) / 2 = 0.25.
    EXPECT_EQ(b.ToLogical(0, 1919), Vector2(0.25f, 0.25f));
    EXPECT_EQ(b.ToLogical(1279, 0), Vector2(639.75f, 959.75f));
    b.SetMapping(1280, 960, 640, 960);  // pillarboxed: the picture starts at x = 320
    EXPECT_EQ(b.ToLogical(320, 480).x, 0.5f);
    EXPECT_EQ(b.ToLogical(10, 480).x, 0.0f);  // on the bar: clamped to the edge
    // 1270.5 - 320 is 950.5, past the 640 pixel wide picture, so it is clamped to the right edge.
    EXPECT_EQ(b.ToLogical(1270, 480).x, 640.0f);
}

TEST(InputBridge, KeysKeepTheirCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    } cases[] = {{SDLK_ESCAPE, KeyCode::Escape},
                 {SDLK_p, KeyCode::P},
                 {SDLK_LSHIFT, KeyCode::LeftShift},
                 {SDLK_RSHIFT, KeyCode::RightShift},
                 {SDLK_LEFT, KeyCode::LeftArrow},
                 {SDLK_7, KeyCode::Alpha7},
                 {SDLK_F3, KeyCode::F3},
                 {SDLK_RETURN, KeyCode::Return},
                 {SDLK_MINUS, KeyCode::Minus},
                 {SDLK_EQUALS, KeyCode::Equals},
                 {SDLK_COMMA, KeyCode::Comma},
                 {SDLK_PERIOD, KeyCode::Period},
                 {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
                 {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
                 {SDLK_LGUI, KeyCode::LeftCommand},
                 {SDLK_RGUI, KeyCode::RightCommand},
                 {SDLK_CAPSLOCK, KeyCode::None}};
    // Caps Lock stands for the keys the bridge does not pass on: they map to None.
    for (auto& c : cases) EXPECT_EQ(MapSDLKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);

    InputBridge b;
    b.Handle(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    b.Handle(Key(SDL_KEYDOWN, SDLK_p));
    Frame(b);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
    b.Handle(Key(SDL_KEYDOWN, SDLK_p, true));  // auto-repeat is not a new press
    b.Handle(Key(SDL_KEYUP, SDLK_LSHIFT));
    Frame(b);
    // GetKeyDown holds for the frame of the press alone, while GetKey stays true because no key-up
    // for P has been sent.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
    EXPECT_TRUE(Input::GetKey(KeyCode::P));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_EQ(Input::touchCount(), 0);  // neither key is a gesture
}

TEST(InputBridge, MouseDragIsFingerZero) {
    InputBridge b;
    b.SetMapping(640, 960, 640, 960);
    b.Handle(Mouse(SDL_MOUSEMOTION, 100, 900));
    Frame(b);
    EXPECT_EQ(Input::touchCount(), 0);
    // With a 1:1 mapping the pixel centre gives x = 100.5 and the flipped y = 960 - 900 - 0.5 =
    // 59.5.
    EXPECT_EQ(Input::mousePosition(), Vector2(100.5f, 59.5f));
    b.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
    Frame(b);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    b.Handle(Mouse(SDL_MOUSEMOTION, 100, 800));
    Frame(b);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The window y drops from 900 to 800, which is 100 pixels upward in logical space.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0.0f, 100.0f));
    b.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 800));
    Frame(b);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // An ended touch can be read for one frame; the next commit removes it.
    Frame(b);
    EXPECT_EQ(Input::touchCount(), 0);
    // The right button becomes mouse button 1 and makes no touch, unlike the left one.
    b.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    Frame(b);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputBridge, ArrowsAndWasdSwipeSpaceDoubleTaps) {
    struct Case {
        SDL_Keycode key;
        Vector2 direction;
    } cases[] = {{SDLK_LEFT, {-1, 0}}, {SDLK_d, {1, 0}}, {SDLK_w, {0, 1}}, {SDLK_DOWN, {0, -1}}};
    for (auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Keys and touches live in static state, so without a reset the last case would leak into
        // this one.
        test::ResetAll();
        InputBridge b;
        b.Handle(Key(SDL_KEYDOWN, c.key));
        std::vector<TouchPhase> phases;
        Vector2 start(0.0f), end(0.0f);
        // Six frames are more than the four phases need, so a stray extra touch would show up in
        // the list.
        for (int f = 0; f < 6; ++f) {
            Frame(b);
            for (auto& t : Input::touches()) {
                EXPECT_EQ(t.fingerId, InputBridge::kGestureFinger);
                phases.push_back(t.phase);
                if (t.phase == TouchPhase::Began) start = t.position;
                end = t.position;
            }
        }
        EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                   TouchPhase::Ended}));
        EXPECT_EQ(start, Vector2(320, 480));
        // Past the swipe threshold (about 4.8% of the screen height) already in the first move.
        Vector2 moved = end - start, expected = c.direction * (960.0f * 0.12f);
        // The whole swipe covers 960 * 0.12 = 115.2 pixels, so the left arrow ends at (204.8,
        // 480).
        EXPECT_NEAR(moved.x, expected.x, 1e-3f);
        EXPECT_NEAR(moved.y, expected.y, 1e-3f);
    }

    test::ResetAll();
    InputBridge b;
    // Both keys go down before the first frame. Space plays two Began/Ended pairs, then the swipe
    // for A adds its own four phases, eight in all within the twelve frames.
    b.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
    b.Handle(Key(SDL_KEYDOWN, SDLK_a));  // waits for the taps to finish
    std::vector<TouchPhase> phases;
    for (int f = 0; f < 12; ++f) {
        Frame(b);
        if (f == 0) {
            EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
        }
        for (auto& t : Input::touches()) phases.push_back(t.phase);
    }
    using P = TouchPhase;
    EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Ended, P::Began, P::Ended, P::Began, P::Moved, P::Moved,
                                      P::Ended}));
    EXPECT_FALSE(b.gestureActive());
}

// A scene that reads its own keys gets them as keys only: no swipe or tap touches the screen.
TEST(InputBridge, KeyboardGesturesAreOffInTheScenesThatAskForIt) {
    World::RegisterScene("Tool", [](Scene&) {});
    World::RegisterScene("Game", [](Scene&) {});
    InputBridge::SetKeyboardGestures("Tool", false);
    for (const char* scene : {"Tool", "Game"}) {
        SCOPED_TRACE(scene);
        World::LoadSceneImmediate(scene);
        InputBridge b;
        // Press and release arrive in the same frame, so in Game the gesture has to play although
        // the key is already up.
        for (SDL_Keycode k : {SDLK_w, SDLK_UP, SDLK_a, SDLK_SPACE}) {
            b.Handle(Key(SDL_KEYDOWN, k));
            b.Handle(Key(SDL_KEYUP, k));
        }
        int touches = 0;
        for (int f = 0; f < 20; ++f) {
            Frame(b);
            touches += Input::touchCount();
        }
        // Compares two truths: touches must appear in Game and must not appear in Tool.
        EXPECT_EQ(touches > 0, std::string(scene) == "Game");
    }
    // The switch is kept by scene name outside the bridge, so it is set back for later tests.
    // KeyboardGesturesOn takes no scene name, so Tool is loaded before asking.
    InputBridge::SetKeyboardGestures("Tool", true);
    World::LoadSceneImmediate("Tool");
    EXPECT_TRUE(InputBridge::KeyboardGesturesOn());
}

// Writes both callbacks into one list, so their order can be checked across the two kinds.
class AppEvents : public Behaviour {
public:
    void OnApplicationFocus(bool f) override { log.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { log.push_back(p ? "pause" : "resume"); }
    std::vector<std::string> log;
};

// Six events give four calls: a second minimise or restore in a row changes nothing and is not
// passed on.
TEST(InputBridge, WindowEventsReachTheApplication) {
    auto* events = SceneObject::Create("app")->AddComponent<AppEvents>();
    InputBridge b;
    for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                    SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED})
        b.Handle(WindowEvent(e));
    EXPECT_EQ(events->log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::quitRequested());
    // Closing the window only raises the quit request, which the application can then read.
    b.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace
