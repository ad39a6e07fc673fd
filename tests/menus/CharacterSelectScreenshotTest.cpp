// The cat selection screen in a real window (under Xvfb in the suite): the previewed cat's
// model is drawn into its panel through the preview camera's picture, and the info panel,
// the cat buttons and play are on screen in the draw list and on the picture. Skipped without
// a display unless GAME_REQUIRE_GL asks for a failure instead. The picture is kept beside the
// build (character-select-screenshot.png) for a look.
#include <cmath>

#include "menus/MenuCharacterSelect.h"
#include "menus/NMenuManager.h"
#include "tests/support/GameScreenshot.h"

namespace {

using engine::Color;
using engine::Rect;
using test::CountPixels;
using test::OnScreen;

class CharacterSelectScreenshot : public test::GameScreenshot {
protected:
    void BeforeScene() override {
        SaveData::SetCompletedTutorial(true);
        SaveData::SetCharacterThreeUnlocked(true);
        SaveData::SetCurrentCharacter(2);
    }
};

TEST_F(CharacterSelectScreenshot, ThePreviewedCatStandsInItsPanelOverTheInfoPanelAndTheCatButtons) {
    NMenuManager::Manager->DisplayCharacterSelect();
    MenuCharacterSelect* menu = NMenuManager::Manager->m_MenuCharacterSelect;
    ASSERT_EQ(NMenuManager::Manager->Top(), menu);
    Step(55);
    engine::Texture2D shot = Shot("character-select-screenshot");

    ASSERT_NE(menu->previewModel(), nullptr);
    const engine::UIDrawList& list = engine::UISystem::FrameDrawList();
    Rect picture = list.BoundsOf(menu->previewImage);
    ASSERT_TRUE(OnScreen(picture)) << picture.x << ", " << picture.y;
    auto quads = list.QuadsOf(menu->previewImage);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads.front()->texture, menu->previewImage->drawnTexture()) << "the preview camera's picture";
    EXPECT_EQ(menu->nameTxt->text(), "Oscar");
    Rect name = list.BoundsOf(menu->nameTxt);
    Rect play = list.BoundsOf(menu->EquipButton->targetSprite());
    Rect firstCat = list.BoundsOf(menu->Characters[0]->targetSprite());
    Rect lastCat = list.BoundsOf(menu->Characters[11]->targetSprite());
    for (const Rect& r : {name, play, firstCat, lastCat}) EXPECT_TRUE(OnScreen(r)) << r.x << ", " << r.y;
    // The info panel and the buttons sit below the picture.
    EXPECT_LT(name.yMax(), picture.y);
    EXPECT_LT(firstCat.yMax(), name.y);

    // On the picture: the cat over a good part of the panel, whose pale blue stage shows around
    // it through the camera's transparent clear.
    auto stage = [](Color c) {
        return std::abs(c.r - 0.8f) < 0.05f && std::abs(c.g - 0.89f) < 0.05f && std::abs(c.b - 0.97f) < 0.05f;
    };
    int area = static_cast<int>(picture.width * picture.height);
    int stagePixels = CountPixels(shot, picture, stage);
    EXPECT_GT(stagePixels, area / 3) << "the stage shows around the cat";
    EXPECT_GT(area - stagePixels, area / 8) << "the cat is drawn in its panel";
    // The cat's dark eyes and legs.
    EXPECT_GT(CountPixels(shot, picture, [](Color c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; }),
              300);
    // The name's dark letters on the info panel.
    EXPECT_GT(CountPixels(shot, name, [](Color c) { return c.r < 0.35f && c.g < 0.35f && c.b < 0.35f; }), 50);
}

}  // namespace
