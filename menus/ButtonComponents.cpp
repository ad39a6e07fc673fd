/*
 * Connects menu objects to the press, release and click events of their UI items. Handlers are
 * added in Start or OnEnable with the component passed as owner, and the later events swap
 * sprites, play a cue, raise a further event or hide the object. Only the sound controller keeps
 * its subscription id, because it has to unsubscribe on disable.
 */
#include "menus/ButtonComponents.h"

#include "engine/ui/UIWidgets.h"
#include "menus/RunHooks.h"

// ---------------------------------------------------------------- QVtk2dButton

void QVtk2dButton::Awake() {
    item_ = engine::Ref<engine::UIItem>(GetComponent<engine::UIItem>());
    sprite_ = engine::Ref<engine::UISprite>(GetComponent<engine::UISprite>());
}

void QVtk2dButton::Start() {
    // Without a pressed sprite no handler is added, so the click cue is skipped too.
    // AddExtraOnClickEvent does not depend on this check.
    if (pressName.empty()) return;
    engine::UIItem* item = UIItem();
    if (!item) return;
    item->onPress.Add([this] { OnDown(); }, this);
    item->onRelease.Add([this] { OnUp(); }, this);
    item->onClick.Add([this] { OnClicked(); }, this);
}

engine::UIItem* QVtk2dButton::UIItem() {
    // Looks again while the reference is empty, so a call before Awake still finds the item.
    if (!item_) item_ = engine::Ref<engine::UIItem>(GetComponent<engine::UIItem>());
    return item_.get();
}

engine::UISprite* QVtk2dButton::Sprite() {
    if (!sprite_) sprite_ = engine::Ref<engine::UISprite>(GetComponent<engine::UISprite>());
    return sprite_.get();
}

void QVtk2dButton::OnDown() {
    engine::UISprite* sprite = Sprite();
    if (!sprite) return;
    // Read afresh at each press and before the swap, so OnUp restores whatever sprite was showing
    // then, even if canPress changes during the hold.
    normName = sprite->spriteName();
    if (canPress) sprite->setSpriteName(pressName);
}

void QVtk2dButton::OnUp() {
    if (engine::UISprite* sprite = Sprite()) sprite->setSpriteName(normName);
}

void QVtk2dButton::OnClicked() {
    PlayCue(MenuCue::StandardUIClick);
}

void QVtk2dButton::AddExtraOnClickEvent() {
    if (engine::UIItem* item = UIItem())
        item->onClick.Add([this] { OnClick.Invoke(this, ButtonEventArgs{}); }, this);
}

// ---------------------------------------------------------------- ButtonEventHandler

void ButtonEventHandler::OnTouchUpInside() {
    onTouchUpInside.Invoke(this, ButtonEventArgs{});
}

// ---------------------------------------------------------------- ButtonSoundController

void ButtonSoundController::OnEnable() {
    if (!uiItem || ButtonType == BUTTON_TYPE::NONE) return;
    // At most one subscription, whatever the order of enables and disables.
    Unsubscribe();
    subscription_.item = uiItem;
    subscription_.id = uiItem->onClick.Add([this] { PlayClickSound(); }, this);
}

void ButtonSoundController::OnDisable() {
    if (!uiItem || ButtonType == BUTTON_TYPE::NONE) return;
    Unsubscribe();
}

void ButtonSoundController::Unsubscribe() {
    // Removal goes through the remembered item, not uiItem, so the handler leaves the item it was
    // added to even if uiItem has since been pointed elsewhere.
    if (engine::UIItem* item = subscription_.item.get()) item->onClick.Remove(subscription_.id);
    subscription_.item.reset();
}

void ButtonSoundController::PlayClickSound() {
    if (ButtonType == BUTTON_TYPE::STANDARD_BUTTON) PlayCue(MenuCue::StandardUIClick);
}

// ---------------------------------------------------------------- CloseBtn

void CloseBtn::Start() {
    if (engine::UIItem* item = close.get()) item->onClick.Add([this] { CloseClick(); }, this);
}

void CloseBtn::CloseClick() {
    sceneObject()->SetActive(false);
}
