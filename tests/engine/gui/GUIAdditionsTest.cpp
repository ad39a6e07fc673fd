// The GUI's mouse-down test over the last control, its list clipper and texture places, windows
// over areas, the wheel from the window's input bridge, and buttons too narrow for their text.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/window/Window.h"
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
            for (int i = clip.DisplayStart; i < clip.DisplayEnd; ++i, ++laidOut)
                GUI::Label("line " + std::to_string(i));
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
    for (const auto& c : GUI::controls())
        listed = listed || (c.text == "Badge" && c.rect == Rect(500, 0, 48, 48));
    EXPECT_TRUE(listed);
}

namespace {

// A press and release of the left button at a point (GUI coordinates, origin top-left).
void ClickAt(float x, float yFromTop) {
    Input::SetMousePosition(Mouse(x, yFromTop));
    StepFrames(1);
    Input::QueueMouseButton(0, true);
    StepFrames(1);
    Input::QueueMouseButton(0, false);
    StepFrames(2);
}

}  // namespace

// A panel that appears after a window, or is clicked, stays behind it: a click where both lie
// reaches the window.
TEST(GUIAdditionsTest, WindowsStayOverAreasThatAppearLaterOrAreClicked) {
    bool panel = false;
    int inWindow = 0, onPanel = 0;
    const GUIStyle box = GUIStyle::Box();
    Paint([&] {
        GUI::Window(
            5, Rect(100, 100, 300, 200),
            [&](int) {
                if (GUI::Button(Rect(20, 60, 200, 100), "In the window")) ++inWindow;
            },
            "Explorer");
        if (!panel) return;
        GUI::BeginArea(Rect(50, 50, 500, 400), &box);
        if (GUI::Button("Panel", nullptr, {GUIOption::Width(480), GUIOption::Height(380)})) ++onPanel;
        GUI::EndArea();
    });
    StepFrames(2);
    panel = true;
    StepFrames(2);
    ClickAt(200, 200);  // inside the window's button, over the panel
    EXPECT_EQ(inWindow, 1);
    EXPECT_EQ(onPanel, 0);
    ClickAt(480, 380);  // the panel alone
    EXPECT_EQ(onPanel, 1);
    ClickAt(200, 200);
    EXPECT_EQ(inWindow, 2) << "the clicked panel came forward";
    EXPECT_EQ(onPanel, 1);
}

// The bridge reports a notch in fine units; the GUI's scroll views still move by a few rows.
TEST(GUIAdditionsTest, AWheelNotchFromTheWindowScrollsAListByAFewRows) {
    Vector2 scroll(0.0f);
    Paint([&] {
        GUI::BeginArea(Rect(0, 0, 300, 300));
        scroll = GUI::BeginScrollView(scroll, {GUIOption::Height(200)});
        for (int i = 0; i < 200; ++i) GUI::Label("Row " + std::to_string(i));
        GUI::EndScrollView();
        GUI::EndArea();
    });
    Input::SetMousePosition(Mouse(100, 100));
    StepFrames(2);
    InputBridge bridge;
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = -1;  // towards the user: down the list
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    bridge.Handle(e);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -InputBridge::kWheelUnitsPerNotch);
    StepFrames(2);
    EXPECT_GT(scroll.y, 0.0f);
    EXPECT_LT(scroll.y, 200.0f) << "one notch, not the whole list";
}

TEST(GUIAdditionsTest, AButtonTooNarrowForItsTextIsListedAsCut) {
    const GUIStyle small = GUIStyle::Small();
    struct Case {
        const char* text;
        const GUIStyle* style;
        float width;
        bool cut;
    };
    const Case cases[] = {{"Segments", nullptr, 40, true},
                          {"Coin Sett.", nullptr, 67, true},
                          {"Coin Sett.", &small, 67, false},
                          {"Tiles", nullptr, 67, false}};
    Paint([&] {
        GUI::BeginArea(Rect(0, 0, 400, 400));
        for (const auto& c : cases) GUI::Button(c.text, c.style, {GUIOption::Width(c.width)});
        GUI::EndArea();
    });
    StepFrames(2);
    const auto& list = GUI::controls();
    ASSERT_EQ(list.size(), std::size(cases));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].text, cases[i].text);
        EXPECT_EQ(list[i].clipped, cases[i].cut) << cases[i].text << (cases[i].style ? " small" : "");
    }
}
