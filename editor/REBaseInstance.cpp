/*
 * Gives the editor views their shared hierarchy row, their inspector header and the rectangles the
 * inspector is laid out in. Clicks do not change the selection while the GUI is being drawn; they
 * queue an operation in REMain instead. Each queued operation holds the view weakly, so a view
 * destroyed in the meantime is skipped.
 */
#include "editor/REBaseInstance.h"

#include <algorithm>

#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "editor/REUtility.h"
#include "engine/core/Application.h"
#include "engine/gui/GUI.h"

using engine::GUI;
using engine::Rect;

bool REBaseInstance::_IsSelectedInHierarchy() const {
    return REMain::Instance && REMain::Instance->IsObjectSelected(this);
}

void REBaseInstance::_OnClickedInHeirarchy() {
    REMain* main = REMain::Instance;
    if (!main) return;
    // A view that no shared_ptr owns gives an empty weak pointer here, and its queued click then
    // does nothing.
    std::weak_ptr<REBaseInstance> weak = weak_from_this();
    main->PendingGUIOperations.push_back([weak] {
        // The controller is looked up again because it may be gone by the time the operation runs.
        if (auto self = weak.lock(); self && REMain::Instance)
            REMain::Instance->SetSelectedHeirarchyObject(self);
    });
}

void REBaseInstance::DrawHierarchyRow(int level, bool expandable) {
    GUI::BeginHorizontal();
    GUI::Space(static_cast<float>(level * RESettings::HeirarchyTabSize));
    if (expandable && GUI::Button(_Expanded ? "-" : "+", nullptr,
                                  {engine::GUIOption::Width(20), engine::GUIOption::Height(20)}))
        _Expanded = !_Expanded;
    if (_Selected)
        REUtility::Label(_GetHeirarchyName(), RESettings::LabelSelectedStyle());
    else
        REUtility::Label(_GetHeirarchyName());
    // The test applies to the last control drawn, so it has to follow the label directly.
    REUtility::CheckLastGUIObjectMouseDown([this] { _OnClickedInHeirarchy(); });
    GUI::EndHorizontal();
    // Called after the row is closed, so children get rows of their own, and called even while
    // collapsed: an override has to check _Expanded itself.
    if (expandable) _DrawExpandedGUI(level + 1);
}

Rect REBaseInstance::InspectorHeaderRect() {
    const float W = static_cast<float>(engine::Screen::width()),
                H = static_cast<float>(engine::Screen::height());
    const float x = W - static_cast<float>(RESettings::HierarchyWidth + RESettings::InspectorWidth);
    const float y = std::max(0.0f, H - static_cast<float>(RESettings::InspectorHeight));
    return Rect(x, y, static_cast<float>(RESettings::InspectorWidth),
                static_cast<float>(RESettings::WindowHeaderHeight));
}

Rect REBaseInstance::InspectorBodyRect() {
    const float H = static_cast<float>(engine::Screen::height());
    Rect header = InspectorHeaderRect();
    const float top = header.y + header.height;
    // A header ending at 40 in a window 600 high leaves a body of 560; a window shorter than the
    // header gives 0, not a negative height.
    return Rect(header.x, top, header.width, std::max(0.0f, H - top));
}

void REBaseInstance::_DrawInspectorHeader(const std::string& inspectorName) {
    const engine::GUIStyle box = engine::GUIStyle::Box();
    GUI::BeginArea(InspectorHeaderRect(), &box);
    GUI::BeginHorizontal();
    GUI::Label(inspectorName, RESettings::LabelSelectedStyle());
    if (GUI::Button("_", nullptr, {engine::GUIOption::Width(24)})) {
        if (REMain* main = REMain::Instance) {
            std::weak_ptr<REBaseInstance> weak = weak_from_this();
            main->PendingGUIOperations.push_back([weak] {
                if (auto self = weak.lock(); self && REMain::Instance)
                    REMain::Instance->UnselectObjectIfSelected(self.get());
            });
        }
    }
    GUI::EndHorizontal();
    GUI::EndArea();
}
