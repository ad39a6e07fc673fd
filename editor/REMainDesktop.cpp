// The editor controller's desktop layout: toolbox, workspace hierarchy, inspector, warnings,
// status, badge and the floating windows.
#include <cstdio>

#include "editor/EditorDialogs.h"
#include "editor/Explorers.h"
#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "editor/REUtility.h"
#include "engine/core/Application.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"

using engine::GUI;
using engine::Rect;

namespace {
float W() {
    return static_cast<float>(engine::Screen::width());
}
float H() {
    return static_cast<float>(engine::Screen::height());
}
bool PointerIn(const Rect& r) {
    engine::Vector2 m = engine::Input::mousePosition();
    float y = H() - m.y;
    return m.x >= r.x && y >= r.y && m.x < r.x + r.width && y < r.y + r.height;
}
std::string Fixed(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

bool REMain::UsesDesktopFrame() {
    // A phone held upright gets the three-control screen; a landscape window the desktop layout.
    return engine::Screen::width() > engine::Screen::height();
}

bool REMain::DrawToolbox() {
    const Rect area(0, 0, RESettings::ToolboxWidth, H());
    const engine::GUIStyle box = engine::GUIStyle::Box();
    const engine::GUIOptions full{engine::GUIOption::ExpandWidth()};
    GUI::BeginArea(area, &box);
    if (GUI::Button("New Seg.", nullptr, full)) RunEdit::BaseWindow::GetWindow<RunEdit::CreateSegmentDialog>()->Open();
    if (GUI::Button("New Tile", nullptr, full)) {
        auto* dialog = RunEdit::BaseWindow::GetWindow<RunEdit::CreateTileDialog>();
        dialog->SegmentToAddTo.reset();
        dialog->Open();
    }
    GUI::Space(24);
    if (GUI::Button("Save", nullptr, full)) Save(TempFileName, true);
    if (GUI::Button("Load", nullptr, full)) Load(TempFileName);
    GUI::Space(24);
    if (GUI::Button("Coin Sett.", nullptr, full))
        RunEdit::BaseWindow::GetWindow<RunEdit::GlobalCoinSettingsWindow>()->Open();
    GUI::Space(24);
    if (GUI::Button("Segments", nullptr, full))
        RunEdit::BaseWindow::GetWindow<RunEdit::SegmentExplorerWindow>()->Open();
    if (GUI::Button("Tiles", nullptr, full)) RunEdit::BaseWindow::GetWindow<RunEdit::TileExplorerWindow>()->Open();
    GUI::Space(24);
    if (GUI::Button("Test", nullptr, full)) PendingGUIOperations.push_back([this] { StartTest(); });
    GUI::Space(24);
    if (GUI::Button("Logs", nullptr, full)) RunEdit::BaseWindow::GetWindow<RunEdit::DebugLogWindow>()->Open();
    GUI::EndArea();
    return PointerIn(area);
}

bool REMain::DrawHierarchy() {
    const float x = W() - RESettings::HierarchyWidth;
    const float header = RESettings::WindowHeaderHeight;
    const engine::GUIStyle box = engine::GUIStyle::Box();
    GUI::BeginArea(Rect(x, 0, RESettings::HierarchyWidth, header), &box);
    REUtility::Label("Workspace", RESettings::LabelSelectedStyle());
    GUI::EndArea();
    GUI::BeginArea(Rect(x, header, RESettings::HierarchyWidth, H() - header));
    GUI::BeginHorizontal(&box);
    m_WorkspaceHierarchyScrollVector = GUI::BeginScrollView(
        m_WorkspaceHierarchyScrollVector, {engine::GUIOption::Width(RESettings::HierarchyWidth - 16),
                                           engine::GUIOption::Height(H() - header - 16)}, &box);
    if (!m_WorkspaceSegments.empty() || !m_WorkspaceTiles.empty()) {
        for (const auto& seg : std::vector<SegmentPtr>(m_WorkspaceSegments)) seg->_DrawGUIInHierarchy(0);
        for (const auto& tile : std::vector<TileViewPtr>(m_WorkspaceTiles)) {
            tile->CurrentParent = nullptr;
            tile->_DrawGUIInHierarchy(0);
        }
    } else {
        GUI::Label("Add a new Segment / Tile to the workspace to get started. Use the toolbar to do so.", nullptr,
                   {engine::GUIOption::Width(RESettings::HierarchyWidth - 32)});
    }
    GUI::EndScrollView();
    GUI::EndHorizontal();
    GUI::EndArea();
    return PointerIn(Rect(x, 0, RESettings::HierarchyWidth, H()));
}

void REMain::DrawDesktopFrame() {
    bool over = DrawToolbox();
    over = DrawHierarchy() || over;
    if (m_SelectedHierarchyObjects.size() == 1) DrawInspectorWindow(m_SelectedHierarchyObjects[0].get());

    // Warnings and the status beside the toolbox, under the badge's row.
    const float left = RESettings::ToolboxWidth + 8;
    GUI::BeginArea(Rect(left, 4, W() - left - RESettings::HierarchyWidth - RESettings::InspectorWidth - 8, 200));
    if (REDataStore::IsDownloadingNewData)
        REUtility::Label("Downloading");
    else if (!m_HasEverDownloaded)
        REUtility::Label("No data downloaded");
    REUtility::Label("Cam Zoom: " + Fixed(m_CameraZoom, 2) + "   /   Cam Height: " + Fixed(m_CameraHeight, 2));
    REUtility::Label("Grid Size: " + Fixed(RESettings::Gridstep, 1));
    REUtility::Label("Testing Speeds: Min[" + Fixed(MinTestingSpeed, 3) + "] / Current[" + Fixed(TestingSpeed, 3) +
                     "] / Max[" + Fixed(MaxTestingSpeed, 3) + "]");
    REUtility::Label("Requests In Progress: " + std::to_string(REDataStore::RequestsInProgress));
    if (FailedUploads > 0) REUtility::Label("Failed uploads: " + std::to_string(FailedUploads));
    DrawPolyCountWarning();
    GUI::EndArea();

    if (m_DelvosFace) GUI::DrawTexture(m_DelvosFaceRect, m_DelvosFace);
    RunEdit::BaseWindow::DrawAllWindows();
    if (over) HasInteractedWithGUILastFrame = true;
}
