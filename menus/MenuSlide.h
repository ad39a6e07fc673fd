#pragma once
// The two-panel slide of the store, shop and free-reward menus: in from the right (the
// bottom panel from below), out to the left with the menu-back sound, 0.4 s each; the
// navigation runs after the slide-out.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"
#include "foundation/utility/QVUtility.h"
#include "menus/IMenu.h"
#include "menus/RunHooks.h"

struct MenuSlide {
    engine::SceneObject* main = nullptr;
    engine::SceneObject* bottom = nullptr;
    engine::Vector3 origMain{0.0f};
    engine::Vector3 origBottom{0.0f};

    void Capture(engine::SceneObject* mainPanel, engine::SceneObject* bottomPanel) {
        main = mainPanel;
        bottom = bottomPanel;
        if (main) origMain = main->transform()->localPosition();
        if (bottom) origBottom = bottom->transform()->localPosition();
    }
    void In() const {
        if (main) {
            main->transform()->setLocalPosition(origMain + IMenu::RightOffset);
            QVUtility::TweenPositionEaseInOut(main, IMenu::TWEEN_POSITION_TIME, origMain);
        }
        if (bottom) {
            bottom->transform()->setLocalPosition(origBottom + IMenu::DownOffset);
            QVUtility::TweenPositionEaseInOut(bottom, IMenu::TWEEN_POSITION_TIME, origBottom);
        }
    }
    // Run on the menu: animating is set for the slide and cleared after done.
    engine::Routine Out(bool& animating, std::function<void()> done) const {
        PlayCue(MenuCue::MenuBack);
        animating = true;
        if (main)
            QVUtility::TweenPositionEaseInOut(main, IMenu::TWEEN_POSITION_TIME, origMain + IMenu::LeftOffset);
        if (bottom)
            QVUtility::TweenPositionEaseInOut(bottom, IMenu::TWEEN_POSITION_TIME,
                                              origBottom + IMenu::DownOffset);
        co_await engine::Seconds(IMenu::TWEEN_POSITION_TIME);
        if (done) done();
        animating = false;
    }
};
