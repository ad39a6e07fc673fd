/*
 * Draws one power-up's remaining share as an icon and a row of lit segments.
 */
#include "menus/PowerBar.h"

void PowerBar::SetValues(PowerType type, float value) {
    engine::SceneObject* icons[] = {Magnet, Shield, DoubleJump, X2};
    for (auto* icon : icons)
        if (icon) icon->SetActive(false);
    if (auto* icon = icons[static_cast<int>(type)]) icon->SetActive(true);
    if (value <= 0.0f) {
        sceneObject()->SetActive(false);
        return;
    }
    sceneObject()->SetActive(true);
    const float count = static_cast<float>(bars.size());
    // With 5 segments and 0.5, indexes 0 to 2 light up (0, 0.2 and 0.4).
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i]) bars[i]->SetActive(static_cast<float>(i) / count < value);
}
