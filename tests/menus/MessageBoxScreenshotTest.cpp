// The pause menu with the home question over it, in a real window (under Xvfb in the suite): the
// question's text and buttons are on screen in the draw list and on the picture, and the pause
// menu around the box is dimmed. Skipped without a display unless GAME_REQUIRE_GL asks for a
// failure instead. The picture is kept beside the build (pause-box-screenshot.png) for a look.
#include "menus/MenuPause.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Color;
using engine::Rect;
using test::CountPixels;
using test::OnScreen;

// Pixels are counted well inside a box: its rounded corners and shadow left out.
constexpr int kInsideBox = 4;

class MessageBoxScreenshot : public test::GameScreenshot {
protected:
    MessageBoxScreenshot() { options.autoplay = true; }
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);  // the pause menu has its home button
        // The flow's script up to the question (frame 170: home).
        ASSERT_TRUE(engine::InputScript::LoadFile(test::SourcePath("tests/menus/scripts/pause_home_flow.txt"),
                                                  script));
    }
};

TEST_F(MessageBoxScreenshot, ThePauseMenuWithTheHomeQuestionOverIt) {
    Step(215);  // the pop-in, 220 frames in all
    engine::Texture2D shot = Shot("pause-box-screenshot");

    ASSERT_TRUE(QVMsgBox::IsShowingDialog());
    QVMsgBox* box = QVMsgBox::Instance();
    MenuPause* pause = NMenuManager::Manager->m_MenuPause;
    ASSERT_TRUE(pause->IsPanelShowing());
    const engine::UIDrawList& list = List();
    Rect text = list.BoundsOf(box->MainTextLabel.get());
    Rect yes = list.BoundsOf(box->ButtonYes->targetSprite());
    Rect no = list.BoundsOf(box->ButtonNo->targetSprite());
    for (const Rect& r : {text, yes, no}) EXPECT_TRUE(OnScreen(r)) << r.x << ", " << r.y;
    EXPECT_EQ(list.BoundsOf(box->ButtonOk->targetSprite()).width, 0.0f);  // a question has no OK

    // On the picture: dark letters, a green YES and a red NO where the draw list put them.
    auto dark = [](Color c) { return c.r < 0.35f && c.g < 0.35f && c.b < 0.35f; };
    auto green = [](Color c) { return c.g > 0.6f && c.r < 0.5f; };
    auto red = [](Color c) { return c.r > 0.7f && c.g < 0.45f; };
    EXPECT_GT(CountPixels(shot, text, dark, kInsideBox), 150);
    EXPECT_GT(CountPixels(shot, yes, green, kInsideBox), 2000);
    EXPECT_GT(CountPixels(shot, no, red, kInsideBox), 2000);
    // The pause menu's title above the box is dimmed: no pixel of it as light as the box's own back.
    Rect title = list.BoundsOf(
        pause->mainPanel->transform()->Find("Title")->sceneObject()->GetComponent<engine::UILabel>());
    ASSERT_TRUE(OnScreen(title));
    auto light = [](Color c) { return c.r > 0.9f && c.g > 0.9f; };
    EXPECT_EQ(CountPixels(shot, title, light, kInsideBox), 0);
}

}  // namespace
