#pragma once
// The editor's retained number field: a label and a text field holding a float. What is typed is
// committed only when the field gives up the keyboard (Return, Enter, or a click elsewhere).
#include <string>

class REGUIFloatWidget {
public:
    REGUIFloatWidget(const std::string& name, float value);

    // Draws the label and the field; returns the committed value.
    float OnDraw();
    // Stores the value and shows its short text.
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    // Shows the text and commits it when it is a finite number; either way it counts as parsed.
    void ParseTextValue(const std::string& text);

    const std::string& Text() const { return m_TextString; }
    const std::string& Name() const { return m_Name; }

    // A decimal number with optional white space around it; false for anything else, and for
    // values that are not finite (they have no form in the level records).
    static bool TryParse(const std::string& text, float& out);

private:
    std::string m_TextString;
    std::string m_PreviousTextString;
    std::string m_UniqueName;
    std::string m_Name;
    float m_Value = 0.0f;
};
