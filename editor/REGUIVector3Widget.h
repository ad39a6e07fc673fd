#pragma once
// Three float fields X, Y and Z side by side; a component committed in the GUI raises
// OnPositionChanged with the whole vector.
#include <functional>
#include <vector>

#include "editor/REGUIFloatWidget.h"
#include "engine/maths/Maths.h"

class REGUIVector3Widget {
public:
    REGUIVector3Widget();

    void OnDraw();
    const engine::Vector3& Position() const { return m_Position; }
    // A vector lying apart from the stored one is stored and shown.
    void SetPosition(const engine::Vector3& position);
    void UpdateStrings();
    void SendOnPositionChanged(const engine::Vector3& position);

    std::vector<std::function<void(const engine::Vector3&)>> OnPositionChanged;

    REGUIFloatWidget& XWidget() { return m_XWidget; }
    REGUIFloatWidget& YWidget() { return m_YWidget; }
    REGUIFloatWidget& ZWidget() { return m_ZWidget; }

private:
    REGUIFloatWidget m_XWidget, m_YWidget, m_ZWidget;
    engine::Vector3 m_Position{0.0f};
};
