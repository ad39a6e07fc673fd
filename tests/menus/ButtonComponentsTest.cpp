// The menus' button components: the pressed sprite and click cue, the re-raised
// click, the click sound by button type and the close button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/ButtonComponents.h"
#include "menus/RunHooks.h"
#include "tests/support/TestSupport.h"

namespace {

// Records the name of every menu cue raised during a test. The hook's lambda captures the fixture,
// so SetUp points it at the new fixture's list before a test body runs.
class ButtonComponentsTest : public testing::Test {
protected:
    void SetUp() override {
        RunHooks::Cue = [this](MenuCue cue) { cues.push_back(MenuCueName(cue)); };
    }
    engine::UIButton* MakeButton(const std::string& name, const std::string& sprite = "normal") {
        auto* obj = engine::SceneObject::Create(name);
        obj->AddComponent<engine::UISprite>()->setSpriteName(sprite);
        obj->AddComponent<engine::UICollider>();
        return obj->AddComponent<engine::UIButton>();
    }
    // Press and release follow each other with no frame between, so whatever a test expects of a
    // tap must happen inside these two calls.
    static void Tap(engine::UIItem* item) {
        item->Press();
        item->Release(true);
    }
    std::vector<std::string> cues;
};

TEST_F(ButtonComponentsTest, PressedSpriteWhileHeldAndTheClickCueOnlyWithAPressedSpriteNamed) {
    struct Case {
        const char* pressName;
        bool disablePress;
        const char* whileHeld;
        int clickCues;
    };
    // The second row separates the two effects: with the press disabled the sprite stays "normal"
    // while held, yet the click still gives one cue, since the cue depends on pressName being set
    // and not on the sprite changing.
    const Case cases[] = {
        {"pressed", false, "pressed", 1},
        {"pressed", true, "normal", 1},  // the normal sprite kept, and set again on release
        {"", false, "normal", 0},        // nothing subscribed
    };
    for (const Case& c : cases) {
        cues.clear();
        auto* button = MakeButton("Buy");
        auto* qv = button->sceneObject()->AddComponent<QVtk2dButton>();
        qv->pressName = c.pressName;
        if (c.disablePress) qv->DisablePress();
        // The name and the disabled press are set before this frame, so the component's first step
        // already sees them.
        test::StepFrames(1);
        auto* sprite = button->GetComponent<engine::UISprite>();
        button->Press();
        EXPECT_EQ(sprite->spriteName(), c.whileHeld) << c.pressName;
        button->Release(true);
        EXPECT_EQ(sprite->spriteName(), "normal");
        EXPECT_EQ(static_cast<int>(cues.size()), c.clickCues) << c.pressName;
        // A case that expects no cue leaves the list empty, so there is no first element to read.
        if (c.clickCues) {
            EXPECT_EQ(cues[0], "StandardUIClick");
        }
        // Removed before the next case, which makes another button of the same name.
        engine::World::DestroyImmediate(button->sceneObject());
    }
}

TEST_F(ButtonComponentsTest, ExtraClickEventAndTheReRaisedClickNameTheirSender) {
    auto* button = MakeButton("Info");
    auto* qv = button->sceneObject()->AddComponent<QVtk2dButton>();
    auto* handler = button->sceneObject()->AddComponent<ButtonEventHandler>();
    test::StepFrames(1);
    std::vector<engine::Object*> senders;
    qv->OnClick.Add([&](engine::Object* sender, const ButtonEventArgs&) { senders.push_back(sender); });
    handler->onTouchUpInside.Add(
        [&](engine::Object* sender, const ButtonEventArgs&) { senders.push_back(sender); });
    // This comes before the tap so that the order of senders tells the two routes apart.
    handler->OnClick();  // nothing bound the item's click to the handler: only a direct call reaches it
    qv->AddExtraOnClickEvent();
    Tap(button);
    // The whole list is compared: handler from the direct call, then qv from the tap. A third
    // entry would mean the tap had also reached the handler.
    EXPECT_EQ(senders, (std::vector<engine::Object*>{handler, qv}));
}

TEST_F(ButtonComponentsTest, ClickSoundByTypeWithOneSubscriptionAcrossDisableAndEnable) {
    struct Case {
        ButtonSoundController::BUTTON_TYPE type;
        size_t subscribers;
        int cues;
    };
    using B = ButtonSoundController::BUTTON_TYPE;
    // Subscribers and cues are counted apart because they differ for BACK_BUTTON: it holds one
    // subscription to the click, yet a tap raises no cue through RunHooks. NONE does not subscribe
    // at all.
    for (const Case& c : {Case{B::STANDARD_BUTTON, 1, 1}, Case{B::BACK_BUTTON, 1, 0}, Case{B::NONE, 0, 0}}) {
        cues.clear();
        auto* button = MakeButton("Sound");
        auto* obj = engine::SceneObject::Create("Controller");
        // Kept inactive while the item and type are filled in, so that activation finds both
        // already set.
        obj->SetActive(false);
        auto* sound = obj->AddComponent<ButtonSoundController>();
        sound->uiItem = engine::Ref<engine::UIItem>(button);
        sound->ButtonType = c.type;
        obj->SetActive(true);
        sound->setEnabled(false);
        EXPECT_EQ(button->onClick.size(), 0u);
        sound->setEnabled(true);
        // Enabling twice must not subscribe twice. For STANDARD_BUTTON the count goes from 0 after
        // the disable to 1 and stays there; a duplicate would show as 2 here and as two cues on
        // the tap.
        sound->setEnabled(true);
        EXPECT_EQ(button->onClick.size(), c.subscribers);
        Tap(button);
        EXPECT_EQ(static_cast<int>(cues.size()), c.cues);
        engine::World::DestroyImmediate(obj);
        engine::World::DestroyImmediate(button->sceneObject());
    }
}

// The object hidden is the panel that carries CloseBtn, not the button that was tapped, which is
// merely its child and is linked through the close field.
TEST_F(ButtonComponentsTest, CloseButtonHidesItsOwnObject) {
    auto* panel = engine::SceneObject::Create("InfoPanel");
    auto* button = MakeButton("Close");
    button->transform()->SetParent(panel->transform());
    panel->AddComponent<CloseBtn>()->close = engine::Ref<engine::UIItem>(button);
    test::StepFrames(1);
    Tap(button);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
