#pragma once
// Slides a column (or row) of house-advert renderers back and forth, one advert at a
// time, and fills the renderers each time it is enabled.
#include <vector>

#include "engine/core/Behaviour.h"

class QVAdRenderer;

class HouseAdCarousel : public engine::Cloneable<HouseAdCarousel, engine::Behaviour> {
public:
    engine::Transform* adHolder = nullptr;
    bool verticalScrolling = true;
    float slideStepLength = 16.0f;
    float slideDuration = 3.0f;   // unscaled seconds
    float slideFrequency = 5.0f;  // game seconds between slides
    int adCount = 0;
    int adIndex = 0;
    bool isGoingRight = true;
    float targetPosition = 0.0f;
    float currentPosition = 0.0f;
    bool isFirstAd = true;
    std::vector<QVAdRenderer*> Ads;

    // One step of the ping-pong: direction, index and target.
    void CalculateNewPosition();

protected:
    void OnEnable() override;

private:
    engine::Routine Slide(bool vertical);
    void SetCoordinate(bool vertical, float value);
};
