#pragma once
// The cat selection screen: twelve cat buttons, the previewed cat's title model in a panel,
// and an info panel that selects an owned cat or buys one with coins, cat tokens or, in the
// regional variant, gems. Short of tokens, a token panel offers a gift box for coins.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

namespace engine {
class Camera;
class RenderTexture;
class UIButton;
class UILabel;
class UIParticles;
class UIRawImage;
class UISprite;
}  // namespace engine
class FennicTitleCharacterManager;

class MenuCharacterSelect : public IMenu {
public:
    static constexpr int NumberOfCats = 12;
    // The layer of 3D models shown inside menu panels: only the preview camera draws it.
    static constexpr int PreviewLayer = 9;
    // The preview model under its holder.
    static const engine::Vector3 PreviewPosition;
    static const engine::Vector3 PreviewScale;
    static const engine::Vector3 PreviewRotation;
    // The price text's x beside its currency icon, and alone ("Select").
    static constexpr float CostTextPricedX = -0.6566045f;
    // The gift-box button stays dead this long after a tap (game seconds).
    static constexpr float GiftBoxLockSeconds = 2.0f;

    enum class Currency { Coins, TokenOne, TokenTwo, TokenThree };
    struct Cat {
        const char* name;  // also the analytics value
        const char* description;
        int price;
        Currency currency;  // cats 10 and 11 are priced in gems instead in the regional variant
    };
    static const std::array<Cat, NumberOfCats> Cats;

    MenuCharacterSelect();

    FennicTitleCharacterManager* CharacterBikeManager = nullptr;
    engine::UIButton* BackButton = nullptr;
    engine::UIButton* EquipButton = nullptr;
    engine::UIButton* buyBtn = nullptr;
    std::array<engine::UIButton*, NumberOfCats> Characters{};  // Character1 .. Character12
    std::array<engine::SceneObject*, NumberOfCats> Ticks{};    // CharOneTick .. CharTwelveTick
    engine::UIParticles* selectParticleSystem = nullptr;
    engine::SceneObject* Rate1 = nullptr;  // the rating prompt
    engine::SceneObject* rate2 = nullptr;  // its feedback panel
    engine::SceneObject* CharacterScroll = nullptr;
    engine::SceneObject* selected = nullptr;
    engine::UILabel* nameTxt = nullptr;
    engine::UILabel* descriptionTxt = nullptr;
    engine::UILabel* costTxt = nullptr;
    engine::UISprite* coin = nullptr;
    engine::SceneObject* mainPanel = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    engine::SceneObject* tokenPanel = nullptr;
    engine::UIButton* tokenPanelGiftBoxBtn = nullptr;
    engine::UIButton* tokenPanelCloseBtn = nullptr;
    engine::UISprite* unlockTypeSprite = nullptr;
    engine::SceneObject* unlockConfirmPanel = nullptr;
    engine::UILabel* unlockConfirmText = nullptr;
    engine::UISprite* unlockConfirmTypeSprite = nullptr;
    engine::UIButton* unlockConfirmBtn = nullptr;
    engine::UIButton* unlockConfirmCancleBtn = nullptr;
    engine::SceneObject* tokenValue = nullptr;
    engine::UISprite* tokenValueSprite = nullptr;
    engine::UILabel* tokenValueText = nullptr;
    engine::UIButton* closePurchasePanelButton = nullptr;
    engine::SceneObject* purchasePanel = nullptr;
    std::vector<engine::UIRawImage*> nativeAdImage;
    engine::SceneObject* loadedAd = nullptr;
    engine::SceneObject* loadingAd = nullptr;
    engine::SceneObject* modelHolder = nullptr;
    // The preview's own camera (sees only the preview layer) and the panel picture it fills.
    engine::Camera* previewCamera = nullptr;
    engine::UIRawImage* previewImage = nullptr;

    void Show() override;
    void Hide() override;
    void GemClick() override;
    void CoinClick() override;
    void OnBackButtonPressed() override;
    void StartCameraTransition() override;

    void CharacterOnPress(int n);  // the n-th cat button, 1 .. 12
    void SelectCharacter();
    void OpenPurchasePanel();
    void ClosePurchasePanel();
    void MakeCharacter(int id, int costume);
    void SetUpCharacterBuyButton(bool characterUnlocked, int characterCost, bool token);
    void BuyClick();
    void OpenUnlockConfirm(int current, int cost);
    void CloseUnlockConfirm();
    void UnlockCat();
    void NotEnoughtMoney(bool canBuy);
    void EquipOnPress();
    void BackButtonOnClick();
    void GiftBoxClick();
    void CloseTokenPanel();
    void ShowAmazonUndergroundPopUp();

    static std::string CommaCode(int val);
    static void MoveToLayer(engine::Transform* root, int layer);

    // Saved state by cat index (outside the table: not owned, and nothing is written).
    static bool IsOwned(int index);
    static void SetOwned(int index, bool owned);
    // The player's balance of a currency (gems aside) and its sprite.
    static int Balance(Currency currency);
    static void SetBalance(Currency currency, int value);
    static const char* TokenSprite(Currency currency);
    // The regional variant: cats 10 and 11 are sold for gems.
    static bool RegionalVariant();
    static bool SoldForGems(int index) { return (index == 10 || index == 11) && RegionalVariant(); }
    // The saved current cat, read defensively: a value outside the table means cat 0.
    static int CurrentCat();

    int previewedCat() const { return prevCharSelected; }
    engine::SceneObject* previewModel() const { return bikeOrCharacter.get(); }
    bool animating() const { return m_Animating; }
    bool canBuyGiftBox() const;

protected:
    void Start() override;
    void Update() override;

private:
    void RefreshTicks();
    void AfterPurchase(int index);
    void ShowRatingPrompt();
    void DestroyPreview();
    void SlideAway(std::function<void()> completion);
    engine::Routine SlideAwayRoutine(std::function<void()> completion);

    int prevCharSelected = -1;
    engine::Ref<engine::SceneObject> bikeOrCharacter;
    bool m_Animating = false;
    // The game time before which the gift-box button ignores taps: a timestamp, so the lock
    // ends on time even while this menu is hidden under the gift-box menu.
    float giftBoxLockedUntil_ = -1.0f;
    engine::Vector3 origMainPanelPos{0.0f};
    engine::Vector3 origBottomPanelPos{0.0f};
    std::shared_ptr<engine::RenderTexture> previewTarget_;
};
