/*
 * Scales the object when height divided by width falls strictly below minRatio.
 */
#include "menus/ScaleIfBelowScreenRatio.h"

#include "engine/core/Application.h"

bool ScaleIfBelowScreenRatio::CheckScale() {
    float ratio = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    // An equal or NaN ratio leaves the scale alone.
    if (!(ratio < minRatio)) return false;
    transform()->setLocalScale(engine::Vector3(XScale, yScale, zScale));
    return true;
}
