/*
 * Runs two loading screens, each with routines that animate while a wait passes and then start an
 * asynchronous scene load. The first starts the services at once and loads after a delay; the load
 * handle it stores is what its spinning routine reads to fill the progress image. The second plays
 * a fixed sequence of growing, filling and revealing, so its bar follows elapsed time and not the
 * load.
 */
#include "services/LoadGame.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/DrawingSettings.h"
#include "foundation/utility/QVUtility.h"
#include "services/AdmoraAds.h"
#include "services/QVHouseAdManager.h"
#include "services/VendraAdsManager.h"

namespace {
// Pixels per UI unit: the UI is laid out in units of 100 logical pixels.
constexpr float kPixelsPerUnit = 100.0f;
}  // namespace

void LoadGame::Start() {
    StartRoutine(SpinLoader());
    // The image turns by a fixed step per frame, so this rate also sets its speed: the default 10
    // degrees at 60 frames gives 600 degrees a second.
    engine::Time::setTargetFrameRate(60);
    StartRoutine(Load());
    engine::Analytics::Get().LogLogin();
    // The list is fetched at every launch.
    PluginInterface::HouseAdInstance()->GetXMLFromServer(true);
    PluginInterface::AdmoraAdsInstance()->Create();
    PluginInterface::VendraAdsInstance()->Create();
    if (PluginInterface::AdmoraAds::AdsCreated) PluginInterface::AdmoraAdsInstance()->HideBanner();
}

engine::Routine LoadGame::SpinLoader() {
    for (;;) {
        // A fixed angle per frame: a slower device spins it more slowly.
        if (loadingBar) loadingBar->Rotate({0.0f, 0.0f, -rotationSpeed});
        // op stays null until Load() has passed its delay, and the fill is left alone until then.
        if (progressFill && op) progressFill->setFillAmount(op->progress());
        co_await engine::NextFrame();
    }
}

engine::Routine LoadGame::Load() {
    co_await engine::Seconds(LoadDelaySeconds);
    // Started at low priority; the engine switches to "main" once it has loaded.
    op = engine::World::LoadSceneAsync(NextScene);
    if (progressFill) {
        progressFill->sceneObject()->SetActive(true);
        progressFill->setFillAmount(op->progress());
    }
}

// Scales a 650 by 570 picture evenly by the width factor, then switches to the height factor if
// the result is lower than the screen. With a width factor of 1 and a screen 800 high, 570 falls
// short; a height factor of 1.5 then gives 975 by 855.
engine::Vector3 LoadWebGame::BackgroundScale() {
    DrawingSettings::DetectDimensions();
    float w = DrawingSettings::WidthMultiplier();
    engine::Vector3 scale(650.0f * w, 570.0f * w, 1.0f);
    if (scale.y < static_cast<float>(engine::Screen::height())) {
        float h = DrawingSettings::HeightMultiplier();
        scale = engine::Vector3(650.0f * h, 570.0f * h, 1.0f);
    }
    return scale;
}

void LoadWebGame::Start() {
    if (loadingLabel) loadingLabel->sceneObject()->SetActive(false);
    if (loadingRotationSpriteOne) loadingRotationSpriteOne->sceneObject()->SetActive(false);
    if (loadingRotationSpriteTwo) loadingRotationSpriteTwo->sceneObject()->SetActive(false);
    if (Box10Button) Box10Button->onRelease.Add([this] { OnBox10Click(); }, this);
    if (loadingBar) loadingBar->setFillAmount(0.0f);
    if (backgroundTexture) {
        engine::Vector3 px = BackgroundScale();
        backgroundTexture->transform()->setLocalScale({px.x / kPixelsPerUnit, px.y / kPixelsPerUnit, 1.0f});
    }
    engine::Time::setTargetFrameRate(60);
    // Starts close to nothing so that the tween in Load() can grow it to full size.
    if (LoaderParent) LoaderParent->transform()->setLocalScale(engine::Vector3(0.0001f));
    StartRoutine(Load());
}

void LoadWebGame::Update() {
    // The turn is 6 degrees a second whatever the frame rate, so a full circle takes 60 seconds.
    float turn = 6.0f * engine::Time::deltaTime();
    if (loadingRotationSpriteOne) loadingRotationSpriteOne->transform()->Rotate({0.0f, 0.0f, turn});
    if (loadingRotationSpriteTwo) loadingRotationSpriteTwo->transform()->Rotate({0.0f, 0.0f, -turn});
}

engine::Routine LoadWebGame::FillLoadingBar(float barLoadingTime) {
    float elapsed = 0.0f;
    for (;;) {
        co_await engine::EndOfFrame();
        // Testing before the division lets a time of zero leave without dividing. The last step
        // can overshoot, as 5.99 s plus 0.02 s gives 6.01 / 6, and the set to 1 after the loop
        // corrects it.
        if (elapsed >= barLoadingTime) break;
        elapsed += engine::Time::deltaTime();
        if (loadingBar) loadingBar->setFillAmount(elapsed / barLoadingTime);
    }
    if (loadingBar) loadingBar->setFillAmount(1.0f);
}

engine::Routine LoadWebGame::Load() {
    co_await engine::Seconds(0.25f);
    QVUtility::TweenScaleEaseInOut(LoaderParent, 0.75f, engine::Vector3(1.0f));
    // Waits as long as the tween lasts, so the bar starts filling at full size. With the 0.25 s
    // before and the 6 s bar, the scene load begins after about 7 s.
    co_await engine::Seconds(0.75f);
    co_await FillLoadingBar(BarSeconds);
    if (loadingLabel) loadingLabel->sceneObject()->SetActive(true);
    if (loadingRotationSpriteOne) loadingRotationSpriteOne->sceneObject()->SetActive(true);
    if (loadingRotationSpriteTwo) loadingRotationSpriteTwo->sceneObject()->SetActive(true);
    op_ = engine::World::LoadSceneAsync(NextScene);
    if (!op_) co_return;
    while (op_->progress() < 1.0f) co_await engine::EndOfFrame();
}
