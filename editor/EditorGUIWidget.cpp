/*
 * Draws a labelled number field whose text the caller owns, and parses that text only in the pass
 * where it was edited.
 */
#include "editor/EditorGUIWidget.h"

#include "editor/REGUIFloatWidget.h"
#include "engine/gui/GUI.h"

using engine::GUI;

float EditorGUIWidget::FloatArea(const std::string& title, std::string& text, float defaultValue) {
    GUI::BeginHorizontal();
    GUI::Label(title + ":");
    std::string typed = GUI::TextArea(text, {engine::GUIOption::Width(46)});
    GUI::EndHorizontal();
    if (typed == text) return defaultValue;
    // Stored before parsing, so input that is not yet a number stays in the field for further
    // typing.
    text = typed;
    float value = defaultValue;
    return REGUIFloatWidget::TryParse(text, value) ? value : defaultValue;
}
