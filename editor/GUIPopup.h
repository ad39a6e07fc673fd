#pragma once
// A drop-down list for the immediate-mode GUI: closed, the chosen item as a button; a click on it
// opens a one-column list of every item; picking an item, or any mouse release, closes it.
#include <string>
#include <vector>

#include "engine/maths/Maths.h"

namespace engine {
struct GUIStyle;
}

class GUIPopup {
public:
    // box and boxStyle are not used (the automatic layout places the controls). Returns the chosen
    // index after this frame's input; it always lies within items (0 for no items).
    int List(const engine::Rect& box, const std::vector<std::string>& items, const engine::GUIStyle* boxStyle,
             const engine::GUIStyle* listStyle);
    int GetSelectedItemIndex() const { return selectedItemIndex; }
    void SetSelectedItemIndex(int index) { selectedItemIndex = index; }
    bool IsOpen() const { return isVisible; }

private:
    int selectedItemIndex = 0;
    bool isVisible = false;
    bool isClicked = false;
    const GUIPopup* current = nullptr;
};
