#pragma once
// Recognition of the first finger's strokes: swipes, taps and double taps.
#include "engine/maths/Maths.h"

class InputManager;

class Swipe {
public:
    enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

    // World units at depth 2 in front of the main camera.
    static constexpr float minSwipeDistance = 0.08f;

    engine::Vector3 swipeStart{0.0f};
    engine::Vector3 swipeEnd{0.0f};
    float swipeStartTime = 0.0f;
    float swipeEndTime = 0.0f;
};

class SwipeController {
public:
    static constexpr float doubleTapTime = 0.3f;

    // Reads this frame's first touch; raises taps and double taps on the hub and
    // returns the swipe recognised in this frame, if any.
    Swipe::SwipeDirection HandleControls(InputManager& inputManager);

    // The direction of a stroke that has passed the threshold (a tie counts as vertical).
    static Swipe::SwipeDirection DirectionOf(const engine::Vector3& delta);

private:
    bool hasSwipe_ = false;
    Swipe currentSwipe;
    float tapTime = 0.0f;
};
