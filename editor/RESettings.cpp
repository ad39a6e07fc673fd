/*
 * Guards changes to the class-wide coin settings, tells subscribers when one really changes, and
 * hands out the styles and line material the editor shares. A setter checks or clamps its value,
 * stores it and then calls the handlers, so they already read the new setting.
 */
#include "editor/RESettings.h"

#include <cmath>

bool RESettings::SetCoinHeightCurve(float value) {
    if (!std::isfinite(value)) return false;
    // An equal value is accepted but raises nothing, so a handler that sets the same value again
    // cannot start an endless round.
    if (value != CoinHeightCurve) {
        CoinHeightCurve = value;
        RaiseCoinSettingsChanged();
    }
    return true;
}

bool RESettings::SetCoinLength(float value) {
    if (!std::isfinite(value)) return false;
    if (value != CoinLength) {
        CoinLength = value;
        RaiseCoinSettingsChanged();
    }
    return true;
}

void RESettings::SetCoinNumberPerSpawn(int value) {
    // 0 or -3 becomes 1 before the comparison, so with 1 already set neither raises anything.
    if (value < 1) value = 1;
    if (value != CoinNumberPerSpawn) {
        CoinNumberPerSpawn = value;
        RaiseCoinSettingsChanged();
    }
}

int RESettings::SubscribeCoinSettingsChanged(std::function<void()> handler) {
    int id = s_NextHandlerId++;
    s_CoinSettingsHandlers.emplace(id, std::move(handler));
    return id;
}

void RESettings::UnsubscribeCoinSettingsChanged(int id) {
    s_CoinSettingsHandlers.erase(id);
}

void RESettings::RaiseCoinSettingsChanged() {
    // A copy: a handler may unsubscribe itself or another.
    auto handlers = s_CoinSettingsHandlers;
    // The map is walked in id order, so handlers run in the order they subscribed; one added
    // during the round waits for the next.
    for (auto& [id, h] : handlers)
        if (h) h();
}

void RESettings::Reset() {
    CreateAndSelectModifier = engine::KeyCode::LeftShift;
    Gridstep = GridStepDefault;
    GridColor = {0.5f, 0.5f, 0.5f, 0.5f};
    LineObstaclePositionColor = {1.0f, 1.0f, 0.5f, 1.0f};
    BoundsColor = {0.0f, 1.0f, 0.5f, 1.0f};
    CoinHeightCurve = 0.8f;
    CoinLength = 8.0f;
    CoinNumberPerSpawn = 4;
    // No handler hears of the reset, and ids go on counting, so an id kept from before cannot
    // remove a later subscriber.
    s_CoinSettingsHandlers.clear();
}

#include "engine/gui/GUI.h"
#include "engine/render/Material.h"

const engine::GUIStyle* RESettings::LabelSelectedStyle() {
    static const engine::GUIStyle style = engine::GUIStyle::Bold();
    return &style;
}

const engine::GUIStyle* RESettings::ButtonRedStyle() {
    // Red on the GUI's blue button face reads poorly; on a face this dark the red stands out.
    static const engine::GUIStyle style = [] {
        engine::GUIStyle s = engine::GUIStyle::Colored(engine::Color::Red());
        s.hasBackground = true;
        s.background = engine::Color(0.16f, 0.03f, 0.03f, 1.0f);
        return s;
    }();
    return &style;
}

const std::shared_ptr<engine::Material>& RESettings::LineMaterial() {
    static const std::shared_ptr<engine::Material> material = [] {
        auto m = std::make_shared<engine::Material>(engine::ShaderKind::UnlitTransparent);
        m->name = "Lines/Colored Blended";
        return m;
    }();
    return material;
}
