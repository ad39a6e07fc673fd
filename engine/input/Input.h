#pragma once
// Touches, keys, mouse and device acceleration for one frame. A backend (SDL
// events, or a test script) feeds the next frame's state before the frame runs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};  // screen pixels, origin bottom-left
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Equals = 61,
    LeftBracket = 91,
    RightBracket = 93,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightCommand = 309,
    LeftCommand = 310,
};

class Input {
public:
    static constexpr int kMaxKeys = 512;

    // Touches of this frame.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();  // screen pixels, origin bottom-left
    // Wheel motion this frame in the backend's fine units (the window's: InputBridge).
    static Vector2 mouseScrollDelta();

    static Vector3 acceleration();
    // Text typed this frame (for text fields).
    static const std::string& inputString();

    // --- backends: describe the next frame, then the frame's input hook commits it.
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    static void QueueMouseButton(int button, bool down);
    static void SetMousePosition(const Vector2& p);
    static void QueueScroll(const Vector2& delta);
    static void SetAcceleration(const Vector3& a);
    static void QueueText(const std::string& text);
    // Touch lifecycle by finger: begin, move, end. Stationary fingers are reported each frame.
    static void TouchDown(int finger, const Vector2& p);
    static void TouchMove(int finger, const Vector2& p);
    static void TouchUp(int finger, const Vector2& p);

    // Applies the queued events as this frame's state (the engine calls it in the input phase).
    // A finger that comes down while the game is suspended belongs to what covers the game:
    // once the game runs again it is left out of touches() until it lifts, so a press on an
    // advert never ends as a swipe or a tap on the game beneath.
    static void BeginFrame(bool suspended = false);
    static void Reset();
};

}  // namespace engine
