/*
 * Draws a labelled text field and turns its text into a float when editing ends. OnDraw leaves the
 * text alone while the field has the keyboard and parses it on a later draw, once focus is gone
 * and the text differs from the one last handled. Text that does not parse stays on show while the
 * former value is still returned.
 */
#include "editor/REGUIFloatWidget.h"

#include <charconv>
#include <cmath>

#include "editor/REUtility.h"
#include "engine/core/Random.h"
#include "engine/gui/GUI.h"

using engine::GUI;

REGUIFloatWidget::REGUIFloatWidget(const std::string& name, float value)
    : m_TextString(REUtility::JSONParsing::FloatText(std::isfinite(value) ? value : 0.0f)),
      m_UniqueName("REGUIFloatWidget" + name + std::to_string(engine::Random::Range(0, 999999999))),
      m_Name(name),
      m_Value(std::isfinite(value) ? value : 0.0f) {}

bool REGUIFloatWidget::TryParse(const std::string& text, float& out) {
    size_t a = text.find_first_not_of(" \t\r\n"), b = text.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return false;
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    // from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over first.
    if (*first == '+') ++first;
    float v = 0.0f;
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // The ptr test refuses a number with a tail: "1.5x" stops at the x. from_chars also reads
    // "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

float REGUIFloatWidget::OnDraw() {
    GUI::BeginHorizontal();
    REUtility::Label(m_Name + ":");
    // The focus test below must compare with this same string, as the draw counter has already
    // moved on.
    const std::string controlName = "REGUIFloatWidget" + std::to_string(REUtility::DrawCalls++);
    GUI::SetNextControlName(controlName);
    m_TextString = GUI::TextField(m_TextString, {engine::GUIOption::Width(46)});
    GUI::EndHorizontal();

    bool focused = GUI::GetNameOfFocusedControl() == controlName;
    if (focused) {
        bool lineBreak = false;
        for (size_t p; (p = m_TextString.find_first_of("\r\n")) != std::string::npos;) {
            m_TextString.erase(p, 1);
            lineBreak = true;
        }
        // The keypad's Enter arrives as Return.
        if (lineBreak || GUI::currentEvent().keyCode == engine::KeyCode::Return) {
            GUI::DropKeyboardFocus();
            focused = false;
        }
    }
    if (focused || m_TextString == m_PreviousTextString) return m_Value;
    float v;
    if (TryParse(m_TextString, v)) m_Value = v;
    m_PreviousTextString = m_TextString;
    return m_Value;
}

void REGUIFloatWidget::SetValue(float value) {
    if (!std::isfinite(value)) return;
    m_Value = value;
    m_TextString = REUtility::JSONParsing::FloatText(value);
}

void REGUIFloatWidget::ParseTextValue(const std::string& text) {
    m_TextString = text;
    float v;
    if (TryParse(text, v)) m_Value = v;
    m_PreviousTextString = text;
}
