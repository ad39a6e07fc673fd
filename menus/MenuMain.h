#pragma once
// The first-play title menu: two cats stand in the scene with a pick button each; the picked
// cat becomes the current one and the run starts when its pick animation ends. Shown once: a
// later show hands over to the regular title menu. No flow pushes it; one that wants a
// first-play title pushes it on the menu stack.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"
#include "menus/IMenu.h"

namespace engine {
class TweenScale;
class UIButton;
}  // namespace engine
class ZibCharaceBikeManager;

class MenuMain : public IMenu {
public:
    static constexpr float ADVERT_HEIGHT_OFFSET = 0.0f;
    static constexpr int GirlCharacter = 4;  // the fifth cat, right button
    static constexpr int BoyCharacter = 0;   // the first cat, left button
    static const engine::Vector3 ModelPosition;

    // Positions of the sliding objects: before the slide-in, shown, and after the slide-out.
    static const engine::Vector3 TitleReset, TitleShown, TitleOut;
    static const engine::Vector3 SettingsReset, SettingsShown, SettingsOut;
    static const engine::Vector3 TapToPlayReset, TapToPlayShown;

    MenuMain();

    engine::UIButton* TapToPlayLeft = nullptr;
    engine::UIButton* TapToPlayRight = nullptr;
    engine::UIButton* Title = nullptr;
    engine::UIButton* Settings = nullptr;
    engine::SceneObject* TapToPlayObject = nullptr;
    engine::SceneObject* TitleObject = nullptr;
    engine::SceneObject* SettingsObject = nullptr;
    engine::TweenScale* wobbleTween = nullptr;
    ZibCharaceBikeManager* CharacterBikeManager = nullptr;
    engine::SceneObject* exitHouseAdTop = nullptr;
    engine::SceneObject* exitHouseAdBottom = nullptr;

    void Show() override;
    void Hide() override;
    void OnBackButtonPressed() override;
    void StartCameraTransition() override;

    void TapToPlayRightOnClick() { TapToPlayOnClick(true); }
    void TapToPlayLeftOnClick() { TapToPlayOnClick(false); }
    void TapToPlayOnClick(bool isGirl);
    void OnLogoClick();
    void SettingsButtonOnClick();
    void MoveBottomButtons(const engine::Vector3& position);
    void CreateCharacterModels();
    // Slides out, then leaves the stack (the last entry: the application quits).
    void QuitAfterSlide();

    bool shown = false;
    bool createdCharacter = false;
    engine::Ref<engine::SceneObject> m_GirlObject;
    engine::Ref<engine::SceneObject> m_BoyObject;
    bool animating() const { return m_Animating; }
    bool picking() const { return picking_; }

protected:
    void Start() override;

private:
    void PlaceAtReset();
    void SlideIn();
    void SlideOut(std::function<void()> finished);
    engine::Routine SlideOutRoutine(std::function<void()> finished);
    engine::Routine TapRoutine(std::string clip, engine::Ref<engine::SceneObject> picked);
    engine::Routine MoveBottomButtonsRoutine(engine::Vector3 position);
    void DestroyModels();
    engine::Ref<engine::SceneObject> MakeModel(int pos);

    bool m_Animating = false;
    bool movingButtons = false;
    bool picking_ = false;
};
