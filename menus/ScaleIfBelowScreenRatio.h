#pragma once
// Gives its object a fixed scale on squat screens: those whose height-to-width
// ratio is below minRatio. Checked each time the component is enabled; the
// scale is never set back.
#include "engine/core/Behaviour.h"

class ScaleIfBelowScreenRatio : public engine::Cloneable<ScaleIfBelowScreenRatio, engine::Behaviour> {
public:
    float minRatio = 0.0f;
    float XScale = 1.0f;
    float yScale = 1.0f;
    float zScale = 1.0f;

    // True when the screen is squat and the scale was applied.
    bool CheckScale();

protected:
    void OnEnable() override { CheckScale(); }
};
