#pragma once
// Scripted input by frame, for tests, benchmarks and designers.
// One event per line: "<frame> <event> [args]"; '#' starts a comment.
//   120 key down Space | 121 key up Space | 130 key tap LeftArrow
//   200 touch down 0 320 480 | 201 touch move 0 320 600 | 202 touch up 0 320 600
//   300 swipe left|right|up|down      (a quick drag over three frames)
//   400 tap 320 480 | 410 doubletap 320 480
//   500 tilt -0.4                      (device acceleration x)
//   600 tap PauseButton                (a tap on the centre of a UI item's collider)
//   610 tap MenuPause/MenuPausePanel/MainPanel/ResumeButton   (by the end of its path)
//   620 hold SpeedUp | 680 release SpeedUp                    (press and let go of an item)
// A UI item is found by its object name (or, with a "/", by its path from the root) when the
// frame comes: the first active match in scene order, through the resolver the UI installs.
// A name that matches nothing is logged and skipped.
//   700 click Play!                    (the mouse clicks the tool GUI's control with that text, or
//                                       whose text starts with it; the rest of the line is the text)
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputScript {
public:
    // Parses a script; a bad line is logged and skipped.
    static InputScript Parse(const std::string& text);
    static bool LoadFile(const std::string& path, InputScript& out);

    // Queues the events of a frame (call before that frame's input phase).
    void Apply(int frame);
    bool empty() const { return events_.empty(); }
    int lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

    // Adds a quick drag of one finger in a direction, starting at frame.
    void AddSwipe(int frame, char direction);
    void AddTap(int frame, Vector2 at);

    // Finds the window point of a UI item by name or path; false when there is none.
    using TargetResolver = std::function<bool(const std::string& nameOrPath, Vector2& screen)>;
    static void SetTargetResolver(TargetResolver resolver);
    // Finds where the tool GUI's control with the text is (screen pixels); the GUI installs it.
    using ClickResolver = std::function<bool(const std::string& text, Vector2& screen)>;
    static void SetClickResolver(ClickResolver resolver);

private:
    struct Event {
        enum Kind {
            KeyDown,
            KeyUp,
            TouchDown,
            TouchMove,
            TouchUp,
            Tilt,
            TapItem,
            HoldItem,
            ReleaseItem,
            Click,
            MouseUp
        } kind;
        KeyCode key = KeyCode::None;
        int finger = 0;
        Vector2 pos{0.0f};
        float value = 0.0f;
        std::string target = {};  // the UI item of TapItem, HoldItem and ReleaseItem; a Click's text
    };
    bool ResolveTarget(int frame, const Event& e, Vector2& at) const;
    std::multimap<int, Event> events_;
};

KeyCode KeyCodeFromName(const std::string& name);

}  // namespace engine
