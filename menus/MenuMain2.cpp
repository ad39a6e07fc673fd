/*
 * Runs the title screen: it draws the selected cat through a second camera into a picture on the
 * panel, and turns button presses into calls on the menu manager. Start records the bottom panel's
 * rest position, and the slides in Show and SlideAwayRoutine are measured from it. The navigation
 * buttons share one path: SlideAway fades the label and lowers the panel, waits, then runs a
 * completion that asks the manager for the next screen. Starting a run, the shield window and the
 * more-games page skip that slide. Hide destroys the model and clears its flag, so the next Show
 * builds the cat selected by then.
 */
#include "menus/MenuMain2.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/Culture.h"
#include "foundation/utility/QVUtility.h"
#include "menus/FennicTitleCharacterManager.h"
#include "menus/NMenuManager.h"
#include "menus/QVMsgBox.h"
#include "player/SaveData.h"
#include "run/CutsceneCameraTransform.h"
#include "run/csPellow.h"
#include "services/OstrelMoreGamesManager.h"
#include "services/QVAdRenderer.h"
#include "services/QVConsentForm.h"

const engine::Vector3 MenuMain2::TitleModelPosition{-0.177f, 0.018f, -5.758f};
const engine::Vector3 MenuMain2::TitleModelRotation{0.0f, 70.0f, 0.0f};
const engine::Vector3 MenuMain2::TitleModelScale{3.0f, 3.0f, 3.0f};

namespace {
// Walks the whole subtree, because the model camera draws by layer: a part left on another layer
// would be missing from the title picture.
void MoveToLayer(engine::Transform* t, int layer) {
    t->sceneObject()->setLayer(layer);
    for (engine::Transform* c : t->children()) MoveToLayer(c, layer);
}

// A button the scene did not supply is skipped. The lambda holds a bare pointer to the menu, so
// the subscription must not outlive it.
void Wire(engine::UIButton* button, MenuMain2* menu, void (MenuMain2::*handler)()) {
    if (button) button->onClick.Add([menu, handler] { (menu->*handler)(); }, menu);
}
}  // namespace

MenuMain2::MenuMain2() {
    showPlusButtons = true;
    ShouldPlayMusic = true;
}

void MenuMain2::Start() {
    Wire(TapToPlay, this, &MenuMain2::TapToPlayOnClick);
    Wire(Settings, this, &MenuMain2::SettingsButtonOnClick);
    Wire(Daily, this, &MenuMain2::DailyButtonOnClick);
    Wire(Characters, this, &MenuMain2::CharactersButtonOnClick);
    Wire(Shop, this, &MenuMain2::ShopButtonOnClick);
    Wire(shieldBtn, this, &MenuMain2::ShieldClick);
    Wire(closeShieldBtn, this, &MenuMain2::CloseShieldClick);
    Wire(buyShieldBtn, this, &MenuMain2::BuyShieldClick);
    Wire(eventBtn, this, &MenuMain2::EventClick);
    Wire(moreGamesButton, this, &MenuMain2::MoreGamesOnClick);
    // Taken once, before any slide has moved the panel. Later slides start from this value and not
    // from the current position, so an interrupted tween cannot make the panel drift.
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();
    moreGames_ = engine::Ref<OstrelMoreGamesManager>(engine::FindObjectOfType<OstrelMoreGamesManager>());

    // The title model's camera looks through the main camera, so the model stands in the
    // world the main camera shows, drawn at the title panel's depth.
    if (titleModelCamera) {
        if (engine::Camera* main = engine::Camera::main()) {
            titleModelCamera->transform()->SetParent(main->transform(), false);
            // Zero offset and no rotation under the main camera give both cameras one viewpoint.
            // With the same field of view copied below, the model lines up with the scene behind
            // it.
            titleModelCamera->transform()->setLocalPosition(engine::Vector3(0.0f));
            titleModelCamera->transform()->setLocalRotation(engine::math::Identity());
            titleModelCamera->fieldOfView = main->fieldOfView;
            // Clears bit 9 and keeps the other layers. Without this the main camera would draw the
            // cat into the scene as well as the picture showing it.
            main->cullingMask &= ~(1u << MenuModelLayer);
        }
        // A mask with just bit 9 set (512) keeps the rest of the scene out of the texture.
        titleModelCamera->cullingMask = 1u << MenuModelLayer;
        // Sized from the screen at the moment Start runs. The member shares ownership of the
        // texture with whatever else holds it.
        titleModelTarget_ =
            std::make_shared<engine::RenderTexture>(engine::Screen::width(), engine::Screen::height());
        titleModelCamera->targetTexture = titleModelTarget_;
        if (titleModelImage) titleModelImage->setRenderTexture(titleModelTarget_);
    }
}

void MenuMain2::Update() {
    // Read again on every update, so a bought shield shows up without the purchase having to touch
    // the label.
    if (shieldTxt) shieldTxt->setText(std::to_string(SaveData::Helmet()));
}

std::string MenuMain2::EventDayKey() {
    return QVUtils::Culture::LongDateToday() + EventName;
}

void MenuMain2::Show() {
    std::string key = EventDayKey();
    std::string prev = SaveData::PrevEventDate();
    engine::Log::Info("current = " + key);
    engine::Log::Info("PrevEventDate = " + prev);
    // The particles run while the stored key differs from today's. The key holds both date and
    // event name, so a new day or a new event brings them back; this method reads the stored key
    // and does not write it.
    if (eventParticles) eventParticles->SetActive(key != prev);
    engine::Analytics::Get().LogEvent("PageView", "Main Menu", 0LL);
    // Guards against building a second model when Show runs again without a Hide between. The flag
    // is set even if no model could be made, so the next attempt comes after a Hide.
    if (!createdCharacter) CreateCharacterModels();
    createdCharacter = true;
    StartCameraTransition();
    IMenu::Show();
    // Faded out when the title last slid away: the label is back with the title.
    if (TapToPlayObject) {
        // The fade is stopped before the alpha is set; one still running would overwrite the 1.0
        // on its next step.
        if (auto* fade = TapToPlayObject->GetComponent<engine::TweenAlpha>()) fade->setEnabled(false);
        if (auto* group = TapToPlayObject->GetComponent<engine::UIPanel>()) group->setAlpha(1.0f);
    }
    if (bottomPanel) {
        // Jumps below the rest position first, so the panel always rises the full distance
        // whatever position the last slide left it in.
        bottomPanel->transform()->setLocalPosition(origBottomPanelPos + DownOffset);
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos);
    }
    // Until the tutorial is done these four buttons stay hidden. Setting the state on each show
    // makes them appear on the first show after it is completed.
    bool tutorialDone = SaveData::CompletedTutorial();
    for (engine::UIButton* b : {Daily, Characters, Shop, shieldBtn})
        if (b) b->sceneObject()->SetActive(tutorialDone);
}

void MenuMain2::Hide() {
    createdCharacter = false;
    DestroyTitleModel();
    IMenu::Hide();
}

void MenuMain2::StartCameraTransition() {
    if (csPellow* p = csPellow::Instance.get())
        p->ApplyInstantCameraTransform(CutsceneCameraTransform::KDQ2_MAINMENU, true);
}

int MenuMain2::SelectedCharacter() {
    int cat = SaveData::CurrentCharacter();
    // Valid indices run from 0 to NumberOfCharacters - 1, so a saved -1 or a value equal to the
    // count gives 0. The saved value itself is left as it is.
    if (cat < 0 || cat >= FennicTitleCharacterManager::NumberOfCharacters) {
        engine::Log::Warning("MenuMain2: saved cat " + std::to_string(cat) +
                             " is not a cat; showing the first");
        return 0;
    }
    return cat;
}

// May be called with no model standing, as when Hide follows a tap that already removed it: the
// destroy is then skipped and the camera is simply switched off again.
void MenuMain2::DestroyTitleModel() {
    if (engine::SceneObject* model = titleModel_.get()) engine::Destroy(model);
    titleModel_.reset();
    // Nothing to draw: the model's camera rests until the next model.
    if (titleModelCamera) titleModelCamera->setEnabled(false);
}

void MenuMain2::CreateCharacterModels() {
    // The old model goes first, so each early return below leaves an empty picture with its camera
    // off and not a cat that is no longer selected.
    DestroyTitleModel();
    if (!CharacterBikeManager) return;
    ZibCharacterAssetData* record = CharacterBikeManager->GetCharacter(SelectedCharacter(), 0);
    if (!record) return;
    // A record already loaded skips both steps. Otherwise the clear runs ahead of the load, so it
    // cannot touch what the load brings in.
    if (!record->IsLoaded()) {
        CharacterBikeManager->ClearCharacters();
        record->Load();
    }
    engine::SceneObject* model = record->ObjectData();
    if (!model) return;  // logged by the record; the title shows without its cat
    // Scale and layer are set on this instance, which leaves the loaded object unchanged for the
    // next use.
    titleModel_ = engine::Instantiate(model, TitleModelPosition, engine::math::Euler(TitleModelRotation));
    if (engine::SceneObject* m = titleModel_.get()) {
        m->transform()->setLocalScale(TitleModelScale);
        MoveToLayer(m->transform(), MenuModelLayer);
        if (titleModelCamera) titleModelCamera->setEnabled(true);
    }
}

void MenuMain2::TapToPlayOnClick() {
    // A tap during a slide is dropped; otherwise a run would start while the slide's completion
    // was still waiting to open another screen.
    if (m_Animating) return;
    DestroyTitleModel();
    if (NMenuManager::Manager) NMenuManager::Manager->PlayGame();
}

void MenuMain2::OnLogoClick() {
    if (!wobbleTween) return;
    // Enabled, rewound, then played: a click in the middle of a wobble starts it again from the
    // beginning.
    wobbleTween->setEnabled(true);
    wobbleTween->ResetToBeginning();
    wobbleTween->PlayForward();
}

void MenuMain2::ShieldClick() {
    if (shieldWindow) shieldWindow->SetActive(true);
}

void MenuMain2::CloseShieldClick() {
    if (shieldWindow) shieldWindow->SetActive(false);
}

void MenuMain2::BuyShieldClick() {
    // Having exactly the price is enough and leaves zero coins. With less, the purchase menu
    // opens, nothing is charged and the shield window is not closed here.
    if (SaveData::Coins() < SaveData::RainbowShieldPrice) {
        if (NMenuManager::Manager) NMenuManager::Manager->DisplayPurchaseMenu("Main Menu");
        return;
    }
    SaveData::SetHelmet(SaveData::Helmet() + 1);
    SaveData::SetCoins(SaveData::Coins() - SaveData::RainbowShieldPrice);
    if (shieldWindow) shieldWindow->SetActive(false);
}

void MenuMain2::MoreGamesOnClick() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        QVMsgBox::Show("You Are Offline", "Please connect your device to the internet to continue",
                       QVMsgBoxType::OK);
        return;
    }
    OstrelMoreGamesManager* page = moreGames_.get();
    bool listEmpty = !page || page->adverts.empty();
    // A scene without the consent form never finishes its region lookup.
    bool formPresent = NMenuManager::Manager && NMenuManager::Manager->GetConsentForm();
    bool lookupDone = formPresent && QVConsentForm::downloadedEEALocation;
    // Counts only once the lookup is done. A player found to be outside the region passes without
    // having picked a consent; one inside it, or unknown, must have picked. While the lookup is
    // pending this is false, but the test below still refuses through lookupDone.
    bool consentMissing = lookupDone && QVConsentForm::isInEEAOrUnknown && !QVConsentForm::hasPickedConsent();
    if (listEmpty || !csPellow::isOnline || consentMissing || !lookupDone) {
        QVMsgBox::Show("Failed", "Currently Unavailable. Please try again later.", QVMsgBoxType::OK);
        return;
    }
    if (NMenuManager::Manager) NMenuManager::Manager->DisplayMoreGames();
}

void MenuMain2::OnBackButtonPressed() {
    // A back press under an open dialog is ignored, so a second press cannot stack another quit
    // question on the first.
    if (ConsentFormShowing() || QVMsgBox::IsShowingDialog()) return;
    if (csPellow::houseAdsOnline) {
        if (exitHouseAdBottomRenderer) exitHouseAdBottomRenderer->Enable();
        if (exitHouseAdBottom) exitHouseAdBottom->SetActive(true);
    } else if (exitHouseAdBottom) {
        exitHouseAdBottom->SetActive(false);
    }
    // A coin rise still held in memory is written first: the flush alone would leave it out.
    SaveData::SaveCoins();
    SaveData::SaveAll();
    // The answer arrives later, when the menu may already be destroyed, so the callback holds a
    // Ref and checks it and not a bare this.
    engine::Ref<MenuMain2> self(this);
    QVMsgBox::Show("Are You Sure?", "Are you sure you want to quit?", QVMsgBoxType::YES_NO,
                   [self](QVMsgBoxResponse answer) {
                       MenuMain2* menu = self.get();
                       if (!menu) return;
                       if (answer == QVMsgBoxResponse::NO) {
                           if (menu->exitHouseAdBottom) menu->exitHouseAdBottom->SetActive(false);
                       } else if (answer == QVMsgBoxResponse::YES) {
                           // The title is the last entry of the stack: popping it quits.
                           if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
                       }
                   });
}

// --- navigation: slide away, then the manager pushes the screen over the title

void MenuMain2::SlideAway(std::function<void()> completion) {
    // A press during a running slide is dropped along with its completion, so two quick taps open
    // one screen.
    if (m_Animating) return;
    StartRoutine(SlideAwayRoutine(std::move(completion)));
}

// The completion is taken by value so that it lives in the routine across the wait; a reference
// could dangle by then.
engine::Routine MenuMain2::SlideAwayRoutine(std::function<void()> completion) {
    m_Animating = true;
    if (TapToPlayObject) engine::TweenAlpha::Begin(TapToPlayObject, TWEEN_POSITION_TIME, 0.0f)->PlayForward();
    if (bottomPanel)
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos + DownOffset);
    // Waits as long as the tweens take, so the panel is down before the next screen is asked for.
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared first: the push hides the panel this routine runs under.
    m_Animating = false;
    completion();
    // A screen that is not there to open leaves the title in front: its buttons come back.
    auto* manager = NMenuManager::Manager;
    // After a successful push the top is the new screen, so this is skipped and the label stays
    // faded until Show restores it.
    if (manager && manager->Top() == this && IsPanelShowing()) {
        if (TapToPlayObject)
            engine::TweenAlpha::Begin(TapToPlayObject, TWEEN_POSITION_TIME, 1.0f)->PlayForward();
        if (bottomPanel)
            QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos);
    }
}

namespace {
// Looked up when a completion runs and not when the button is pressed, so a manager gone by the
// end of the slide means that nothing opens.
NMenuManager* Menus() {
    return NMenuManager::Manager;
}
}  // namespace

void MenuMain2::SettingsButtonOnClick() {
    SlideAway([] {
        if (auto* m = Menus()) m->DisplaySettingsMenu();
    });
}
void MenuMain2::DailyButtonOnClick() {
    SlideAway([] {
        if (auto* m = Menus()) m->DisplayMissionsMenu();
    });
}
void MenuMain2::MissionsButtonOnClick() {
    SlideAway([] {
        if (auto* m = Menus()) m->DisplayMissionsMenu();
    });
}
void MenuMain2::CharactersButtonOnClick() {
    SlideAway([] {
        if (auto* m = Menus()) m->DisplayCharacterSelect();
    });
}
void MenuMain2::ShopButtonOnClick() {
    SlideAway([] {
        if (auto* m = Menus()) m->DisplayShopMenu();
    });
}
void MenuMain2::EventClick() {
    SlideAway([] {
        if (auto* m = Menus()) m->DisplayEventMenu();
    });
}
void MenuMain2::FriendsButtonOnClick() {
    SlideAway([] {
        if (auto* m = Menus()) m->DisplayFriendsMenu();
    });
}
