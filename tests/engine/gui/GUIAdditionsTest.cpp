// The GUI's mouse-down test over the last control, its list clipper and texture places.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using test::StepFrames;

namespace {

class Painter : public Behaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

Painter* Paint(std::function<void()> draw) {
    GUI::InstallHook();
    auto* p = SceneObject::Create("Painter")->AddComponent<Painter>();
    p->draw = std::move(draw);
    return p;
}

// Engine mouse positions run from the bottom-left; the GUI's from the top-left.
Vector2 Mouse(float x, float yFromTop) {
    return {x, static_cast<float>(Screen::height()) - yFromTop};
}

}  // namespace

TEST(GUIAdditionsTest, ButtonsGoingDownOverTheLastControlAreReportedEachOnce) {
    std::vector<std::vector<int>> seen;
    Paint([&] {
        GUI::BeginArea(Rect(100, 100, 300, 200));
        GUI::Label("Row one");
        seen.push_back(GUI::MouseButtonsDownOverLastRect());
        GUI::EndArea();
    });
    StepFrames(2);
    seen.clear();
    Input::SetMousePosition(Mouse(110, 108));
    Input::QueueMouseButton(0, true);
    Input::QueueMouseButton(2, true);
    StepFrames(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), (std::vector<int>{0, 2}));
    // Held, not going down: nothing; and nothing for a press beside the label.
    StepFrames(1);
    EXPECT_TRUE(seen.back().empty());
    Input::QueueMouseButton(0, false);
    Input::QueueMouseButton(2, false);
    StepFrames(1);
    Input::SetMousePosition(Mouse(380, 280));
    Input::QueueMouseButton(1, true);
    StepFrames(1);
    EXPECT_TRUE(seen.back().empty());
}

TEST(GUIAdditionsTest, TheClipperLaysOutOnlyTheVisibleRowsOfALongList) {
    int laidOut = 0;
    Paint([&] {
        GUI::BeginArea(Rect(0, 0, 400, 300));
        GUI::BeginScrollView(Vector2(0.0f), {GUIOption::Height(250)});
        GUIListClipper clip(5000);
        laidOut = 0;
        while (clip.Step())
            for (int i = clip.DisplayStart; i < clip.DisplayEnd; ++i, ++laidOut) GUI::Label("line " + std::to_string(i));
        GUI::EndScrollView();
        GUI::EndArea();
    });
    StepFrames(3);
    EXPECT_GT(laidOut, 5);
    EXPECT_LT(laidOut, 100);
    bool first = false, last = false;
    for (const auto& c : GUI::controls()) {
        first = first || c.text == "line 0";
        last = last || c.text == "line 4999";
    }
    EXPECT_TRUE(first);
    EXPECT_FALSE(last);
}

TEST(GUIAdditionsTest, ATextureTakesItsRectangleHeadlessAndWithoutPixels) {
    auto tex = std::make_shared<Texture2D>(8, 8);
    tex->name = "Badge";
    Rect placed;
    Paint([&] {
        GUI::DrawTexture(Rect(500, 0, 48, 48), tex);
        placed = GUI::GetLastRect();
        GUI::DrawTexture(Rect(10, 10, 20, 20), nullptr);
    });
    StepFrames(2);
    EXPECT_EQ(placed, Rect(500, 0, 48, 48));
    bool listed = false;
    for (const auto& c : GUI::controls()) listed = listed || (c.text == "Badge" && c.rect == Rect(500, 0, 48, 48));
    EXPECT_TRUE(listed);
}
