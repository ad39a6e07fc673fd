/*
 * Joins three float fields into one vector. OnDraw compares each field's committed value with the
 * stored component and raises the event on a difference, while SetPosition updates the fields
 * without raising it.
 */
#include "editor/REGUIVector3Widget.h"

#include "engine/gui/GUI.h"

REGUIVector3Widget::REGUIVector3Widget() : m_XWidget("X", 0.0f), m_YWidget("Y", 0.0f), m_ZWidget("Z", 0.0f) {}

void REGUIVector3Widget::OnDraw() {
    engine::GUI::BeginHorizontal();
    REGUIFloatWidget* widgets[3] = {&m_XWidget, &m_YWidget, &m_ZWidget};
    for (int i = 0; i < 3; ++i) {
        float v = widgets[i]->OnDraw();
        if (v != m_Position[i]) {
            m_Position[i] = v;
            SendOnPositionChanged(m_Position);
        }
    }
    engine::GUI::EndHorizontal();
}

void REGUIVector3Widget::SetPosition(const engine::Vector3& position) {
    engine::Vector3 d = position - m_Position;
    // Squared length: a move of 0.000001 gives 1e-12 and is ignored.
    if (glm::dot(d, d) < 1e-10f) return;
    m_Position = position;
    UpdateStrings();
}

void REGUIVector3Widget::UpdateStrings() {
    m_XWidget.SetValue(m_Position.x);
    m_YWidget.SetValue(m_Position.y);
    m_ZWidget.SetValue(m_Position.z);
}

void REGUIVector3Widget::SendOnPositionChanged(const engine::Vector3& position) {
    // Iterates over a copy, so a handler may change the subscriber list.
    for (auto handlers = OnPositionChanged; auto& h : handlers)
        if (h) h(position);
}
