#pragma once
// Small components that menu objects carry beside their UI items: a button with a
// pressed sprite and the click cue, a click re-raised as a sender-and-arguments
// event, a click sound chosen by button type, and a close button.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIItems.h"

namespace engine {
class UISprite;
}

// The (empty) event data of the button events.
struct ButtonEventArgs {};

// Swaps to a pressed sprite while held and plays the standard click cue; both only
// when a pressed sprite is named.
class QVtk2dButton : public engine::Cloneable<QVtk2dButton, engine::Behaviour> {
public:
    using QVtk2dButtonOnClickDelegate = engine::EventList<engine::Object*, const ButtonEventArgs&>;

    std::string pressName;  // empty: no pressed look and no click cue
    bool canPress = true;
    std::string normName;  // the sprite shown when the press began
    QVtk2dButtonOnClickDelegate OnClick;

    void OnDown();
    void OnUp();
    void OnClicked();
    engine::UIItem* UIItem();
    engine::UISprite* Sprite();
    void EnablePress() { canPress = true; }
    void DisablePress() { canPress = false; }
    // Also raises OnClick, with this button as sender, on every click of the item.
    void AddExtraOnClickEvent();

    void RemapReferences(const engine::RefRemap& map) override {
        map.Apply(item_);
        map.Apply(sprite_);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::UIItem> item_;
    engine::Ref<engine::UISprite> sprite_;
};

// Re-raises the click of its UI item (bound in the scene to OnClick) as onTouchUpInside.
class ButtonEventHandler : public engine::Cloneable<ButtonEventHandler, engine::Behaviour> {
public:
    using BtnEventHandle = engine::EventList<engine::Object*, const ButtonEventArgs&>;
    BtnEventHandle onTouchUpInside;

    void OnClick() { OnTouchUpInside(); }
    virtual void OnTouchUpInside();
};

// Plays the click cue of its item by button type while enabled.
class ButtonSoundController : public engine::Cloneable<ButtonSoundController, engine::UIItemControl> {
public:
    enum class BUTTON_TYPE { STANDARD_BUTTON = 0, BACK_BUTTON = 1, NONE = 2 };
    BUTTON_TYPE ButtonType = BUTTON_TYPE::STANDARD_BUTTON;

    void PlayClickSound();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The live subscription; a copy of the component starts without one.
    struct Subscription {
        int id = 0;
        engine::Ref<engine::UIItem> item;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) { return *this; }
    };
    void Unsubscribe();
    Subscription subscription_;
};

// Hides its own object when its item is clicked.
class CloseBtn : public engine::Cloneable<CloseBtn, engine::Behaviour> {
public:
    engine::Ref<engine::UIItem> close;

    void CloseClick();
    void RemapReferences(const engine::RefRemap& map) override { map.Apply(close); }

protected:
    void Start() override;
};
