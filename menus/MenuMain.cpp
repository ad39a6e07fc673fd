/*
 * Shows the title screen where the player picks the first of two cats, then starts the run. Show
 * builds both models and slides the title, settings and tap-to-play objects in; this happens once,
 * and later shows hand over to the regular title menu. A tap records the choice and plays a clip
 * on each cat, and TapRoutine waits for the picked one to finish before it removes the models and
 * calls PlayGame. Settings and quitting share the same slide out, each acting in a callback when
 * it ends.
 */
#include "menus/MenuMain.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/utility/QVUtility.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"
#include "run/CutsceneCameraTransform.h"
#include "run/GameAudioController.h"
#include "run/TempData.h"
#include "run/ZibCharaceBikeManager.h"
#include "run/csPellow.h"

using engine::Vector3;

const Vector3 MenuMain::ModelPosition{-0.177f, 0.018f, -5.758f};
// Reset is where a slide in starts, Shown where it rests, Out where it leaves to. Out has the x
// and y of Reset but the z of Shown, so the title slides out at constant depth; the settings
// positions follow the same pattern.
const Vector3 MenuMain::TitleReset{0.0f, 1.0f, 0.0f};
const Vector3 MenuMain::TitleShown{0.0f, -0.5f, 0.2f};
const Vector3 MenuMain::TitleOut{0.0f, 1.0f, 0.2f};
const Vector3 MenuMain::SettingsReset{3.0f, -0.15f, 0.0f};
const Vector3 MenuMain::SettingsShown{-0.12f, -0.12f, 0.2f};
const Vector3 MenuMain::SettingsOut{3.0f, -0.15f, 0.2f};
// There is no Out position for this one: SlideOutRoutine sends it back here while fading it.
const Vector3 MenuMain::TapToPlayReset{0.0f, -1.0f, 0.6912702f};
const Vector3 MenuMain::TapToPlayShown{0.0f, 0.5f, 0.6912702f};

namespace {
// Accepts null and returns null, so a model that could not be made is skipped by its callers.
engine::Animation* AnimationOf(engine::SceneObject* obj) {
    return obj ? obj->GetComponentInChildren<engine::Animation>() : nullptr;
}
void Play(engine::SceneObject* obj, const char* clip) {
    if (engine::Animation* a = AnimationOf(obj)) a->Play(clip);
}
}  // namespace

MenuMain::MenuMain() {
    showPlusButtons = true;
    ShouldPlayMusic = true;
}

void MenuMain::Start() {
    PlaceAtReset();
    if (TapToPlayRight) TapToPlayRight->onClick.Add([this] { TapToPlayRightOnClick(); }, this);
    if (TapToPlayLeft) TapToPlayLeft->onClick.Add([this] { TapToPlayLeftOnClick(); }, this);
    if (Title) Title->onClick.Add([this] { OnLogoClick(); }, this);
    if (Settings) Settings->onClick.Add([this] { SettingsButtonOnClick(); }, this);
}

void MenuMain::PlaceAtReset() {
    if (TitleObject) TitleObject->transform()->setLocalPosition(TitleReset);
    if (SettingsObject) SettingsObject->transform()->setLocalPosition(SettingsReset);
    if (TapToPlayObject) TapToPlayObject->transform()->setLocalPosition(TapToPlayReset);
}

void MenuMain::Show() {
    auto* manager = NMenuManager::Manager;
    if (shown) {
        // Once only: any later show hands over to the regular title menu.
        if (manager) {
            // Popped first, so that this spent menu is not left on the stack beneath the regular
            // one.
            manager->PopMenu(false);
            manager->DisplayMainMenu();
        }
        return;
    }
    if (!createdCharacter) CreateCharacterModels();
    createdCharacter = true;
    StartCameraTransition();
    IMenu::Show();
    SlideIn();
    shown = true;
}

void MenuMain::Hide() {
    createdCharacter = false;
    IMenu::Hide();
}

void MenuMain::StartCameraTransition() {
    if (csPellow* p = csPellow::Instance.get())
        p->ApplyInstantCameraTransform(CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY, true);
}

// Also run before new models are built, so building twice cannot leave a second pair in the scene.
void MenuMain::DestroyModels() {
    for (engine::Ref<engine::SceneObject>* model : {&m_GirlObject, &m_BoyObject}) {
        if (engine::SceneObject* m = model->get()) engine::Destroy(m);
        model->reset();
    }
}

// Yields an empty Ref if the manager, the record or its object is missing; the menu then works
// without that cat.
engine::Ref<engine::SceneObject> MenuMain::MakeModel(int pos) {
    if (!CharacterBikeManager) return {};
    ZibCharacterAssetData* record = CharacterBikeManager->GetCharacter(pos, 0);
    if (!record) return {};
    if (!record->IsLoaded()) {
        // Clearing comes before the load, or it could drop the record just loaded. If neither cat
        // is loaded, the girl is loaded and instantiated before the boy's call clears again, so
        // each model is made while its own record is loaded.
        CharacterBikeManager->ClearCharacters();
        record->Load();
    }
    engine::SceneObject* model = record->ObjectData();
    if (!model) return {};
    return engine::Instantiate(model, ModelPosition, engine::math::Identity());
}

void MenuMain::CreateCharacterModels() {
    DestroyModels();
    m_GirlObject = MakeModel(GirlCharacter);
    m_BoyObject = MakeModel(BoyCharacter);
    Play(m_GirlObject.get(), "idle_anim");
    Play(m_BoyObject.get(), "idle_anim");
}

void MenuMain::TapToPlayOnClick(bool isGirl) {
    // One pick starts one run: a second tap while the first plays out changes nothing.
    if (picking_) return;
    picking_ = true;
    Play(m_GirlObject.get(), isGirl ? "SelectYes" : "SelectNo");
    Play(m_BoyObject.get(), isGirl ? "SelectNo" : "SelectYes");
    // The picked cat is the player's from now on, so the character select shows it as owned.
    if (isGirl)
        SaveData::SetCharacterFiveUnlocked(true);
    else
        SaveData::SetCharacterOneUnlocked(true);
    SaveData::SetCurrentCharacter(isGirl ? GirlCharacter : BoyCharacter);
    // Set back to 0 so that a costume index chosen for another character is not carried over to
    // this one.
    TempData::CurrentCharacterCostume = 0;
    StartRoutine(TapRoutine("SelectYes", isGirl ? m_GirlObject : m_BoyObject));
}

// The clip name and the Ref are taken by value because the routine outlives the tap that started
// it; references to the caller's values could dangle after the first wait.
engine::Routine MenuMain::TapRoutine(std::string clip, engine::Ref<engine::SceneObject> picked) {
    // Three things end the wait: the clip finishes, the model or its animation is gone, or the
    // game is already playing. A missing model therefore starts the run at once and cannot hang
    // the menu.
    while (TempData::GameState != GameState::Playing) {
        engine::Animation* a = AnimationOf(picked.get());
        if (!a || !a->IsPlaying(clip)) break;
        co_await engine::EndOfFrame();
    }
    DestroyModels();
    if (NMenuManager::Manager) NMenuManager::Manager->PlayGame();
    // Released only after PlayGame has been called, so taps during the whole clip are ignored.
    picking_ = false;
    // If a slide out is already under way, for instance from the settings button, a second one
    // would start the same tweens over it.
    if (!m_Animating) {
        SlideOut(nullptr);
        if (AudioManager* audio = AudioManager::Manager.get())
            if (GameAudioController* cues = GameAudioController::Instance.get())
                audio->PlaySound(cues->MenuBongoTry);
    }
}

void MenuMain::OnLogoClick() {
    if (!wobbleTween) return;
    wobbleTween->setEnabled(true);
    // Rewound on each tap, so tapping again in mid-wobble starts it from the beginning.
    wobbleTween->ResetToBeginning();
    wobbleTween->PlayForward();
}

void MenuMain::SettingsButtonOnClick() {
    if (m_Animating) return;
    SlideOut([] {
        if (auto* m = NMenuManager::Manager) m->DisplaySettingsMenu();
    });
}

// A request made during a move is dropped, not queued: the settings object ends at the first
// position asked for.
void MenuMain::MoveBottomButtons(const Vector3& position) {
    if (movingButtons) return;
    StartRoutine(MoveBottomButtonsRoutine(position));
}

engine::Routine MenuMain::MoveBottomButtonsRoutine(Vector3 position) {
    movingButtons = true;
    if (SettingsObject) QVUtility::TweenPositionEaseInOut(SettingsObject, TWEEN_POSITION_TIME, position);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    movingButtons = false;
}

void MenuMain::SlideIn() {
    // Resets the positions first, so the slide starts from the same places wherever the objects
    // were left.
    PlaceAtReset();
    if (TitleObject) QVUtility::TweenPositionEaseInOut(TitleObject, TWEEN_POSITION_TIME, TitleShown);
    if (SettingsObject) QVUtility::TweenPositionEaseInOut(SettingsObject, TWEEN_POSITION_TIME, SettingsShown);
    if (TapToPlayObject)
        QVUtility::TweenPositionEaseInOut(TapToPlayObject, TWEEN_POSITION_TIME, TapToPlayShown);
}

void MenuMain::SlideOut(std::function<void()> finished) {
    StartRoutine(SlideOutRoutine(std::move(finished)));
}

engine::Routine MenuMain::SlideOutRoutine(std::function<void()> finished) {
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    if (TapToPlayObject) engine::TweenAlpha::Begin(TapToPlayObject, TWEEN_POSITION_TIME, 0.0f)->PlayForward();
    if (TitleObject) QVUtility::TweenPositionEaseInOut(TitleObject, TWEEN_POSITION_TIME, TitleOut);
    if (SettingsObject) QVUtility::TweenPositionEaseInOut(SettingsObject, TWEEN_POSITION_TIME, SettingsOut);
    if (TapToPlayObject)
        QVUtility::TweenPositionEaseInOut(TapToPlayObject, TWEEN_POSITION_TIME, TapToPlayReset);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared before the callback, so whatever it opens or starts finds the menu no longer
    // animating.
    m_Animating = false;
    if (finished) finished();
}

void MenuMain::OnBackButtonPressed() {
    // With the dialog already up, another back press is ignored and cannot stack a second question
    // on the first.
    if (ConsentFormShowing() || QVMsgBox::IsShowingDialog()) return;
    if (exitHouseAdTop) exitHouseAdTop->SetActive(true);
    if (exitHouseAdBottom) exitHouseAdBottom->SetActive(true);
    // A coin rise still held in memory is written first: the flush alone would leave it out.
    SaveData::SaveCoins();
    SaveData::SaveAll();
    // The answer comes well after this call returns, so the lambda keeps a Ref and checks it; a
    // captured this could point to a destroyed menu.
    engine::Ref<MenuMain> self(this);
    QVMsgBox::Show("Are You Sure?", "Brimsy still needs you to help her!\nAre you sure you want to quit?",
                   QVMsgBoxType::YES_NO, [self](QVMsgBoxResponse answer) {
                       MenuMain* menu = self.get();
                       if (!menu) return;
                       if (answer == QVMsgBoxResponse::NO) {
                           if (menu->exitHouseAdTop) menu->exitHouseAdTop->SetActive(false);
                           if (menu->exitHouseAdBottom) menu->exitHouseAdBottom->SetActive(false);
                       } else if (answer == QVMsgBoxResponse::YES && !menu->animating()) {
                           menu->QuitAfterSlide();
                       }
                   });
}

// The pop waits in the callback until the slide has played out; popping first would take the menu
// away in mid-motion.
void MenuMain::QuitAfterSlide() {
    SlideOut([] {
        if (auto* m = NMenuManager::Manager) m->PopMenu();
    });
}
