/*
 * Drives an immediate-mode GUI from a component's OnGUI: the tests queue mouse, key, text or touch
 * input, StepFrames runs the frames that consume it, and the drawing routine draws its controls
 * afresh in each pass. Whatever the GUI calls return is stored in fixture fields or captured
 * locals, which the tests read after stepping. Control rectangles are known only once a frame has
 * been drawn, so each test steps two frames before it aims any input at a control.
 */
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using test::StepFrames;

namespace {

// Runs a drawing routine in the engine's GUI pass, like the editor's components.
class Drawer : public Behaviour {
public:
    // Empty until a test assigns it. OnGUI checks it first because calling an empty std::function
    // throws.
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

// Draws one window per pass and records what its controls report, so a test body only sends input
// and reads fields.
class GUITest : public testing::Test {
protected:
    void SetUp() override {
        GUI::InstallHook();
        drawer = SceneObject::Create("Editor")->AddComponent<Drawer>();
        drawer->draw = [this] {
            // The returned rectangle is passed back in on the next pass, which is how a drag
            // carries over from frame to frame.
            window = GUI::Window(
                3, window, [this](int) { Content(); }, "Tile Inspector");
        };
    }

    void Content() {
        GUI::DragWindow(Rect(0, 0, 300, 24));
        GUI::BeginHorizontal();
        GUI::Label("Name:");
        // Has to come directly before the field it names; the name is what GetNameOfFocusedControl
        // later reports.
        GUI::SetNextControlName("NameField");
        name = GUI::TextField(name, {GUIOption::Width(120)});
        // Read straight after the field, before another GUI call can change which rectangle is the
        // last one.
        fieldRect = GUI::GetLastRect();
        GUI::EndHorizontal();
        // Latched: PressKey steps a second frame for the release, and a plain assignment there
        // would overwrite a commit reported in the first.
        committed = committed || GUI::lastFieldCommitted();
        focused = GUI::GetNameOfFocusedControl();
        if (GUI::currentEvent().type == GUIEventType::KeyDown) lastKey = GUI::currentEvent().keyCode;
        GUI::Space(8);
        selected = GUI::SelectionGrid(selected, {"City", "Park", "Tunnel", "Bridge"}, 2);
        gridRect = GUI::GetLastRect();
        // Counts passes that report a change, so one click that spans several frames should add
        // exactly one.
        if (GUI::changed()) ++changedFrames;
    }

    // A point in window coordinates as an engine mouse position (origin bottom-left).
    Vector2 MouseAt(Vector2 inWindow) const {
        // Adds the window's origin and flips y. On a screen 960 high, point (150, 10) in a window
        // at (40, 60) becomes (190, 960 - 70) = (190, 890).
        return {window.x + inWindow.x, static_cast<float>(Screen::height()) - (window.y + inWindow.y)};
    }
    // Moving, pressing and releasing each get a frame of their own, so the GUI sees the pointer in
    // place before the button goes down, and sees down and up separately.
    void ClickAt(Vector2 inWindow) {
        Input::SetMousePosition(MouseAt(inWindow));
        StepFrames(1);
        Input::QueueMouseButton(0, true);
        StepFrames(1);
        Input::QueueMouseButton(0, false);
        StepFrames(1);
    }
    // Steps two frames, one with the key down and one after its release; state set in the first
    // must survive the second to be seen by a test.
    void PressKey(KeyCode k) {
        Input::QueueKeyDown(k);
        StepFrames(1);
        Input::QueueKeyUp(k);
        StepFrames(1);
    }

    Drawer* drawer = nullptr;
    Rect window{40, 60, 300, 240};
    std::string name = "New Tile 0";
    std::string focused;
    bool committed = false;
    int selected = 0;
    int changedFrames = 0;
    KeyCode lastKey = KeyCode::None;
    Rect fieldRect, gridRect;
};

TEST_F(GUITest, HeadlessWindowKeepsItsPlaceAndLaysOutControls) {
    StepFrames(2);
    EXPECT_EQ(window, Rect(40, 60, 300, 240));
    ASSERT_NE(GUI::drawData(), nullptr);
    EXPECT_GT(GUI::drawData()->CmdListsCount, 0);
    // The field sits right of its label, in window coordinates, and the grid below both.
    EXPECT_GT(fieldRect.x, 40.0f);
    // The width comes from the GUIOption::Width(120) given to the field, not from the space left
    // in the row.
    EXPECT_EQ(fieldRect.width, 120.0f);
    EXPECT_GT(gridRect.y, fieldRect.yMax());
    EXPECT_TRUE(focused.empty());
}

TEST_F(GUITest, TextFieldTakesTypingAndReturnCommitsAndDropsFocus) {
    StepFrames(2);
    ClickAt(fieldRect.center());
    EXPECT_EQ(focused, "NameField");
    // Select what is there and type over it.
    Input::QueueKeyDown(KeyCode::LeftControl);
    // Control is still held through both frames of this call, so A selects the whole text instead
    // of being typed.
    PressKey(KeyCode::A);
    Input::QueueKeyUp(KeyCode::LeftControl);
    Input::QueueText("Bridge 2");
    StepFrames(1);
    // Had the selection failed, some of "New Tile 0" would still be in the string.
    EXPECT_EQ(name, "Bridge 2");
    EXPECT_EQ(focused, "NameField");
    // The string follows the typing frame by frame, while the commit is reported separately and
    // has not happened yet.
    EXPECT_FALSE(committed);

    PressKey(KeyCode::Return);
    EXPECT_EQ(lastKey, KeyCode::Return);
    EXPECT_TRUE(committed);
    EXPECT_TRUE(focused.empty());
    EXPECT_EQ(name, "Bridge 2");
    EXPECT_FALSE(GUI::textInputActive());

    // Dropping the focus from code ends an edit too.
    committed = false;
    ClickAt(fieldRect.center());
    EXPECT_EQ(focused, "NameField");
    GUI::DropKeyboardFocus();
    // focused is refreshed only inside Content, so a frame has to run before the dropped focus
    // shows up here.
    StepFrames(1);
    EXPECT_TRUE(focused.empty());
}

TEST_F(GUITest, SelectionGridPicksTheClickedCellAndDragStripMovesTheWindow) {
    StepFrames(2);
    // Two columns, two rows: the lower-right cell is item 3.
    ClickAt({gridRect.x + gridRect.width * 0.75f, gridRect.y + gridRect.height * 0.75f});
    // Cells are numbered row by row: column 1 of row 1 in a grid of two columns is 1 * 2 + 1 = 3.
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(changedFrames, 1);
    ClickAt({gridRect.x + gridRect.width * 0.25f, gridRect.y + gridRect.height * 0.25f});
    EXPECT_EQ(selected, 0);

    // (150, 10) lies inside the 300 by 24 strip that Content hands to DragWindow; a press lower
    // down would not start a drag.
    Input::SetMousePosition(MouseAt({150, 10}));
    StepFrames(1);
    Input::QueueMouseButton(0, true);
    StepFrames(1);
    Vector2 m = Input::mousePosition();
    Input::SetMousePosition(m + Vector2(30, -40));  // right and down on screen
    StepFrames(1);
    Input::QueueMouseButton(0, false);
    StepFrames(1);
    // The pointer moved by 30 in x and by -40 in upward y, which is 40 down in window terms: 40 +
    // 30 = 70 and 60 + 40 = 100, with the size unchanged.
    EXPECT_EQ(window, Rect(70, 100, 300, 240));
}

TEST(GUIScreenTest, RectangleButtonTakesATouchAndTheScrollbarKeepsItsThumbInRange) {
    GUI::InstallHook();
    auto* d = SceneObject::Create("Editor")->AddComponent<Drawer>();
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    int plays = 0;
    float speed = 0.9f;
    d->draw = [&] {
        // The thumb's size counts against the range: with size 0.1 and limits 0.3 to 0.65 the
        // largest value is 0.65 - 0.1 = 0.55, so the starting 0.9 is pulled back to 0.55.
        speed =
            GUI::HorizontalScrollbar(Rect(0.2f * W, 0.2f * H, 0.6f * W, 0.3f * H), speed, 0.1f, 0.3f, 0.65f);
        if (GUI::Button(Rect(0, H / 2, W, H / 2), "Play! ")) ++plays;
    };
    StepFrames(2);
    EXPECT_FLOAT_EQ(speed, 0.55f);
    // A finger on the lower half of the screen (engine y runs upwards).
    Input::TouchDown(0, {W / 2, H / 4});
    // Height H / 4 in engine coordinates is 3H / 4 from the top, inside the button that spans H /
    // 2 to H.
    StepFrames(1);
    Input::TouchUp(0, {W / 2, H / 4});
    StepFrames(2);
    EXPECT_EQ(plays, 1);
}

}  // namespace

namespace {

// The last frame's controls are listed by kind, text and screen rectangle, and a script clicks
// one by its text (a prefix is enough; clickable controls come before labels of the same text).
TEST(GUIControlsTest, ScriptsClickControlsByTheirText) {
    GUI::InstallHook();
    auto* drawer = SceneObject::Create("Panel")->AddComponent<Drawer>();
    int downloads = 0, plays = 0;
    bool hidden = false;
    drawer->draw = [&] {
        GUI::Label(Rect(10, 10, 200, 30), "Play! is below");
        if (GUI::Button(Rect(0, 100, 640, 200), "Download")) ++downloads;
        if (GUI::Button(Rect(0, 480, 640, 480), "Play! 12/26/2026 7:46:09 PM")) ++plays;
        GUI::BeginArea(Rect(0, 0, 100, 40));
        // The view is 30 high and its offset is zero on every pass, so the 200 of space keeps the
        // button after it below the visible part.
        GUI::BeginScrollView(Vector2(0.0f), {GUIOption::Height(30)});
        GUI::Space(200);
        hidden = GUI::Button("Hidden") || hidden;  // scrolled out of sight: not listed
        GUI::EndScrollView();
        GUI::EndArea();
    };
    StepFrames(2);
    const auto& list = GUI::controls();
    auto find = [&](const std::string& text) -> const GUIControl* {
        for (const auto& c : list)
            if (c.text == text) return &c;
        return nullptr;
    };
    ASSERT_NE(find("Download"), nullptr);
    EXPECT_EQ(find("Download")->kind, GUIControl::Kind::Button);
    EXPECT_EQ(find("Download")->rect, Rect(0, 100, 640, 200));
    EXPECT_EQ(find("Play! is below")->kind, GUIControl::Kind::Label);
    EXPECT_EQ(find("Hidden"), nullptr);
    Vector2 at;
    EXPECT_FALSE(GUI::FindControl("Nothing", at));

    // Each line holds a frame number, an action and the text to look for.
    InputScript script = InputScript::Parse("3 click Download\n6 click Play!\n9 click Nothing here\n");
    LogCapture log;
    // Two frames have already run, so the script starts at 3. Apply comes before the step of the
    // same frame, and going on to 11 leaves frames for the last click to play out.
    for (int f = 3; f <= 11; ++f) {
        script.Apply(f);
        StepFrames(1);
    }
    EXPECT_EQ(downloads, 1);
    // The label "Play! is below" also starts with the prefix and is drawn first, so this count
    // shows that the button was preferred.
    EXPECT_EQ(plays, 1);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(log.Contains("no control \"Nothing here\" to click", LogType::Warning));
}

}  // namespace
