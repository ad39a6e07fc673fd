#pragma once
// The coin and gem strip at the top of the screen; its plus buttons act on the
// menu that showed it last.
#include <vector>

#include "engine/core/Behaviour.h"

class IMenu;
namespace engine {
class UILabel;
class UIButton;
}  // namespace engine

class MenuTopBar : public engine::Behaviour {
public:
    engine::SceneObject* panel = nullptr;
    engine::UILabel* coinsTxt = nullptr;
    engine::UILabel* gemsTxt = nullptr;
    engine::UIButton* GemBtn = nullptr;
    engine::UIButton* CoinBtn = nullptr;
    std::vector<engine::SceneObject*> plusBtns;

    void Start() override;
    void Update() override;
    void SetShouldShow(bool showTopBar, bool showPlusBtns);
    void SetMenu(IMenu* menu);
    IMenu* menu() const;

private:
    void GemClick();
    void CoinClick();
    engine::Ref<IMenu> m_Menu;
};
