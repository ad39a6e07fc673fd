// A new player with a mouse, in a real window (under Xvfb in the suite): every press, motion and
// release goes through SDL's event queue and the window's input bridge, as in the windowed game. The
// tutorial is played from the title, each prompt answered the moment it shows, to its end without a
// crash; the picture shows the cat sliding under the slide lesson's sign. A crash and the free revive
// by click: the picture shows the cat on its feet over its shadow at once. The pictures are kept as
// build/mouse-*.png.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "menus/MenuPlay.h"
#include "menus/NMenuManager.h"
#include "run/KDObstacle.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Where something is in a picture: the pixels that change when it is left out of the frame.
struct Blot {
    int pixels = 0;
    int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;  // rows counted from the bottom
    float centreX = 0.0f;
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

Blot Difference(const engine::Texture2D& with, const engine::Texture2D& without) {
    Blot b;
    double sumX = 0.0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const engine::Color a = with.GetPixel(x, y), c = without.GetPixel(x, y);
            if (std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b) < 0.06f) continue;
            ++b.pixels;
            sumX += x;
            b.left = std::min(b.left, x), b.right = std::max(b.right, x);
            b.bottom = std::min(b.bottom, y), b.top = std::max(b.top, y);
        }
    if (b.pixels) b.centreX = static_cast<float>(sumX / b.pixels);
    return b;
}

// The frame drawn again without the object: where the object shows in this picture.
Blot InPicture(engine::SceneObject* object, const engine::Texture2D& picture) {
    if (!object) return {};
    object->SetActive(false);
    engine::Renderer::RenderFrame();
    engine::Texture2D without;
    EXPECT_TRUE(engine::Renderer::ReadPixels(without));
    object->SetActive(true);
    engine::Renderer::RenderFrame();
    return Difference(picture, without);
}

GamePlayer* Runner() {
    return GamePlayer::m_GamePlayer.get();
}

// The cat's own body and legs, without the shield bubble and helmet it carries.
engine::SceneObject* CatBody() {
    engine::Transform* rig = Runner()->PlayerTransform->Find("Rig");
    return rig ? rig->sceneObject() : nullptr;
}

// The cat in the picture: on its feet (a cat seen from behind is taller than it is wide; on its side,
// wider) and over its shadow.
testing::AssertionResult StandsOverItsShadow(const engine::Texture2D& picture) {
    const Blot cat = InPicture(CatBody(), picture);
    const Blot shadow = InPicture(Runner()->m_PlayerShadow.get(), picture);
    if (cat.pixels < 2000 || shadow.pixels < 500)
        return testing::AssertionFailure()
               << "cat " << cat.pixels << " and shadow " << shadow.pixels << " pixels";
    const float off = std::abs(cat.centreX - shadow.centreX);
    if (cat.height() > cat.width() && off < 0.15f * static_cast<float>(cat.width()))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the cat is " << cat.width() << " x " << cat.height()
                                       << " pixels, its middle " << off << " pixels beside its shadow's";
}

std::string TileName() {
    const auto& cell = TempData::PlayerCurrentCell;
    return cell && cell->TileDefinition ? cell->TileDefinition->Name : "";
}

class MouseScreenshot : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(false);
        SaveData::SetCompletedResTutorial(false);
    }
    void SetUp() override {
        GameScreenshot::SetUp();
        pumpWindowEvents = true;
    }
    // The gesture a prompt asks for, made with the mouse from the middle of the screen.
    void Answer(const std::string& prompt) {
        const Vector2 middle(320.0f, 400.0f);
        if (prompt.rfind("Swipe Left", 0) == 0) MouseDrag(middle, middle + Vector2(-160.0f, 0.0f), 0);
        if (prompt.rfind("Swipe Right", 0) == 0) MouseDrag(middle, middle + Vector2(160.0f, 0.0f), 0);
        if (prompt.rfind("Swipe Up", 0) == 0) MouseDrag(middle, middle + Vector2(0.0f, 160.0f), 0);
        if (prompt.rfind("Swipe Down", 0) == 0) MouseDrag(middle, middle + Vector2(0.0f, -160.0f), 0);
        if (prompt.rfind("Double Tap", 0) == 0) {
            MouseClick(middle, 1);
            MouseClick(middle, 0);
        }
    }
};

TEST_F(MouseScreenshot, TheTutorialPlayedByMouseFromTheTitleToItsEnd) {
    MouseClickItem("TapToPlay", 0);
    ASSERT_TRUE(StepUntil([] { return TempData::GameState == GameState::Playing; }, 120)) << "the run starts";
    MenuPlay* hud = NMenuManager::Manager->GetPlayMenu();
    const stCell* answered = nullptr;
    bool slidUnder = false;
    std::vector<std::string> lessons;
    for (int f = 0; f < 90 * 60 && !SaveData::CompletedTutorial() && GamePlayer::CrashesThisProcess == 0;
         ++f) {
        Step(1);
        const stCell* cell = TempData::PlayerCurrentCell.get();
        const std::string tile = TileName();
        if (cell && cell != answered && tile.rfind("Tutorial", 0) == 0 &&
            hud->tutorial->activeInHierarchy()) {
            answered = cell;
            lessons.push_back(tile);
            // The shield lesson shows its tap hint and no arrow left over from the slide lesson.
            if (tile == "Tutorial Invincibility") {
                Shot("mouse-shield-lesson");
                EXPECT_TRUE(hud->tapClip->activeInHierarchy());
                EXPECT_FALSE(hud->tutArrow->sceneObject()->activeInHierarchy());
                EXPECT_EQ(Bounds(hud->tutArrow).width, 0.0f) << "no arrow drawn";
            }
            Answer(hud->tutorialText->text());
        }
        // Under the slide lesson's sign: in the picture the whole cat is below the sign's board (a
        // cat on its feet reaches into it).
        if (!slidUnder && tile == "Tutorial Slow Sliding" && !cell->m_ObstacleList.empty()) {
            engine::SceneObject* sign = cell->m_ObstacleList[0]->ObjectMesh->gameObject();
            if (std::abs(TempData::PlayerPosition.z - sign->transform()->position().z) < 0.3f) {
                const engine::Texture2D picture = Shot("mouse-slide");
                engine::Transform* board = sign->transform()->Find("Sign");
                ASSERT_TRUE(board);
                const Blot catBlot = InPicture(CatBody(), picture);
                const Blot boardBlot = InPicture(board->sceneObject(), picture);
                ASSERT_GT(catBlot.pixels, 1000);
                ASSERT_GT(boardBlot.pixels, 1000);
                EXPECT_LT(catBlot.top, boardBlot.bottom) << "the cat slides under the sign";
                slidUnder = true;
            }
        }
    }
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 0);
    EXPECT_TRUE(SaveData::CompletedTutorial()) << "passed";
    EXPECT_TRUE(slidUnder);
    EXPECT_EQ(lessons.size(), 9u) << "every lesson prompted and answered";
    // Past the slide lesson the cat runs on its feet.
    const engine::Texture2D after = Shot("mouse-tutorial-passed");
    EXPECT_TRUE(StandsOverItsShadow(after));
}

class MouseScreenshotPastTheTutorial : public MouseScreenshot {
protected:
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCompletedResTutorial(false);  // the first revive ever is free
    }
};

TEST_F(MouseScreenshotPastTheTutorial, TheCatAfterTheFreeReviveStandsOverItsShadow) {
    MouseClickItem("TapToPlay", 0);
    ASSERT_TRUE(
        StepUntil([] { return Runner() && Runner()->PlayerTransform && !TempData::InCutscene; }, 300));
    // A wall in the cat's lane, run into head-on: the crash clip lays the cat on its side.
    const Vector3 cat = Runner()->PlayerTransform->position();
    auto* wall = engine::SceneObject::Create("Wall");
    wall->transform()->setPosition(cat + Vector3(0.0f, 0.75f, 4.0f));
    wall->AddComponent<engine::BoxCollider>()->setSize(Vector3(1.0f, 1.5f, 0.3f));
    ASSERT_TRUE(StepUntil([] { return Runner()->m_IsInResurrectionMenu; }, 600));
    engine::World::Destroy(wall);
    MouseClickItem("ButtonSaveMeBig", 0);
    ASSERT_TRUE(StepUntil(
        [] {
            return !Runner()->m_IsInResurrectionMenu && Runner()->currentPlayerState == PlayerState::Running;
        },
        300));
    Step(1);
    EXPECT_TRUE(StandsOverItsShadow(Shot("mouse-revived"))) << "at once";
    Step(30);
    EXPECT_TRUE(StandsOverItsShadow(Shot("mouse-revived-later"))) << "half a second on";
}

}  // namespace
