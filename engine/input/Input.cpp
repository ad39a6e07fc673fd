/*
 * Collects key, mouse, scroll, text and touch input as it arrives and turns it into one snapshot
 * per frame. The Queue and Touch functions change only the pending part of a single shared state;
 * BeginFrame folds that into the part the getters read. Presses and releases therefore last until
 * the next BeginFrame, which should run once per frame ahead of code that reads input. Mouse
 * position and acceleration bypass this and read back at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>

namespace engine {

namespace {
// One contact, kept across frames. lastReported is the position at the last BeginFrame, and an id
// of -1 marks the entry for removal.
struct Finger {
    int id;
    Vector2 pos;
    Vector2 lastReported;
    bool began = false;  // began since the last frame
    bool ended = false;  // ended since the last frame
    bool moved = false;
    bool withheld = false;  // came down while the game was suspended
};
// The queued members wait for BeginFrame. The down and up sets are rebuilt there each frame, while
// the held sets carry over.
struct State {
    std::bitset<Input::kMaxKeys> held, down, up;
    std::vector<std::pair<int, bool>> queuedKeys;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    std::vector<std::pair<int, bool>> queuedMouse;
    Vector2 mouse{0.0f}, scroll{0.0f}, queuedScroll{0.0f};
    Vector3 accel{0.0f, -1.0f, 0.0f};
    std::string text, queuedText;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
};
State& S() {
    static State s;
    return s;
}
// Codes outside the table map to slot 0, which keeps the unchecked bitset indexing in range.
int Index(KeyCode k) {
    int i = static_cast<int>(k);
    return (i >= 0 && i < Input::kMaxKeys) ? i : 0;
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
// An index out of range gives a default Touch.
Touch Input::GetTouch(int index) {
    auto& t = S().touches;
    return (index >= 0 && index < static_cast<int>(t.size())) ? t[static_cast<size_t>(index)] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

bool Input::GetKey(KeyCode key) {
    return S().held[static_cast<size_t>(Index(key))];
}
bool Input::GetKeyDown(KeyCode key) {
    return S().down[static_cast<size_t>(Index(key))];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[static_cast<size_t>(Index(key))];
}
bool Input::anyKeyDown() {
    return S().down.any();
}

// The range test comes first so that a bad button number reads as false and never reaches the
// array.
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && S().mouseHeld[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && S().mouseDown[static_cast<size_t>(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && S().mouseUp[static_cast<size_t>(b)];
}
Vector2 Input::mousePosition() {
    return S().mouse;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}
Vector3 Input::acceleration() {
    return S().accel;
}
const std::string& Input::inputString() {
    return S().text;
}

void Input::QueueKeyDown(KeyCode key) {
    S().queuedKeys.emplace_back(Index(key), true);
}
void Input::QueueKeyUp(KeyCode key) {
    S().queuedKeys.emplace_back(Index(key), false);
}
// The button is not checked here; BeginFrame skips numbers outside 0 to 2.
void Input::QueueMouseButton(int button, bool down) {
    S().queuedMouse.emplace_back(button, down);
}
void Input::SetMousePosition(const Vector2& p) {
    S().mouse = p;
}
// Adds up, so several wheel events between two frames arrive as one delta.
void Input::QueueScroll(const Vector2& d) {
    S().queuedScroll += d;
}
void Input::SetAcceleration(const Vector3& a) {
    S().accel = a;
}
void Input::QueueText(const std::string& text) {
    S().queuedText += text;
}

void Input::TouchDown(int finger, const Vector2& p) {
    auto& f = S().fingers;
    auto it = std::find_if(f.begin(), f.end(), [&](const Finger& x) { return x.id == finger; });
    if (it != f.end() && !it->ended) {
        it->pos = p;
        return;
    }
    // The finger came back before its end was reported: the old entry is replaced, so an id occurs
    // once in the list.
    if (it != f.end()) f.erase(it);
    f.push_back({finger, p, p, true, false, false, false});
}

void Input::TouchMove(int finger, const Vector2& p) {
    for (auto& x : S().fingers)
        if (x.id == finger && !x.ended) {
            x.pos = p;
            x.moved = true;
        }
}

// The entry stays in the list, since BeginFrame still has to report its Ended phase.
void Input::TouchUp(int finger, const Vector2& p) {
    for (auto& x : S().fingers)
        if (x.id == finger && !x.ended) {
            x.pos = p;
            x.ended = true;
        }
}

void Input::BeginFrame(bool suspended) {
    State& s = S();
    s.down.reset();
    s.up.reset();
    // Events are replayed in order and compared with the held state. A press and release between
    // two frames sets both down and up and leaves held false; a repeated press of a held key sets
    // nothing.
    for (auto [k, isDown] : s.queuedKeys) {
        auto i = static_cast<size_t>(k);
        if (isDown) {
            if (!s.held[i]) s.down[i] = true;
            s.held[i] = true;
        } else {
            if (s.held[i]) s.up[i] = true;
            s.held[i] = false;
        }
    }
    s.queuedKeys.clear();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    for (auto [b, isDown] : s.queuedMouse) {
        if (b < 0 || b > 2) continue;
        auto i = static_cast<size_t>(b);
        if (isDown) {
            if (!s.mouseHeld[i]) s.mouseDown[i] = true;
            s.mouseHeld[i] = true;
        } else {
            if (s.mouseHeld[i]) s.mouseUp[i] = true;
            s.mouseHeld[i] = false;
        }
    }
    s.queuedMouse.clear();
    s.scroll = s.queuedScroll;
    s.queuedScroll = Vector2(0.0f);
    s.text = std::move(s.queuedText);
    // A moved-from string has unspecified content, so it is cleared before new text is appended.
    s.queuedText.clear();

    s.touches.clear();
    for (auto& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.pos;
        // Measured from the last report, not the last move: a finger reported at x 100 that moves
        // to 110 and then 130 gives 30.
        t.deltaPosition = f.pos - f.lastReported;
        if (f.began) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = Vector2(0.0f);
        } else if (f.ended) {
            t.phase = TouchPhase::Ended;
        } else if (f.moved && t.deltaPosition != Vector2(0.0f)) {
            t.phase = TouchPhase::Moved;
        } else {
            t.phase = TouchPhase::Stationary;
        }
        // A finger that lands during suspension is listed only while suspended. After that it
        // stays hidden until it lifts, so the resumed game sees no touch without a Began.
        if (f.began && suspended) f.withheld = true;
        if (!f.withheld || suspended) s.touches.push_back(t);
        f.lastReported = f.pos;
        f.moved = false;
        // A finger that began and ended between two frames reports Began now and Ended next frame.
        if (f.began)
            f.began = false;
        else if (f.ended)
            f.id = -1;
    }
    // Removal waits until the loop is done, as erasing inside it would invalidate the iteration.
    std::erase_if(s.fingers, [](const Finger& f) { return f.id == -1; });
}

// Drops held keys and tracked fingers too, so a key still down needs a new press event to count as
// held.
void Input::Reset() {
    S() = State{};
}

}  // namespace engine
