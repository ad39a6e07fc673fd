/*
 * Builds each rating prompt from a bare scene object with hand-made buttons, presses a button and
 * checks what follows: whether the prompt hides, which URL was opened and what is remembered. The
 * results are read from shared static state (the opened-URL list, the settings, the saved data and
 * the native plugin instance), so the expected settings are written before a press and the URL
 * list is compared with its length just before it. The buttons have to be assigned before the
 * first frame is stepped, and that frame has to pass before a press.
 */
#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "player/SaveData.h"
#include "services/NativeManager.h"
#include "services/RatePrompts.h"
#include "tests/support/TestSupport.h"

namespace {

// The sprite and collider go on before the button, so both are already on the object when the
// button component is added.
engine::UIButton* Button(engine::SceneObject* parent, const char* name) {
    auto* obj = engine::SceneObject::Create(name, parent->transform());
    obj->AddComponent<engine::UISprite>();
    obj->AddComponent<engine::UICollider>();
    return obj->AddComponent<engine::UIButton>();
}

// No frame passes between press and release, or before the checks that follow, so those checks see
// only what the handlers did at once.
void Click(engine::UIButton* b) {
    b->Press();
    b->Release(true);
}

Rate1* MakeRate1() {
    auto* obj = engine::SceneObject::Create("Rate1");
    auto* rate = obj->AddComponent<Rate1>();
    rate->Stars5Btn = Button(obj, "Stars5Btn");
    rate->Stars14Btn = Button(obj, "Stars14Btn");
    test::StepFrames(1);
    return rate;
}

TEST(RatePromptsTest, FiveStarsOpenTheStorePageAndAreRememberedAcrossARestart) {
    test::TempDir data;
    ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db")));
    engine::Settings::Set("app.identifier", "com.catrunner.game");
    Rate1* rate = MakeRate1();
    size_t opened = engine::Application::openedURLs().size();
    Click(rate->Stars5Btn);
    EXPECT_FALSE(rate->sceneObject()->activeSelf());
    ASSERT_EQ(engine::Application::openedURLs().size(), opened + 1);
    EXPECT_EQ(engine::Application::openedURLs().back(),
              "https://play.google.com/store/apps/details?id=com.catrunner.game");
    EXPECT_TRUE(PluginInterface::NativeInstance()->hasRated);

    // ResetAll drops what is held in memory, so the 1 read after reopening the same file can only
    // have come from disk.
    engine::Prefs::Close();
    test::ResetAll();
    ASSERT_TRUE(engine::Prefs::OpenFile(data.File("prefs.db")));
    EXPECT_EQ(SaveData::AskedToRate(), 1);
    EXPECT_FALSE(PluginInterface::NativeInstance()->hasRated) << "the flag lasts for one process only";
    engine::Prefs::Close();
}

TEST(RatePromptsTest, FewerStarsOnlyClose) {
    Rate1* rate = MakeRate1();
    size_t opened = engine::Application::openedURLs().size();
    Click(rate->Stars14Btn);
    EXPECT_FALSE(rate->sceneObject()->activeSelf());
    EXPECT_EQ(engine::Application::openedURLs().size(), opened);
    EXPECT_FALSE(PluginInterface::NativeInstance()->hasRated);
    EXPECT_EQ(SaveData::AskedToRate(), 0);
}

TEST(RatePromptsTest, TheSupportMailEscapesSpacesForTheMailApplication) {
    EXPECT_EQ(Rate2::MyEscapeURL("a b+c"), "a%20b%2Bc");
    engine::Settings::Set("app.product_name", "Cat Runner Deluxe");
    engine::Settings::Set("device.model", "Pixel Test");
    engine::Settings::Set("device.os", "Linux 6");
    engine::Settings::Set("app.version", "1.2.3");
    engine::Settings::Set(Rate2::SupportEmailSetting, "help@example.com");

    auto* obj = engine::SceneObject::Create("Rate2");
    auto* rate = obj->AddComponent<Rate2>();
    rate->EmailUsBtn = Button(obj, "EmailUsBtn");
    rate->NotNowBtn = Button(obj, "NotNowBtn");
    test::StepFrames(1);
    Click(rate->EmailUsBtn);
    EXPECT_FALSE(obj->activeSelf());
    const std::string url = engine::Application::openedURLs().back();
    // The body is seven escaped line breaks followed by the model, version and OS lines. Colons
    // inside it become %3A, while the ampersand and equals signs that separate the mailto fields
    // stay as they are.
    EXPECT_EQ(url,
              "mailto:help@example.com?subject=What%20I%20think%20of%20Cat%20Runner%20Deluxe"
              "&body=%0A%0A%0A%0A%0A%0A%0Amodel%3APixel%20Test%0Aversion%3A1.2.3%0AOS%3A%20Linux%206");
    EXPECT_EQ(url.find('+'), std::string::npos);

    // The first press hid the prompt, so it is shown again to press its other button.
    obj->SetActive(true);
    size_t opened = engine::Application::openedURLs().size();
    Click(rate->NotNowBtn);
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(engine::Application::openedURLs().size(), opened);
}

}  // namespace
