/*
 * Turns a text script into touches, key presses, mouse clicks and tilts, and feeds them to Input
 * frame by frame. Parsing stores events in one multimap keyed by frame, a swipe or point tap as
 * several events over the following frames. Apply then queues the events of a single frame. UI
 * items and tool controls are looked up by text at that moment, through two resolvers shared by
 * all scripts. Their lifts are added to the map for the next frame, so Apply changes the script
 * and has to be called for each frame in rising order.
 */
#include "engine/input/InputScript.h"

#include <cctype>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

// Named keys are matched first, by exact case. A single letter is lowered because KeyCode numbers
// letters by their lower-case ASCII codes, so "a" and "A" both give 97. A name that fits nothing
// gives None, which Parse treats as a bad line.
KeyCode KeyCodeFromName(const std::string& n) {
    static const std::map<std::string, KeyCode> named = {
        {"Space", KeyCode::Space},
        {"Escape", KeyCode::Escape},
        {"Return", KeyCode::Return},
        {"LeftArrow", KeyCode::LeftArrow},
        {"RightArrow", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},
        {"LeftShift", KeyCode::LeftShift},
        {"RightShift", KeyCode::RightShift},
        {"Tab", KeyCode::Tab},
        {"Backspace", KeyCode::Backspace},
        {"Delete", KeyCode::Delete},
        {"LeftControl", KeyCode::LeftControl},
        {"RightControl", KeyCode::RightControl},
        {"LeftCommand", KeyCode::LeftCommand},
        {"RightCommand", KeyCode::RightCommand},
        {"Minus", KeyCode::Minus},
        {"Equals", KeyCode::Equals},
        {"Comma", KeyCode::Comma},
        {"Period", KeyCode::Period},
        {"LeftBracket", KeyCode::LeftBracket},
        {"RightBracket", KeyCode::RightBracket},
    };
    if (auto it = named.find(n); it != named.end()) return it->second;
    if (n.size() == 1 && std::isalpha(static_cast<unsigned char>(n[0])))
        return static_cast<KeyCode>(std::tolower(static_cast<unsigned char>(n[0])));
    // The digit codes are ASCII as well: '7' is 55, which is Alpha0 (48) plus 7.
    if (n.size() == 1 && std::isdigit(static_cast<unsigned char>(n[0]))) return static_cast<KeyCode>(n[0]);
    return KeyCode::None;
}

namespace {
// The finger that taps UI items by name, apart from the swipe and point-tap fingers.
constexpr int kItemFinger = 9;

InputScript::ClickResolver& ClickResolverSlot() {
    static InputScript::ClickResolver r;
    return r;
}

InputScript::TargetResolver& Resolver() {
    static InputScript::TargetResolver r;
    return r;
}

// Infinity and NaN are refused here, so no touch point or tilt read from a script can carry them.
bool ParseFloat(const std::string& s, float& out) {
    return ParseWhole(s, out) && std::isfinite(out);
}
}  // namespace

// The screen size is read when the swipe is added, for a parsed script at parse time, so Screen
// must have its size by then. A step is 6% of the height, sideways too: on a screen 1000 pixels
// high the finger moves 60, then 60 more, and lifts where it stopped. An unknown letter adds
// nothing.
void InputScript::AddSwipe(int frame, char dir) {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Vector2 start(w * 0.5f, h * 0.5f);
    Vector2 step(0.0f);
    float d = h * 0.06f;
    switch (dir) {
        case 'l':
            step = {-d, 0};
            break;
        case 'r':
            step = {d, 0};
            break;
        case 'u':
            step = {0, d};
            break;
        case 'd':
            step = {0, -d};
            break;
        default:
            return;
    }
    // Swipes use finger 7, point taps 8 and named items 9, so a swipe and a tap on overlapping
    // frames do not move each other's finger.
    const int finger = 7;
    events_.emplace(frame, Event{Event::TouchDown, KeyCode::None, finger, start});
    events_.emplace(frame + 1, Event{Event::TouchMove, KeyCode::None, finger, start + step});
    events_.emplace(frame + 2, Event{Event::TouchMove, KeyCode::None, finger, start + step * 2.0f});
    events_.emplace(frame + 3, Event{Event::TouchUp, KeyCode::None, finger, start + step * 2.0f});
}

void InputScript::AddTap(int frame, Vector2 at) {
    events_.emplace(frame, Event{Event::TouchDown, KeyCode::None, 8, at});
    events_.emplace(frame + 1, Event{Event::TouchUp, KeyCode::None, 8, at});
}

InputScript InputScript::Parse(const std::string& text) {
    InputScript s;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in a warning matches the file.
        ++lineNo;
        // The cut comes before the line is read any further, so a click's text ends at a '#' as
        // well.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::vector<std::string> w;
        for (std::string t; ls >> t;) w.push_back(t);
        if (w.empty()) continue;
        int frame = 0;
        auto bad = [&] { Log::Warning("InputScript: bad line " + std::to_string(lineNo) + ": " + line); };
        if (!ParseWhole(w[0], frame) || frame < 0 || w.size() < 2) {
            bad();
            continue;
        }
        const std::string& ev = w[1];
        if (ev == "key" && w.size() == 4) {
            KeyCode k = KeyCodeFromName(w[3]);
            if (k == KeyCode::None) {
                bad();
                continue;
            }
            if (w[2] == "down")
                s.events_.emplace(frame, Event{Event::KeyDown, k});
            else if (w[2] == "up")
                s.events_.emplace(frame, Event{Event::KeyUp, k});
            else if (w[2] == "tap") {
                s.events_.emplace(frame, Event{Event::KeyDown, k});
                s.events_.emplace(frame + 1, Event{Event::KeyUp, k});
            } else
                bad();
        } else if (ev == "touch" && w.size() == 6) {
            int finger;
            float x, y;
            if (!ParseWhole(w[3], finger) || !ParseFloat(w[4], x) || !ParseFloat(w[5], y)) {
                bad();
                continue;
            }
            // Any other word falls to TouchUp for the moment; the check below rejects it before
            // the event is stored.
            Event::Kind kind = w[2] == "down"   ? Event::TouchDown
                               : w[2] == "move" ? Event::TouchMove
                                                : Event::TouchUp;
            if (w[2] != "down" && w[2] != "move" && w[2] != "up") {
                bad();
                continue;
            }
            s.events_.emplace(frame, Event{kind, KeyCode::None, finger, {x, y}});
        } else if (ev == "swipe" && w.size() == 3) {
            char d = w[2].empty() ? '?' : w[2][0];
            if (w[2] != "left" && w[2] != "right" && w[2] != "up" && w[2] != "down") {
                bad();
                continue;
            }
            s.AddSwipe(frame, d);
        } else if ((ev == "tap" || ev == "hold" || ev == "release") && w.size() == 3) {
            // Three words mean an item by name, four a screen point: "tap PauseButton" comes here,
            // "tap 320 480" goes to the next branch. Just the name is stored, since the item may
            // not exist yet.
            Event e{ev == "tap" ? Event::TapItem : ev == "hold" ? Event::HoldItem : Event::ReleaseItem};
            e.finger = kItemFinger;
            e.target = w[2];
            s.events_.emplace(frame, e);
        } else if ((ev == "tap" || ev == "doubletap") && w.size() == 4) {
            float x, y;
            if (!ParseFloat(w[2], x) || !ParseFloat(w[3], y)) {
                bad();
                continue;
            }
            s.AddTap(frame, {x, y});
            // A doubletap at frame 410 gives down 410, up 411, down 414, up 415.
            if (ev == "doubletap") s.AddTap(frame + 4, {x, y});
        } else if (ev == "click" && w.size() >= 3) {
            // The text is the rest of the line, spaces inside kept.
            size_t at = line.find("click");
            // The line's first word is a number, so the first "click" is the event itself, and 5
            // is its length. At least three words means there is text after it.
            std::string text = line.substr(line.find_first_not_of(" \t", at + 5));
            // The '\r' matters for files with CRLF line ends: getline leaves it on the line, and
            // it would otherwise become part of the text to match.
            text.erase(text.find_last_not_of(" \t\r") + 1);
            Event e{Event::Click};
            e.target = text;
            s.events_.emplace(frame, e);
        } else if (ev == "tilt" && w.size() == 3) {
            float v;
            if (!ParseFloat(w[2], v)) {
                bad();
                continue;
            }
            Event e{Event::Tilt};
            e.value = v;
            s.events_.emplace(frame, e);
        } else {
            bad();
        }
    }
    return s;
}

// An unreadable file leaves out as it was. Bad lines are not a failure: they are logged and the
// rest is returned with true.
bool InputScript::LoadFile(const std::string& path, InputScript& out) {
    std::optional<std::string> text = ReadFile(path);
    if (!text) {
        Log::Error("InputScript: cannot read " + path);
        return false;
    }
    out = Parse(*text);
    return true;
}

void InputScript::SetClickResolver(ClickResolver resolver) {
    ClickResolverSlot() = std::move(resolver);
}

void InputScript::SetTargetResolver(TargetResolver resolver) {
    Resolver() = std::move(resolver);
}

bool InputScript::ResolveTarget(int frame, const Event& e, Vector2& at) const {
    // An empty std::function must not be called, so a resolver that was not installed counts as an
    // item not found.
    if (Resolver() && Resolver()(e.target, at)) return true;
    Log::Warning("InputScript: frame " + std::to_string(frame) + ": no UI item \"" + e.target +
                 "\"; skipped");
    return false;
}

void InputScript::Apply(int frame) {
    // A multimap keeps equal keys in the order they were inserted, so events on the same frame run
    // in script order.
    auto [b, e] = events_.equal_range(frame);
    // A tap's lift comes a frame later, at the point it pressed; those go in after the walk.
    std::vector<Event> lifts;
    for (auto it = b; it != e; ++it) {
        const Event& ev = it->second;
        Vector2 at;
        switch (ev.kind) {
            case Event::TapItem:
                if (ResolveTarget(frame, ev, at)) {
                    Input::TouchDown(ev.finger, at);
                    lifts.push_back(Event{Event::TouchUp, KeyCode::None, ev.finger, at});
                }
                break;
            case Event::HoldItem:
                if (ResolveTarget(frame, ev, at)) Input::TouchDown(ev.finger, at);
                break;
            case Event::ReleaseItem:
                // The item is looked up again for the release, so the lift lands where the item is
                // now, not where it was pressed.
                if (ResolveTarget(frame, ev, at)) Input::TouchUp(ev.finger, at);
                break;
            case Event::KeyDown:
                Input::QueueKeyDown(ev.key);
                break;
            case Event::KeyUp:
                Input::QueueKeyUp(ev.key);
                break;
            case Event::TouchDown:
                Input::TouchDown(ev.finger, ev.pos);
                break;
            case Event::TouchMove:
                Input::TouchMove(ev.finger, ev.pos);
                break;
            case Event::TouchUp:
                Input::TouchUp(ev.finger, ev.pos);
                break;
            case Event::Click:
                if (!ClickResolverSlot() || !ClickResolverSlot()(ev.target, at)) {
                    Log::Warning("InputScript: frame " + std::to_string(frame) + ": no control \"" +
                                 ev.target + "\" to click; skipped");
                    break;
                }
                Input::SetMousePosition(at);
                Input::QueueMouseButton(0, true);
                lifts.push_back(Event{Event::MouseUp, KeyCode::None, 0, at});
                break;
            case Event::MouseUp:
                Input::SetMousePosition(ev.pos);
                Input::QueueMouseButton(0, false);
                break;
            case Event::Tilt: {
                // Just x comes from the script; y and z keep their current values.
                Vector3 a = Input::acceleration();
                a.x = ev.value;
                Input::SetAcceleration(a);
                break;
            }
        }
    }
    // The end of the walk was fixed before it began. With events at 600 and 605, a lift inserted
    // at 601 during the walk would land before that end, and be applied in the same frame as its
    // press. Added here, it waits for Apply(601), after the events already set for that frame. It
    // also moves lastFrame() from 600 to 601 if the tap was the last event.
    for (Event& lift : lifts) events_.emplace(frame + 1, std::move(lift));
}

}  // namespace engine
