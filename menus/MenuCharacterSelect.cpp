#include "menus/MenuCharacterSelect.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/QVUtility.h"
#include "menus/FennicTitleCharacterManager.h"
#include "menus/MenuGiftBox.h"
#include "menus/MenuObjects.h"
#include "menus/MenuTopBar.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/Mission.h"
#include "player/SaveData.h"
#include "run/CutsceneCameraTransform.h"
#include "run/TempData.h"
#include "run/csPellow.h"
#include "services/AdmoraAds.h"
#include "services/NativeManager.h"
#include "services/PluginInterface.h"
#include "services/QVConsentForm.h"
#include "services/QVHouseAdManager.h"
#include "services/RatePrompts.h"

const engine::Vector3 MenuCharacterSelect::PreviewPosition{-0.024f, 0.044f, 0.5f};
const engine::Vector3 MenuCharacterSelect::PreviewScale{2.5f, 2.5f, 2.5f};
const engine::Vector3 MenuCharacterSelect::PreviewRotation{11.04f, 328.6f, 357.2f};

using C = MenuCharacterSelect::Currency;
const std::array<MenuCharacterSelect::Cat, MenuCharacterSelect::NumberOfCats> MenuCharacterSelect::Cats{{
    {"Midnight", "Being able to see in the dark will help with those late night runs!", 0, C::Coins},
    {"Marie", "Firmly believes that she should always be first!", 10000, C::Coins},
    {"Oscar", "The fastest cat if there is a red carpet.", 25000, C::Coins},
    {"Floss", "Always runs faster after eating candy floss.", 75000, C::Coins},
    {"Patches", "Extra patches equal extra speed.", 150000, C::Coins},
    {"Patrick", "9 lives plus 4 leaves make this one lucky cat.", 15, C::TokenOne},
    {"Summer", "The fastest cat of all...Unless it rains.", 25, C::TokenOne},
    {"Rora", "Not the only black and white cat who belongs to a postman.", 50, C::TokenTwo},
    {"Charles", "The most fashionable cat in town.", 100, C::TokenTwo},
    {"Salem", "Cauldrons, spells and broomsticks will ensure that Salem reaches the end first.", 100,
     C::TokenThree},
    {"Puss No Boots", "No boots for Puss because boots are made for walkin' not running.", 250,
     C::TokenThree},
    {"Princess", "This cat has always wanted to be crowned the winner.", 500, C::TokenThree},
}};

namespace {
using Getter = bool (*)();
using Setter = void (*)(bool);
constexpr std::array<Getter, MenuCharacterSelect::NumberOfCats> kOwned{
    &SaveData::CharacterOneUnlocked,    &SaveData::CharacterTwoUnlocked,
    &SaveData::CharacterThreeUnlocked,  &SaveData::CharacterFourUnlocked,
    &SaveData::CharacterFiveUnlocked,   &SaveData::CharacterSixUnlocked,
    &SaveData::CharacterSevenUnlocked,  &SaveData::CharacterEightUnlocked,
    &SaveData::CharacterNineUnlocked,   &SaveData::CharacterTenUnlocked,
    &SaveData::CharacterElevenUnlocked, &SaveData::CharacterTwelveUnlocked};
constexpr std::array<Setter, MenuCharacterSelect::NumberOfCats> kSetOwned{
    &SaveData::SetCharacterOneUnlocked,    &SaveData::SetCharacterTwoUnlocked,
    &SaveData::SetCharacterThreeUnlocked,  &SaveData::SetCharacterFourUnlocked,
    &SaveData::SetCharacterFiveUnlocked,   &SaveData::SetCharacterSixUnlocked,
    &SaveData::SetCharacterSevenUnlocked,  &SaveData::SetCharacterEightUnlocked,
    &SaveData::SetCharacterNineUnlocked,   &SaveData::SetCharacterTenUnlocked,
    &SaveData::SetCharacterElevenUnlocked, &SaveData::SetCharacterTwelveUnlocked};

bool InTable(int index) {
    return index >= 0 && index < MenuCharacterSelect::NumberOfCats;
}

bool IsTokenCat(int index) {
    return InTable(index) && MenuCharacterSelect::Cats[static_cast<size_t>(index)].currency != C::Coins;
}

NMenuManager* Menus() {
    return NMenuManager::Manager;
}
}  // namespace

MenuCharacterSelect::MenuCharacterSelect() {
    showPlusButtons = true;
    ShouldPlayMusic = true;
}

// --- saved state

bool MenuCharacterSelect::IsOwned(int index) {
    return InTable(index) && kOwned[static_cast<size_t>(index)]();
}

void MenuCharacterSelect::SetOwned(int index, bool owned) {
    if (InTable(index)) kSetOwned[static_cast<size_t>(index)](owned);
}

int MenuCharacterSelect::Balance(Currency currency) {
    switch (currency) {
        case C::Coins:
            return SaveData::Coins();
        case C::TokenOne:
            return SaveData::TokenOne();
        case C::TokenTwo:
            return SaveData::TokenTwo();
        case C::TokenThree:
            return SaveData::TokenThree();
    }
    return 0;
}

void MenuCharacterSelect::SetBalance(Currency currency, int value) {
    switch (currency) {
        case C::Coins:
            SaveData::SetCoins(value);
            break;
        case C::TokenOne:
            SaveData::SetTokenOne(value);
            break;
        case C::TokenTwo:
            SaveData::SetTokenTwo(value);
            break;
        case C::TokenThree:
            SaveData::SetTokenThree(value);
            break;
    }
}

const char* MenuCharacterSelect::TokenSprite(Currency currency) {
    switch (currency) {
        case C::TokenOne:
            return "token_one";
        case C::TokenTwo:
            return "token_two";
        case C::TokenThree:
            return "token_three";
        case C::Coins:
            break;
    }
    return "fennic_coin";
}

bool MenuCharacterSelect::RegionalVariant() {
    return QVConsentForm::isGermany();
}

int MenuCharacterSelect::CurrentCat() {
    int cat = SaveData::CurrentCharacter();
    if (!InTable(cat)) {
        engine::Log::Warning("MenuCharacterSelect: saved cat " + std::to_string(cat) +
                             " is not in the cat table; reading it as cat 0");
        return 0;
    }
    return cat;
}

std::string MenuCharacterSelect::CommaCode(int val) {
    return std::to_string(val);
}

void MenuCharacterSelect::MoveToLayer(engine::Transform* root, int layer) {
    if (!root) return;
    root->sceneObject()->setLayer(layer);
    for (engine::Transform* child : root->children()) MoveToLayer(child, layer);
}

bool MenuCharacterSelect::canBuyGiftBox() const {
    return engine::Time::time() >= giftBoxLockedUntil_;
}

// --- start and frame

void MenuCharacterSelect::Start() {
    auto wire = [this](engine::UIButton* button, std::function<void()> handler) {
        if (button) button->onClick.Add(std::move(handler), this);
    };
    wire(BackButton, [this] { BackButtonOnClick(); });
    for (int n = 1; n <= NumberOfCats; ++n)
        wire(Characters[static_cast<size_t>(n - 1)], [this, n] { CharacterOnPress(n); });
    wire(closePurchasePanelButton, [this] { ClosePurchasePanel(); });
    wire(EquipButton, [this] { EquipOnPress(); });
    wire(buyBtn, [this] { BuyClick(); });
    wire(tokenPanelGiftBoxBtn, [this] { GiftBoxClick(); });
    wire(tokenPanelCloseBtn, [this] { CloseTokenPanel(); });
    wire(unlockConfirmCancleBtn, [this] { CloseUnlockConfirm(); });
    wire(unlockConfirmBtn, [this] { UnlockCat(); });
    // The scene's rating prompt, built beside the menus.
    if (!Rate1)
        if (auto* prompt = engine::FindObjectOfType<::Rate1>(true)) {
            Rate1 = prompt->sceneObject();
            rate2 = prompt->rate2;
        }
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    if (bottomPanel) origBottomPanelPos = bottomPanel->transform()->localPosition();

    // The preview camera draws only the preview layer into a picture of its panel's shape.
    if (previewCamera) {
        previewCamera->cullingMask = 1u << PreviewLayer;
        if (engine::Camera* main = engine::Camera::main(); main && main != previewCamera)
            main->cullingMask &= ~(1u << PreviewLayer);
        int w = 512, h = 512;
        if (previewImage && previewImage->size.x > 0.0f && previewImage->size.y > 0.0f)
            h = static_cast<int>(static_cast<float>(w) * previewImage->size.y / previewImage->size.x);
        previewTarget_ = std::make_shared<engine::RenderTexture>(w, h);
        previewCamera->targetTexture = previewTarget_;
        previewCamera->setEnabled(false);
        if (previewImage) previewImage->setRenderTexture(previewTarget_);
    }
}

void MenuCharacterSelect::Update() {
    if (!IsPanelShowing() || nativeAdImage.empty() || !nativeAdImage.front()) return;
    // Nothing fills the advert picture yet: the loading state stays until something does.
    bool loaded = nativeAdImage.front()->texture() != nullptr;
    SetActive(loadedAd, loaded);
    SetActive(loadingAd, !loaded);
}

// --- showing

void MenuCharacterSelect::Show() {
    IMenu::Show();
    PlayCue(MenuCue::MainMusic);
    engine::Analytics::Get().LogEvent("Page_View", "Character_Select", 0LL);
    SetActive(CharacterScroll, true);
    prevCharSelected = CurrentCat();
    MakeCharacter(prevCharSelected, TempData::CurrentCharacterCostume);
    if (mainPanel) {
        mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos);
    }
    if (bottomPanel) {
        bottomPanel->transform()->setLocalPosition(origBottomPanelPos + DownOffset);
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos);
    }
    RefreshTicks();
    StartCameraTransition();
    // The regional flag follows the advert list's country code (once one is known); the
    // price line above used the value stored before.
    if (auto* ads = PluginInterface::HouseAdInstance()) ads->RefreshGermanyFlag();
}

void MenuCharacterSelect::Hide() {
    IMenu::Hide();
}

void MenuCharacterSelect::StartCameraTransition() {
    if (csPellow* p = csPellow::Instance.get())
        p->ApplyInstantCameraTransform(CutsceneCameraTransform::MAIN_MENU_FIRST_PLAY, true);
}

void MenuCharacterSelect::RefreshTicks() {
    for (int i = 0; i < NumberOfCats; ++i) SetActive(Ticks[static_cast<size_t>(i)], IsOwned(i));
}

// --- preview and info panel

void MenuCharacterSelect::CharacterOnPress(int n) {
    MakeCharacter(n - 1, 0);
    SelectCharacter();
}

void MenuCharacterSelect::SelectCharacter() {
    if (selectParticleSystem) selectParticleSystem->Play();
    OpenPurchasePanel();
}

void MenuCharacterSelect::OpenPurchasePanel() {
    SetActive(purchasePanel, true);
}

void MenuCharacterSelect::ClosePurchasePanel() {
    SetActive(purchasePanel, false);
}

void MenuCharacterSelect::DestroyPreview() {
    if (engine::SceneObject* model = bikeOrCharacter.get()) engine::World::Destroy(model);
    bikeOrCharacter.reset();
    // Nothing to draw until the next preview.
    if (previewCamera) previewCamera->setEnabled(false);
}

void MenuCharacterSelect::MakeCharacter(int id, int costume) {
    if (!InTable(id)) {
        engine::Log::Warning("MenuCharacterSelect: no cat " + std::to_string(id) + "; previewing cat 0");
        id = 0;
    }
    bool current = id == CurrentCat();
    SetActive(selected, current);
    SetActive(buyBtn, !current);

    if (id != prevCharSelected || !bikeOrCharacter) {
        DestroyPreview();
        if (id != prevCharSelected) {
            if (CharacterBikeManager) CharacterBikeManager->ClearCharacters();
            prevCharSelected = id;
        }
        ZibCharacterAssetData* record =
            CharacterBikeManager ? CharacterBikeManager->GetCharacter(id, costume) : nullptr;
        if (record && !record->IsLoaded()) record->Load();
        // A missing model is logged by its record; the info panel still shows the cat.
        if (engine::SceneObject* prefab = record ? record->ObjectData() : nullptr) {
            engine::Transform* holder = modelHolder ? modelHolder->transform() : nullptr;
            bikeOrCharacter = engine::World::Instantiate(prefab, holder);
            if (engine::SceneObject* model = bikeOrCharacter.get()) {
                MoveToLayer(model->transform(), PreviewLayer);
                model->transform()->setLocalPosition(PreviewPosition);
                model->transform()->setLocalScale(PreviewScale);
                model->transform()->setLocalRotation(engine::math::Euler(PreviewRotation));
                model->SetActive(true);
                if (previewCamera) previewCamera->setEnabled(true);
            }
        }
    }

    const Cat& cat = Cats[static_cast<size_t>(id)];
    if (coin) coin->setSpriteName("fennic_coin");
    if (nameTxt) nameTxt->setText(cat.name);
    if (descriptionTxt) descriptionTxt->setText(cat.description);
    bool regionalGems = SoldForGems(id);
    if (IsTokenCat(id)) {
        const char* sprite = TokenSprite(cat.currency);
        if (unlockTypeSprite) unlockTypeSprite->setSpriteName(sprite);
        if (tokenValueSprite) tokenValueSprite->setSpriteName(sprite);
        if (tokenValueText) tokenValueText->setText(CommaCode(Balance(cat.currency)));
        if (coin) coin->setSpriteName(regionalGems ? "fennic_gem" : sprite);
    }
    SetUpCharacterBuyButton(IsOwned(id), cat.price, IsTokenCat(id) && !regionalGems);
}

void MenuCharacterSelect::SetUpCharacterBuyButton(bool characterUnlocked, int characterCost, bool token) {
    auto moveCostTo = [this](float x) {
        if (!costTxt) return;
        engine::Vector3 p = costTxt->transform()->localPosition();
        p.x = x;
        costTxt->transform()->setLocalPosition(p);
    };
    if (characterUnlocked) {
        if (costTxt) costTxt->setText("Select");
        SetActive(coin, false);
        moveCostTo(0.0f);
        SetActive(tokenValue, false);
        return;
    }
    if (costTxt) costTxt->setText(CommaCode(characterCost));
    SetActive(coin, true);
    moveCostTo(CostTextPricedX);
    SetActive(tokenValue, token);
}

// --- buying

void MenuCharacterSelect::BuyClick() {
    int index = prevCharSelected;
    if (!InTable(index)) return;
    const Cat& cat = Cats[static_cast<size_t>(index)];
    if (IsOwned(index)) {
        SaveData::SetCurrentCharacter(index);
        MakeCharacter(index, 0);
        PlayCue(MenuCue::Equip);
        return;
    }
    if (SoldForGems(index)) {
        if (SaveData::Gems() < cat.price) {
            NotEnoughtMoney(true);
            return;
        }
        SaveData::SetGems(SaveData::Gems() - cat.price);
        SetOwned(index, true);
        AfterPurchase(index);
        return;
    }
    if (cat.currency == C::Coins) {
        if (SaveData::Coins() < cat.price) {
            NotEnoughtMoney(true);
            return;
        }
        SaveData::SetCoins(SaveData::Coins() - cat.price);
        Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(cat.price));
        SetOwned(index, true);
        AfterPurchase(index);
        return;
    }
    int balance = Balance(cat.currency);
    if (balance >= cat.price)
        OpenUnlockConfirm(balance, cat.price);
    else
        SetActive(tokenPanel, true);
}

void MenuCharacterSelect::AfterPurchase(int index) {
    engine::Analytics::Get().LogEvent("Purchase", "Character",
                                      std::string(Cats[static_cast<size_t>(index)].name));
    SaveData::SetCurrentCharacter(index);
    SaveData::SaveAll();
    MakeCharacter(index, 0);
    RefreshTicks();
    ShowRatingPrompt();
}

void MenuCharacterSelect::ShowRatingPrompt() {
    auto* native = PluginInterface::NativeInstance();
    if (native && native->hasRated) return;
    SetActive(Rate1, true);
}

void MenuCharacterSelect::OpenUnlockConfirm(int /*current*/, int cost) {
    SetActive(unlockConfirmPanel, true);
    if (unlockConfirmText) unlockConfirmText->setText("Use " + std::to_string(cost) + "     \nto unlock Cat");
    if (unlockConfirmTypeSprite && unlockTypeSprite)
        unlockConfirmTypeSprite->setSpriteName(unlockTypeSprite->spriteName());
}

void MenuCharacterSelect::CloseUnlockConfirm() {
    SetActive(unlockConfirmPanel, false);
}

void MenuCharacterSelect::UnlockCat() {
    int index = prevCharSelected;
    if (!IsTokenCat(index)) return;
    const Cat& cat = Cats[static_cast<size_t>(index)];
    int balance = Balance(cat.currency);
    if (!IsOwned(index) && balance >= cat.price) {
        SetOwned(index, true);
        SetBalance(cat.currency, balance - cat.price);
        // Reported only for a cat really unlocked; a stale confirmation just refreshes.
        AfterPurchase(index);
    } else {
        MakeCharacter(index, 0);
        RefreshTicks();
    }
    CloseUnlockConfirm();
    if (selectParticleSystem) selectParticleSystem->Play();
}

// --- token panel

void MenuCharacterSelect::CloseTokenPanel() {
    SetActive(tokenPanel, false);
}

void MenuCharacterSelect::GiftBoxClick() {
    if (!canBuyGiftBox()) return;
    giftBoxLockedUntil_ = engine::Time::time() + GiftBoxLockSeconds;
    if (SaveData::Coins() >= SaveData::GiftBoxCost) {
        if (m_Animating) return;  // a tap during the slide takes nothing
        // Paid for and on record before the slide, as in the shop.
        MenuGiftBox::BuyBox();
        SlideAway([this] {
            CloseTokenPanel();
            MenuGiftBox::OpenBoughtBox();
        });
        return;
    }
    SlideAway([this] {
        CloseTokenPanel();
        if (auto* m = Menus()) m->DisplayPurchaseMenu("Character Select");
    });
}

// --- navigation

void MenuCharacterSelect::SlideAway(std::function<void()> completion) {
    if (m_Animating) return;
    StartRoutine(SlideAwayRoutine(std::move(completion)));
}

engine::Routine MenuCharacterSelect::SlideAwayRoutine(std::function<void()> completion) {
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    if (mainPanel)
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    if (bottomPanel)
        QVUtility::TweenPositionEaseInOut(bottomPanel, TWEEN_POSITION_TIME, origBottomPanelPos + DownOffset);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared first: the navigation hides the panel this routine runs under.
    m_Animating = false;
    DestroyPreview();
    completion();
}

void MenuCharacterSelect::NotEnoughtMoney(bool canBuy) {
    if (m_Animating) return;
    SlideAway([canBuy] {
        auto* m = Menus();
        if (!m) return;
        if (canBuy)
            m->DisplayPurchaseMenu("Character Select");
        else
            m->DisplayShopMenu();
    });
}

void MenuCharacterSelect::EquipOnPress() {
    if (m_Animating) return;
    SlideAway([] {
        auto* m = Menus();
        if (!m) return;
        m->PopMenu();
        // The run takes the saved current cat, whichever cat is previewed.
        m->PlayGame();
    });
}

void MenuCharacterSelect::BackButtonOnClick() {
    if (CharacterBikeManager) CharacterBikeManager->DestroyAll();
    if (PluginInterface::AdmoraAds::AdsCreated) PluginInterface::AdmoraAdsInstance()->HideBanner();
    if (m_Animating) return;
    SlideAway([] {
        if (auto* m = Menus()) m->ClearToMainMenu();
    });
}

void MenuCharacterSelect::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    if (Rate1 && Rate1->activeSelf()) {
        Rate1->SetActive(false);
        return;
    }
    if (rate2 && rate2->activeSelf()) {
        rate2->SetActive(false);
        return;
    }
    BackButtonOnClick();
}

void MenuCharacterSelect::GemClick() {
    if (CharacterBikeManager) CharacterBikeManager->DestroyAll();
    if (m_Animating) return;
    SlideAway([] {
        if (auto* m = Menus()) m->DisplayPurchaseMenu("Character Select");
    });
}

void MenuCharacterSelect::CoinClick() {
    GemClick();
}

void MenuCharacterSelect::ShowAmazonUndergroundPopUp() {
    if (topBar && topBar->panel) topBar->panel->SetActive(false);
    if (PluginInterface::AdmoraAds::AdsCreated) PluginInterface::AdmoraAdsInstance()->HideBanner();
}
