/*
 * Builds the two prompts shown when coins or gems run short. Both come from the Prompt template,
 * which lays out a dimmed screen, a box that can be scaled, three pack buttons and a notice for
 * when the store is out of reach. The builders at the end supply the title, icon and pack names,
 * and hand over the top bar once the prompt exists.
 */
#include "menus/layout/MenuNotEnoughLayout.h"

#include <array>
#include <string>

#include "engine/ui/UIDepth.h"
#include "menus/MenuNotEnoughGems.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// T can be any menu class with the field names used below; one that lacks a name fails to compile.
template <class T>
T* Prompt(engine::SceneObject* root, const std::string& name, const char* titleText, const char* icon,
          const std::array<const char*, 3>& packs) {
    // The top bar stays as the menu underneath set it; the overlay shows it with plus buttons off.
    auto* prompt = Menu<T>(root, name, nullptr, engine::UIDepth::Overlays);
    prompt->showTopBar = true;
    prompt->showPlusButtons = false;
    // Dimmer and blocker hang off Panel, not ScaleParent, so they keep covering the screen while
    // the box is scaled.
    Box(prompt->Panel, "Dimmer", Vector3(0.0f, 0.0f, 0.05f), Vector2(8.0f, 12.0f),
        engine::Color(0.0f, 0.0f, 0.0f, 0.55f));
    // Moved back to the dimmer's z, behind the buttons, so that it catches stray taps without
    // getting in front of the controls.
    Blocker(prompt->Panel, "Blocker")->transform()->setLocalPosition(Vector3(0.0f, 0.0f, 0.05f));
    prompt->ScaleParent = Object(prompt->Panel, "ScaleParent", Vector3(0.0f, 0.2f, 0.0f));
    auto* box = prompt->ScaleParent;
    Sprite(box, "Background", "panel", Vector3(0.0f, 0.0f, 0.02f), Vector2(5.4f, 5.2f));
    prompt->title = Label(box, "title", titleText, Vector3(0.0f, 2.05f, 0.0f), 0.46f);
    prompt->needAmountTxt = Label(box, "needAmountTxt", "", Vector3(0.0f, 1.45f, 0.0f), 0.3f);
    prompt->ButtonClose =
        Button(box, "ButtonClose", "btn_close", Vector3(2.35f, 2.25f, -0.02f), Vector2(0.7f, 0.7f));

    prompt->hasInternet = Object(box, "hasInternet");
    // Addresses of the separate fields, so one loop can fill them by index. The order has to match
    // packs: index 0 sets ButtonBuy1 and cost1 and takes the first name.
    std::array<engine::UIButton**, 3> buttons{&prompt->ButtonBuy1, &prompt->ButtonBuy2, &prompt->ButtonBuy3};
    std::array<engine::UILabel**, 3> costs{&prompt->cost1, &prompt->cost2, &prompt->cost3};
    for (size_t i = 0; i < 3; ++i) {
        // Rows step down by 1.0, at 0.6, -0.4 and -1.4, and being 0.85 high they leave gaps of
        // 0.15.
        float y = 0.6f - 1.0f * static_cast<float>(i);
        std::string n = std::to_string(i + 1);
        auto* button = Button(prompt->hasInternet, "ButtonBuy" + n, "btn_green", Vector3(0.0f, y, 0.0f),
                              Vector2(4.6f, 0.85f));
        *buttons[i] = button;
        auto* obj = button->sceneObject();
        Sprite(obj, "Icon", icon, Vector3(-1.95f, 0.0f, -0.01f), Vector2(0.55f))->depth = 1;
        Label(obj, "Name", packs[i], Vector3(-1.55f, 0.0f, -0.01f), 0.28f, Paper(),
              engine::UITextAlignment::Left)
            ->depth = 1;
        *costs[i] = Label(obj, "cost" + n, "", Vector3(2.05f, 0.0f, -0.01f), 0.3f, Paper(),
                          engine::UITextAlignment::Right);
        (*costs[i])->depth = 1;
    }
    // Shares the box with hasInternet, so just one of them should be active; the packs are the
    // first to show.
    prompt->noInternet = Object(box, "noInternet");
    auto* notice = Label(prompt->noInternet, "Notice", "The store cannot be reached right now.",
                         Vector3(0.0f, -0.2f, 0.0f), 0.32f);
    notice->maxWidth = 4.6f;
    prompt->noInternet->SetActive(false);
    return prompt;
}
}  // namespace

MenuNotEnoughCoins* BuildMenuNotEnoughCoins(engine::SceneObject* root, MenuTopBar* bar) {
    auto* p = Prompt<MenuNotEnoughCoins>(root, "MenuNotEnoughCoins", "Not Enough Coins", "fennic_coin",
                                         {"Small Coins", "Large Pile of Coins", "Pot of Gold"});
    // Set after Prompt has built the menu with a null bar; passing the bar in earlier would undo
    // that.
    p->topBar = bar;
    return p;
}

MenuNotEnoughGems* BuildMenuNotEnoughGems(engine::SceneObject* root, MenuTopBar* bar) {
    auto* p = Prompt<MenuNotEnoughGems>(root, "MenuNotEnoughGems", "Not Enough Gems", "fennic_gem",
                                        {"Small Gems", "Bag of Gems", "Chest of Gems"});
    p->topBar = bar;
    return p;
}

}  // namespace menus::layout
