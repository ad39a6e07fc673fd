/*
 * Builds the single and the mega gift box menus from one shared template, which lays out the card,
 * the animated box, the invisible tap button, the texts and a set of hidden reward models. Each
 * public builder then adds its own extra: a jackpot coin for the single box, a starburst and a
 * wider reward holder for the mega one. The icon size passed to the template also decides how long
 * the captions are. The box animation is prepared but never started here.
 */
#include "menus/layout/MenuGiftBoxLayout.h"

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/ui/UIDepth.h"
#include "menus/MenuGiftBox.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

namespace {
// The box's "Base Stack": it squashes, jumps, bursts open and sinks out of the reward's way.
std::shared_ptr<engine::AnimationClip> OpeningClip(float burst) {
    // A new clip is made for each call, because the burst size is written into its keys and
    // differs between users.
    auto clip = std::make_shared<engine::AnimationClip>();
    // The clip takes its name from the menu's base class, so both sides use one constant when it
    // is played by name.
    clip->name = GiftBoxMenuBase::kBaseStack;
    // Holds the last key once the clip ends, so the box stays small and low. Another wrap mode
    // could bring it back over the reward.
    clip->wrapMode = engine::WrapMode::ClampForever;
    auto& t = clip->Track("");
    // Each key is a time and a value. The box is wide and flat at 0.15, tall at the top of its
    // jump at 0.35, at its burst size at 0.7 and half size at 1.0. The position keys share the
    // times 0.35, 0.7 and 1.0, so shift both lists together.
    t.scale = {{0.0f, Vector3(1.0f)},
               {0.15f, Vector3(1.15f, 0.8f, 1.0f)},
               {0.35f, Vector3(0.9f, 1.2f, 1.0f)},
               {0.55f, Vector3(1.0f)},
               {0.7f, Vector3(burst)},
               {1.0f, Vector3(0.5f)}};
    t.position = {{0.0f, Vector3(0.0f)},
                  {0.35f, Vector3(0.0f, 0.3f, 0.0f)},
                  {0.7f, Vector3(0.0f)},
                  {1.0f, Vector3(0.0f, -0.95f, 0.0f)}};
    // Has to follow the keys, since they are assigned directly and the length depends on them. The
    // last key is at 1.0.
    clip->RecalculateLength();
    return clip;
}

engine::Animation* AnimatedSprite(engine::SceneObject* parent, const std::string& name,
                                  const std::string& sprite, Vector3 at, Vector2 size, float burst) {
    auto* obj = Object(parent, name, at);
    Sprite(obj, name + "Sprite", sprite, Vector3(0.0f), size);
    auto* animation = obj->AddComponent<engine::Animation>();
    // Otherwise the box could open as soon as it appears, before any tap.
    animation->playAutomatically = false;
    animation->AddClip(OpeningClip(burst));
    return animation;
}

// A reward's model: its icon and caption, kept switched off as a template.
engine::SceneObject* Template(engine::SceneObject* parent, const std::string& name, const std::string& sprite,
                              const std::string& caption, float size) {
    // Offsets and text height scale with the icon. At size 1.1 the caption sits at y = -0.682 with
    // a height of 0.297; at 0.48 it sits at about -0.3 with a height of 0.13.
    auto* obj = Object(parent, name);
    Sprite(obj, name + "Icon", sprite, Vector3(0.0f, 0.15f * size, -0.05f), Vector2(size));
    Label(obj, name + "Caption", caption, Vector3(0.0f, -0.62f * size, -0.05f), 0.27f * size);
    // The templates lie on top of each other at one spot, so one left on would show in the middle
    // of the card.
    obj->SetActive(false);
    return obj;
}

// A tap area over the box: the button draws nothing.
void Clear(engine::UIButton* b) {
    // Zero alpha hides the sprite while the button stays active to take taps; deactivating the
    // object would lose both.
    if (auto* sprite = b->sceneObject()->GetComponent<engine::UISprite>())
        sprite->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
}

// T must offer the fields filled below. An icon size under 1.0 also selects the short captions, so
// changing the size can change the wording.
template <class T>
T* Box(engine::SceneObject* root, const std::string& name, MenuTopBar* bar, const std::string& title,
       const std::string& boxSprite, float icon) {
    auto* menu = Menu<T>(root, name, bar, engine::UIDepth::Menus);
    menu->RequiresShadowBackground = true;
    menu->mainPanel = Object(menu->Panel, "MainPanel", Vector3(0.0f, 0.3f, 0.0f));
    Sprite(menu->mainPanel, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.4f, 6.0f));
    Label(menu->mainPanel, "Title", title, Vector3(0.0f, 2.4f, 0.0f), 0.56f);
    menu->boxAnimation = AnimatedSprite(menu->mainPanel, "boxAnimation", boxSprite, Vector3(0.0f, 0.5f, 0.0f),
                                        Vector2(2.4f), 1.1f);
    // Slightly larger than the 2.4 box and a little in front of it, so taps just past its edge
    // still count.
    menu->tapBtn = Button(menu->mainPanel, "tapBtn", "white", Vector3(0.0f, 0.5f, -0.02f), Vector2(2.6f));
    Clear(menu->tapBtn);
    // Clear below the closed box, which would otherwise cover the hint's top.
    menu->tapText =
        Label(menu->mainPanel, "tapText", "Tap to open!", Vector3(0.0f, -1.5f, 0.0f), 0.36f)->sceneObject();
    menu->youWon =
        Label(menu->mainPanel, "youWon", "You won!", Vector3(0.0f, 1.85f, 0.0f), 0.4f)->sceneObject();
    menu->BoxHolder = Object(menu->mainPanel, "BoxHolder", Vector3(0.0f, 0.2f, -0.1f));
    auto* templates = Object(menu->mainPanel, "RewardTemplates");
    menu->TokenOnePrefab = Template(templates, "TokenOnePrefab", "token_one", "Token", icon);
    menu->TokenTwoPrefab = Template(templates, "TokenTwoPrefab", "token_two", "Token", icon);
    menu->TokenThreePrefab = Template(templates, "TokenThreePrefab", "token_three", "Token", icon);
    // The mega box passes 0.48 and gets "500"; the single box passes 1.1 and gets "500 coins".
    const bool small = icon < 1.0f;  // three side by side: short captions
    menu->SmallCoinPrefab =
        Template(templates, "SmallCoinPrefab", "fennic_coin", small ? "500" : "500 coins", icon);
    menu->BigCoinPrefab =
        Template(templates, "BigCoinPrefab", "fennic_coin", small ? "5,000" : "5,000 coins", icon);
    menu->GemPrefab = Template(templates, "GemPrefab", "fennic_gem", "1 gem", icon);
    menu->ShieldPrefab = Template(templates, "ShieldPrefab", "shield", "Shield", icon);
    menu->HeadStartPrefab =
        Template(templates, "HeadStartPrefab", "store_boosterArrow", small ? "Boost" : "Head start", icon);
    menu->continueBtn = Button(menu->mainPanel, "ContinueButton", "btn_continue", Vector3(0.0f, -2.2f, 0.0f),
                               Vector2(2.9f, 0.96f));
    return menu;
}
}  // namespace

MenuGiftBox* BuildMenuGiftBox(engine::SceneObject* root, MenuTopBar* bar) {
    auto* gift = Box<MenuGiftBox>(root, "MenuGiftBox", bar, "Gift Box!", "giftbox", 1.1f);
    // Placed where the box stands, 0.03 nearer the viewer, with a stronger burst of 1.2. It
    // carries a clip of the same name as the box's, so both are played the same way.
    gift->jackpotAnimation = AnimatedSprite(gift->mainPanel, "jackpotAnimation", "fennic_coin",
                                            Vector3(0.0f, 0.5f, -0.03f), Vector2(2.0f), 1.2f);
    Label(gift->jackpotAnimation->sceneObject(), "JackpotText", "JACKPOT! 100,000",
          Vector3(0.0f, -1.3f, -0.01f), 0.4f);
    // Hides the coin together with its text, which is a child, until a jackpot is shown.
    gift->jackpotAnimation->sceneObject()->SetActive(false);
    return gift;
}

MenuMegaGiftBox* BuildMenuMegaGiftBox(engine::SceneObject* root, MenuTopBar* bar) {
    auto* mega = Box<MenuMegaGiftBox>(root, "MenuMegaGiftBox", bar, "Mega Gift Box!", "megabox", 0.48f);
    mega->starburst = Particles(mega->mainPanel, "starburst", Vector3(0.0f, 0.5f, -0.04f), 0.25f,
                                engine::Color(1.0f, 0.9f, 0.3f, 1.0f))
                          ->sceneObject();
    mega->starburst->SetActive(false);
    // The three places are half a unit apart: the holder spreads them over the panel.
    mega->BoxHolder->transform()->setLocalScale(Vector3(1.9f, 1.9f, 1.0f));
    return mega;
}

}  // namespace menus::layout
