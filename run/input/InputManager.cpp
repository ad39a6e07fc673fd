/*
 * Turns the first touch on the screen into swipes, taps and double taps. Each frame Update asks
 * the SwipeController for a direction and hands any swipe to OnTouchSwipe, while taps come back
 * through the manager passed to HandleControls. Readers poll, and reading consumes: GetSwipeData
 * removes the entry it returns and HasDoubleTapped clears its flag.
 */
#include "run/input/InputManager.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

engine::Ref<InputManager> InputManager::Instance;

void InputManager::Awake() {
    Instance = engine::Ref<InputManager>(this);
    swipeController = SwipeController();
}

void InputManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void InputManager::Update() {
    Swipe::SwipeDirection r = swipeController.HandleControls(*this);
    if (r != Swipe::SwipeDirection::None) OnTouchSwipe(r);
}

Swipe::SwipeDirection InputManager::GetSwipeData() {
    if (m_SwipeQueue.empty()) return Swipe::SwipeDirection::None;
    Swipe::SwipeDirection d = m_SwipeQueue.front();
    m_SwipeQueue.erase(m_SwipeQueue.begin());
    return d;
}

bool InputManager::HasDoubleTapped() {
    bool was = m_HasDoubleTapped;
    m_HasDoubleTapped = false;
    return was;
}

// The sideways distance must be strictly larger to win, so (3, -3) is Down, and a zero vector is
// None.
Swipe::SwipeDirection SwipeController::DirectionOf(const engine::Vector3& d) {
    Swipe::SwipeDirection vertical = d.y > 0.0f   ? Swipe::SwipeDirection::Up
                                     : d.y < 0.0f ? Swipe::SwipeDirection::Down
                                                  : Swipe::SwipeDirection::None;
    if (std::abs(d.x) > std::abs(d.y))
        return d.x > 0.0f ? Swipe::SwipeDirection::Right : Swipe::SwipeDirection::Left;
    return vertical;
}

namespace {
// A screen point at depth 2 in front of the main camera; without a camera the
// pixels themselves, which only a camera-less test would see.
engine::Vector3 AtDepth2(const engine::Vector3& screen) {
    if (engine::Camera* cam = engine::Camera::main())
        return cam->ScreenToWorldPoint({screen.x, screen.y, 2.0f});
    return screen;
}
}  // namespace

Swipe::SwipeDirection SwipeController::HandleControls(InputManager& inputManager) {
    using engine::TouchPhase;
    if (engine::Input::touchCount() <= 0) return Swipe::SwipeDirection::None;
    const engine::Touch touch = engine::Input::GetTouch(0);
    const float now = engine::Time::time();
    const engine::Vector3 at(touch.position.x, touch.position.y, 0.0f);
    if (touch.phase == TouchPhase::Began) {
        currentSwipe = Swipe();
        currentSwipe.swipeStart = at;
        currentSwipe.swipeStartTime = now;
        hasSwipe_ = true;
    }
    if (touch.phase != TouchPhase::Moved && touch.phase != TouchPhase::Ended &&
        touch.phase != TouchPhase::Canceled)
        return Swipe::SwipeDirection::None;
    // Once a swipe is reported, the rest of that touch is ignored until the next Began, so one
    // drag gives one swipe and no tap at its end.
    if (!hasSwipe_) return Swipe::SwipeDirection::None;
    currentSwipe.swipeEndTime = now;
    currentSwipe.swipeEnd = at;
    const float worldDistance =
        engine::math::Distance(AtDepth2(currentSwipe.swipeStart), AtDepth2(currentSwipe.swipeEnd));
    if (worldDistance >= Swipe::minSwipeDistance) {
        Swipe::SwipeDirection r = DirectionOf(currentSwipe.swipeEnd - currentSwipe.swipeStart);
        if (r == Swipe::SwipeDirection::None) return r;
        hasSwipe_ = false;
        return r;
    }
    // A cancelled touch never counts as a tap.
    if (touch.phase == TouchPhase::Ended) {
        inputManager.OnTouchTap(touch);
        // The single tap is reported first even when it completes a double. tapTime then moves on,
        // so a third quick tap makes another double with the second.
        if (now < tapTime + doubleTapTime) inputManager.OnTouchDoubleTap(touch);
        tapTime = now;
    }
    return Swipe::SwipeDirection::None;
}
