/*
 * Draws a drop-down: a button with the selected item while closed, a one-column grid while open,
 * with current naming the open popup and isVisible following it at the end of each call.
 */
#include "editor/GUIPopup.h"

#include <algorithm>

#include "engine/gui/GUI.h"

using engine::GUI;

int GUIPopup::List(const engine::Rect&, const std::vector<std::string>& items, const engine::GUIStyle*,
                   const engine::GUIStyle* listStyle) {
    // An index from a record may lie outside the items: it would be read past the list.
    const int last = std::max(0, static_cast<int>(items.size()) - 1);
    selectedItemIndex = std::clamp(selectedItemIndex, 0, last);
    if (isVisible) {
        // The changed flag is cleared to see only the grid's pick, then merged back so an earlier
        // change is not lost.
        bool before = GUI::changed();
        GUI::setChanged(false);
        selectedItemIndex = std::clamp(GUI::SelectionGrid(selectedItemIndex, items, 1, listStyle), 0, last);
        bool picked = GUI::changed();
        GUI::setChanged(before || picked);
        if (picked) current = nullptr;
    }
    // Comes before the button, so that a press seen in the same pass can still open the list.
    if (GUI::currentEvent().type == engine::GUIEventType::MouseUp) current = nullptr;
    if (!isVisible && !items.empty()) {
        if (GUI::Button(items[static_cast<size_t>(selectedItemIndex)])) {
            if (isClicked) {
                isClicked = false;
            } else {
                current = this;
                isClicked = true;
            }
        }
    }
    isVisible = current == this;
    if (!isVisible) isClicked = false;
    return selectedItemIndex;
}
