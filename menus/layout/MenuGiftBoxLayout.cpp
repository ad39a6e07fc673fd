#include "menus/layout/MenuGiftBoxLayout.h"

#include <string>

#include "engine/ui/UIDepth.h"
#include "menus/MenuGiftBox.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
template <class T>
T* Box(engine::SceneObject* root, const std::string& name, MenuTopBar* bar, const std::string& title,
       const std::string& boxSprite) {
    auto* menu = Menu<T>(root, name, bar, engine::UIDepth::Menus);
    menu->RequiresShadowBackground = true;
    menu->mainPanel = Object(menu->Panel, "MainPanel", Vector3(0.0f, 0.3f, 0.0f));
    Sprite(menu->mainPanel, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.4f, 6.0f));
    Label(menu->mainPanel, "Title", title, Vector3(0.0f, 2.4f, 0.0f), 0.56f);
    Sprite(menu->mainPanel, "Box", boxSprite, Vector3(0.0f, 0.5f, 0.0f), Vector2(2.4f));
    Label(menu->mainPanel, "TapText", "Tap to open!", Vector3(0.0f, -1.2f, 0.0f), 0.36f);
    menu->continueBtn = Button(menu->mainPanel, "ContinueButton", "btn_continue", Vector3(0.0f, -2.2f, 0.0f),
                               Vector2(2.9f, 0.96f));
    return menu;
}
}  // namespace

MenuGiftBox* BuildMenuGiftBox(engine::SceneObject* root, MenuTopBar* bar) {
    return Box<MenuGiftBox>(root, "MenuGiftBox", bar, "Gift Box!", "giftbox");
}

MenuMegaGiftBox* BuildMenuMegaGiftBox(engine::SceneObject* root, MenuTopBar* bar) {
    return Box<MenuMegaGiftBox>(root, "MenuMegaGiftBox", bar, "Mega Gift Box!", "megabox");
}

}  // namespace menus::layout
