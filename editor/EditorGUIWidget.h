#pragma once
// A number field without state of its own: the caller keeps the text between GUI passes.
#include <string>

class EditorGUIWidget {
public:
    // Draws "title:" and a 46-pixel text area holding text. When the text was edited in this pass
    // it is stored back into text and its number returned (defaultValue when it is not a finite
    // number); when it was not, defaultValue.
    static float FloatArea(const std::string& title, std::string& text, float defaultValue);
};
