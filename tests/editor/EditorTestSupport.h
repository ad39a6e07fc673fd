#pragma once
// What the editor's GUI tests share: the editor scene opened in a landscape window (the desktop
// layout), the last frame's controls by text, clicks on them as a script or a hand gives them, and
// waiting for the level server's answers.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "editor/BaseWindow.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "foundation/io/QVFile.h"
#include "tests/foundation/network/NetworkTestSupport.h"
#include "tests/support/TestSupport.h"

namespace editortest {

// The editor in a landscape desktop window, which draws the desktop layout.
inline REMain* OpenDesktopEditor() {
    engine::Screen::SetSize(1280, 900);
    app::RegisterScenes();
    engine::World::LoadSceneImmediate("Editor");
    test::StepFrames(2);
    return REMain::Instance;
}

// The last frame's first control with exactly this text; none when there is none.
inline const engine::GUIControl* Control(const std::string& text) {
    for (const auto& c : engine::GUI::controls())
        if (c.text == text) return &c;
    return nullptr;
}

inline bool Drawn(const std::string& text) {
    return Control(text) != nullptr;
}

// Runs a script line by line from the next frame on, one frame per script frame.
inline void Play(const std::string& script, int extraFrames = 3) {
    engine::InputScript s = engine::InputScript::Parse(script);
    for (int f = 1; f <= s.lastFrame() + extraFrames; ++f) {
        s.Apply(f);
        test::StepFrames(1);
    }
}

inline void Click(const std::string& text) {
    ASSERT_TRUE(Drawn(text)) << "no control " << text;
    Play("1 click " + text + "\n");
}

// A press and release on the centre of the last frame's control with exactly this text; the
// last one drawn when several have it (the floating windows are drawn last, over the panels).
inline void ClickExact(const std::string& text) {
    const auto& list = engine::GUI::controls();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const auto& c = *it;
        if (c.text != text) continue;
        engine::Vector2 at(c.rect.x + c.rect.width / 2,
                           static_cast<float>(engine::Screen::height()) - (c.rect.y + c.rect.height / 2));
        engine::Input::SetMousePosition(at);
        engine::Input::QueueMouseButton(0, true);
        test::StepFrames(1);
        engine::Input::QueueMouseButton(0, false);
        test::StepFrames(3);
        return;
    }
    ADD_FAILURE() << "no control " << text;
}

// Every request to the level server answered.
inline bool Settle(double seconds = 20.0) {
    return nettest::StepUntil(
        [] { return REDataStore::RequestsInProgress == 0 && !REDataStore::IsDownloadingNewData; }, seconds);
}

}  // namespace editortest
