/*
 * Moves the advert holder between evenly spaced stops, turning round at the ends. Enabling resets
 * the state and starts one endless Slide routine, which alternates a pause with a move to the stop
 * chosen by CalculateNewPosition.
 */
#include "services/HouseAdCarousel.h"

#include "engine/core/Time.h"
#include "services/QVAdRenderer.h"

void HouseAdCarousel::OnEnable() {
    adCount = adHolder ? adHolder->childCount() : 0;
    isFirstAd = true;
    adIndex = 0;
    if (adHolder) {
        engine::Vector3 p = adHolder->localPosition();
        p.x = 0.0f;
        adHolder->setLocalPosition(p);
    }
    targetPosition = 0.0f;
    currentPosition = 0.0f;
    // Stops the routine of an earlier enable; two running at once would both advance adIndex and
    // pull the holder apart.
    StopAllRoutines();
    StartRoutine(Slide(verticalScrolling));
    for (QVAdRenderer* ad : Ads)
        if (ad) ad->Enable();
}

void HouseAdCarousel::CalculateNewPosition() {
    if (adIndex <= 0)
        isGoingRight = true;
    else if (adIndex >= adCount - 1)
        isGoingRight = false;
    // With three adverts and a step of 16 the index runs 1, 2, 1, 0 and the targets 16, 32, 16, 0.
    adIndex += isGoingRight ? 1 : -1;
    targetPosition = slideStepLength * static_cast<float>(adIndex);
}

void HouseAdCarousel::SetCoordinate(bool vertical, float value) {
    currentPosition = value;
    if (!adHolder) return;
    engine::Vector3 p = adHolder->localPosition();
    (vertical ? p.y : p.x) = value;
    adHolder->setLocalPosition(p);
}

engine::Routine HouseAdCarousel::Slide(bool vertical) {
    for (;;) {
        if (isFirstAd) {
            co_await engine::Seconds(slideFrequency);
            isFirstAd = false;
        }
        CalculateNewPosition();
        float start = 0.0f;
        if (adHolder) start = vertical ? adHolder->localPosition().y : adHolder->localPosition().x;
        float timer = 0.0f;
        while (timer < slideDuration) {
            // Linear: from 0 to 16 over 3 seconds, a timer of 1.5 gives 8. The last frame stops
            // short of the target, so the exact value is set after the loop.
            SetCoordinate(vertical, start + (targetPosition - start) * (timer / slideDuration));
            timer += engine::Time::unscaledDeltaTime();
            co_await engine::NextFrame();
        }
        SetCoordinate(vertical, targetPosition);
        co_await engine::Seconds(slideFrequency);
    }
}
