#pragma once
// The title menu: the bottom of the menu stack for as long as the game runs. The selected
// cat stands as a large model behind its buttons; from here the player starts a run, opens
// the other screens, buys rainbow shields and leaves the game through a quit question.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

namespace engine {
class Camera;
class RenderTexture;
class TweenScale;
class UIButton;
class UILabel;
class UIRawImage;
}  // namespace engine
class FennicTitleCharacterManager;
class QVAdRenderer;
class OstrelMoreGamesManager;

class MenuMain2 : public IMenu {
public:
    // The layer of 3D models shown inside menu panels: only their own camera draws it.
    static constexpr int MenuModelLayer = 9;
    static constexpr const char* EventName = "Christmas2016";
    // Where the title model stands in the world, facing the title camera.
    static const engine::Vector3 TitleModelPosition;
    static const engine::Vector3 TitleModelRotation;
    static const engine::Vector3 TitleModelScale;

    MenuMain2();

    engine::TweenScale* wobbleTween = nullptr;
    engine::UIButton* TapToPlay = nullptr;
    engine::UIButton* Settings = nullptr;
    engine::UIButton* Daily = nullptr;
    engine::UIButton* Characters = nullptr;
    engine::UIButton* Shop = nullptr;
    engine::SceneObject* TapToPlayObject = nullptr;
    engine::SceneObject* bottomPanel = nullptr;
    engine::SceneObject* eventParticles = nullptr;
    FennicTitleCharacterManager* CharacterBikeManager = nullptr;
    engine::UIButton* shieldBtn = nullptr;
    engine::UIButton* closeShieldBtn = nullptr;
    engine::UIButton* buyShieldBtn = nullptr;
    engine::UILabel* shieldTxt = nullptr;
    engine::SceneObject* shieldWindow = nullptr;
    engine::UIButton* eventBtn = nullptr;
    engine::SceneObject* exitHouseAdBottom = nullptr;
    QVAdRenderer* exitHouseAdBottomRenderer = nullptr;
    engine::UIButton* moreGamesButton = nullptr;
    // The title model's own camera (a child of the main camera, seeing only the model layer)
    // and the panel picture it renders into.
    engine::Camera* titleModelCamera = nullptr;
    engine::UIRawImage* titleModelImage = nullptr;

    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override;
    void StartCameraTransition() override;

    void CreateCharacterModels();
    void TapToPlayOnClick();
    void OnLogoClick();
    void ShieldClick();
    void CloseShieldClick();
    void BuyShieldClick();
    void MoreGamesOnClick();
    void SettingsButtonOnClick();
    void DailyButtonOnClick();
    void MissionsButtonOnClick();
    void CharactersButtonOnClick();
    void ShopButtonOnClick();
    void EventClick();
    // Nothing binds it: the manager has no friends menu.
    void FriendsButtonOnClick();

    // Today's event stamp key: the long date of today followed by the event's name.
    static std::string EventDayKey();
    bool animating() const { return m_Animating; }
    engine::SceneObject* titleModel() const { return titleModel_.get(); }
    OstrelMoreGamesManager* moreGamesPage() const { return moreGames_.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    void SlideAway(std::function<void()> completion);
    engine::Routine SlideAwayRoutine(std::function<void()> completion);
    void DestroyTitleModel();
    // The selected cat, read defensively: a saved value outside the catalogue means the first cat.
    static int SelectedCharacter();

    bool m_Animating = false;
    bool createdCharacter = false;
    engine::Ref<engine::SceneObject> titleModel_;
    engine::Vector3 origBottomPanelPos{0.0f};
    engine::Ref<OstrelMoreGamesManager> moreGames_;
    std::shared_ptr<engine::RenderTexture> titleModelTarget_;
};
