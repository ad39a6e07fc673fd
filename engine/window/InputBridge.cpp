/*
 * Translates SDL events into the engine's input, focus, pause and quit calls. Window positions are
 * mapped through a letterboxed viewport into logical coordinates, so SetMapping has to come before
 * any pointer event or gesture. The left mouse button also acts as a finger, and arrow keys, WASD
 * and space can be played as touch gestures. Those gestures are not sent at once: Handle queues
 * their steps by frame number, and BeginFrame, called once per frame, sends the steps that are
 * due.
 */
#include <set>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/window/Window.h"

namespace engine {

// Takes the smaller of the two scales so that the whole logical screen fits, then centres it. A
// 1920 by 1200 window with a 1280 by 720 screen scales by 1.5 to 1920 by 1080, leaving bars of 60
// above and below.
Rect FitLetterbox(int ww, int wh, int lw, int lh) {
    // An empty rectangle marks "no mapping"; ToLogical tests for it before dividing.
    if (ww <= 0 || wh <= 0 || lw <= 0 || lh <= 0) return {0.0f, 0.0f, 0.0f, 0.0f};
    float scale = std::min(static_cast<float>(ww) / static_cast<float>(lw),
                           static_cast<float>(wh) / static_cast<float>(lh));
    float w = static_cast<float>(lw) * scale, h = static_cast<float>(lh) * scale;
    return {(static_cast<float>(ww) - w) * 0.5f, (static_cast<float>(wh) - h) * 0.5f, w, h};
}

KeyCode MapSDLKey(SDL_Keycode k) {
    // Letters, digits and the ASCII controls share their codes with the engine's.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(k);
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(k);
    // The function keys are consecutive in SDL, so F3 maps to the engine's F1 plus 2.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        // The Android back button arrives as its own key and is treated as Escape.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RGUI:
            return KeyCode::RightCommand;
        case SDLK_LGUI:
            return KeyCode::LeftCommand;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        // None tells Handle to drop the key.
        default:
            return KeyCode::None;
    }
}

namespace {
// Holds the scenes with gestures switched off, so a scene nobody has named has them on. One set
// serves the whole process, and it is created on first use.
std::set<std::string>& GesturelessScenes() {
    static std::set<std::string> scenes;
    return scenes;
}
}  // namespace

void InputBridge::SetKeyboardGestures(const std::string& scene, bool on) {
    if (on)
        GesturelessScenes().erase(scene);
    else
        GesturelessScenes().insert(scene);
}

// Asks for the active scene at each key press, so a scene change takes effect without another
// call.
bool InputBridge::KeyboardGesturesOn() {
    return GesturelessScenes().count(World::ActiveScene().name()) == 0;
}

void InputBridge::SetMapping(int ww, int wh, int lw, int lh) {
    windowW_ = ww;
    windowH_ = wh;
    logicalW_ = lw;
    logicalH_ = lh;
    viewport_ = FitLetterbox(ww, wh, lw, lh);
}

// Points over the bars are clamped to the nearest edge of the logical screen. The half pixel aims
// at the pixel's centre.
Vector2 InputBridge::ToLogical(int x, int y) const {
    if (viewport_.width <= 0.0f || viewport_.height <= 0.0f) return Vector2(0.0f);
    // SDL counts rows from the top; the engine from the bottom.
    float fx = (static_cast<float>(x) + 0.5f - viewport_.x) / viewport_.width;
    // With the 1920 by 1200 window above, row 600 gives (600 - 0.5 - 60) / 1080, about 0.4995, or
    // 359.7 of 720. Row 0 gives more than 1 and is clamped to the top.
    float fy = (static_cast<float>(windowH_ - y) - 0.5f - viewport_.y) / viewport_.height;
    return {math::Clamp01(fx) * static_cast<float>(logicalW_),
            math::Clamp01(fy) * static_cast<float>(logicalH_)};
}

// The offset counts from nextFree_, so a gesture must schedule all its steps before moving
// nextFree_ on.
void InputBridge::Schedule(int offset, Step step, Vector2 at) {
    steps_.emplace(nextFree_ + offset, GestureStep{step, at});
}

// Gestures share one finger, so a new one waits for the last to end: two swipes asked for at frame
// 10 run on frames 10 to 13 and 14 to 17. After a pause, nextFree_ is first raised to the current
// frame, since BeginFrame never goes back to earlier ones.
void InputBridge::Swipe(Vector2 dir) {
    // The same quick drag as a scripted swipe: three frames, 6% of the screen height each.
    nextFree_ = std::max(nextFree_, frame_);
    Vector2 start(static_cast<float>(logicalW_) * 0.5f, static_cast<float>(logicalH_) * 0.5f);
    // Based on the height for sideways swipes too, so every direction travels equally far: at 720
    // high, 43.2 per step and 86.4 in all.
    Vector2 step = dir * (static_cast<float>(logicalH_) * 0.06f);
    Schedule(0, Step::Down, start);
    Schedule(1, Step::Move, start + step);
    Schedule(2, Step::Move, start + step * 2.0f);
    // Lifts where the last move ended, so the release adds no movement.
    Schedule(3, Step::Up, start + step * 2.0f);
    nextFree_ += 4;
}

void InputBridge::DoubleTap() {
    nextFree_ = std::max(nextFree_, frame_);
    Vector2 centre(static_cast<float>(logicalW_) * 0.5f, static_cast<float>(logicalH_) * 0.5f);
    Schedule(0, Step::Down, centre);
    Schedule(1, Step::Up, centre);
    // Leaves two empty frames between the taps, so the first release and the second press are seen
    // as separate touches.
    Schedule(4, Step::Down, centre);
    Schedule(5, Step::Up, centre);
    nextFree_ += 6;
}

void InputBridge::BeginFrame() {
    // Matches the exact frame number only, so the counter must go up by one each time and steps
    // must not be queued for a past frame.
    auto [b, e] = steps_.equal_range(frame_);
    for (auto it = b; it != e; ++it) {
        const GestureStep& s = it->second;
        switch (s.step) {
            case Step::Down:
                Input::TouchDown(kGestureFinger, s.at);
                break;
            case Step::Move:
                Input::TouchMove(kGestureFinger, s.at);
                break;
            case Step::Up:
                Input::TouchUp(kGestureFinger, s.at);
                break;
        }
    }
    // The range has to be erased after the loop, which still reads from it. Gestures queued from
    // here on start at the next BeginFrame at the earliest.
    steps_.erase(b, e);
    ++frame_;
}

void InputBridge::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            Vector2 p = ToLogical(e.motion.x, e.motion.y);
            Input::SetMousePosition(p);
            // Without a held left button the mouse just hovers, and no finger moves.
            if (mouseDown_) Input::TouchMove(kMouseFinger, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vector2 p = ToLogical(e.button.x, e.button.y);
            Input::SetMousePosition(p);
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            // Other buttons update the pointer position and nothing else.
            if (button < 0) break;
            Input::QueueMouseButton(button, down);
            // The left button is reported twice, as a mouse button and as a finger. A release
            // sends TouchUp only if its press was seen here, so touches stay paired.
            if (button == 0) {
                if (down)
                    Input::TouchDown(kMouseFinger, p);
                else if (mouseDown_)
                    Input::TouchUp(kMouseFinger, p);
                mouseDown_ = down;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With a flipped wheel SDL reports reversed values; the sign turns them back.
            float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Input::QueueScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * sign *
                               kWheelUnitsPerNotch);
            break;
        }
        case SDL_KEYDOWN: {
            KeyCode k = MapSDLKey(e.key.keysym.sym);
            // Auto-repeat is dropped, so holding an arrow key gives one key press and one swipe.
            if (k == KeyCode::None || e.key.repeat) break;
            // Queued before the gesture check, so the key itself arrives whether or not the scene
            // has gestures on.
            Input::QueueKeyDown(k);
            if (!KeyboardGesturesOn()) break;
            switch (k) {
                case KeyCode::LeftArrow:
                case KeyCode::A:
                    Swipe({-1.0f, 0.0f});
                    break;
                case KeyCode::RightArrow:
                case KeyCode::D:
                    Swipe({1.0f, 0.0f});
                    break;
                case KeyCode::UpArrow:
                case KeyCode::W:
                    // Up is positive because logical y grows from the bottom.
                    Swipe({0.0f, 1.0f});
                    break;
                case KeyCode::DownArrow:
                case KeyCode::S:
                    Swipe({0.0f, -1.0f});
                    break;
                case KeyCode::Space:
                    DoubleTap();
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_KEYUP: {
            KeyCode k = MapSDLKey(e.key.keysym.sym);
            // A release does not cut short a gesture that its press started; the queued steps
            // still play out.
            if (k != KeyCode::None) Input::QueueKeyUp(k);
            break;
        }
        // Typed text comes as its own event beside the key events, so one key press can produce
        // both.
        case SDL_TEXTINPUT:
            Input::QueueText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // The flag is set before the message goes out, so handlers that read it see
                    // the new state.
                    Application::setFocused(true);
                    World::SendApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::setFocused(false);
                    World::SendApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The minimized_ flag keeps pause and resume in pairs: a repeated minimise
                    // sends nothing more, and maximising a window that was not minimised sends no
                    // resume.
                    if (!minimized_) World::SendApplicationPause(true);
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimized_) World::SendApplicationPause(false);
                    minimized_ = false;
                    break;
                // SDL also sends SDL_QUIT after the last window is closed, so Quit can be called
                // twice for one close.
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_QUIT:
            Application::Quit();
            break;
        default:
            break;
    }
}

}  // namespace engine
