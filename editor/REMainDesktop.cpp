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
// Read afresh on each call, so the layout follows a resized window from the next draw on.
float W() {
    return static_cast<float>(engine::Screen::width());
}
float H() {
    return static_cast<float>(engine::Screen::height());
}
// Input measures y upward from the bottom edge while GUI rectangles measure it downward from the
// top, so y is flipped first: in a window 720 high, a pointer at y 700 tests as 20. The right and
// bottom edges are excluded, so two panels that share an edge never both claim the pointer.
bool PointerIn(const Rect& r) {
    engine::Vector2 m = engine::Input::mousePosition();
    float y = H() - m.y;
    return m.x >= r.x && y >= r.y && m.x < r.x + r.width && y < r.y + r.height;
}
// The status column between the toolbox and the inspector.
float StatusLeft() {
    return RESettings::ToolboxWidth + 8.0f;
}
// What remains after the toolbox, inspector and hierarchy columns, with a gap of 8 pixels at
// either end.
float StatusWidth() {
    return W() - StatusLeft() - RESettings::HierarchyWidth - RESettings::InspectorWidth - 8.0f;
}
// Gives a fixed number of decimals, where std::to_string would print six: Fixed(0.3f, 3) yields
// "0.300". snprintf cuts off anything longer than the buffer and still terminates it.
std::string Fixed(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

// The comparison is strict, so a square window gets the phone screen.
bool REMain::UsesDesktopFrame() {
    // A phone held upright gets the three-control screen; a landscape window the desktop layout.
    return engine::Screen::width() > engine::Screen::height();
}

bool REMain::DrawToolbox() {
    const Rect area(0, 0, RESettings::ToolboxWidth, H());
    // The panel is 75 pixels wide: a narrow margin and the small font let every label show whole.
    engine::GUIStyle box = engine::GUIStyle::Box();
    box.padding = 4.0f;
    const engine::GUIStyle small = engine::GUIStyle::Small();
    const engine::GUIOptions full{engine::GUIOption::ExpandWidth()};
    // Draws the button and reports its click in the same call, so each action below sits in the if
    // of its own button. The captured style and options are locals, so the lambda must not outlive
    // this function.
    auto button = [&](const char* text) { return GUI::Button(text, &small, full); };
    GUI::BeginArea(area, &box);
    if (button("New Seg.")) RunEdit::BaseWindow::GetWindow<RunEdit::CreateSegmentDialog>()->Open();
    if (button("New Tile")) {
        auto* dialog = RunEdit::BaseWindow::GetWindow<RunEdit::CreateTileDialog>();
        // The tile made from here belongs to no segment; one still set on the dialog would
        // otherwise carry over.
        dialog->SegmentToAddTo.reset();
        dialog->Open();
    }
    GUI::Space(24);
    // Save and Load share one base name, the one also used for the documents handed to the game
    // scene, so Load reads back what was last written under it.
    if (button("Save")) Save(TempFileName, true);
    if (button("Load")) Load(TempFileName);
    GUI::Space(24);
    if (button("Coin Sett.")) RunEdit::BaseWindow::GetWindow<RunEdit::GlobalCoinSettingsWindow>()->Open();
    GUI::Space(24);
    if (button("Segments")) RunEdit::BaseWindow::GetWindow<RunEdit::SegmentExplorerWindow>()->Open();
    if (button("Tiles")) RunEdit::BaseWindow::GetWindow<RunEdit::TileExplorerWindow>()->Open();
    GUI::Space(24);
    // Queued for the next frame step rather than run here, because starting a test tears down the
    // running controller while this GUI pass is still drawing.
    if (button("Test")) PendingGUIOperations.push_back([this] { StartTest(); });
    GUI::Space(24);
    if (button("Logs")) RunEdit::BaseWindow::GetWindow<RunEdit::DebugLogWindow>()->Open();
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
    // The scroll view returns its new position, which has to be stored and passed in again on the
    // next pass or the list would not stay scrolled.
    m_WorkspaceHierarchyScrollVector =
        GUI::BeginScrollView(m_WorkspaceHierarchyScrollVector,
                             {engine::GUIOption::Width(RESettings::HierarchyWidth - 16),
                              engine::GUIOption::Height(H() - header - 16)},
                             &box);
    if (!m_WorkspaceSegments.empty() || !m_WorkspaceTiles.empty()) {
        // Both loops walk a copy, so a row that adds or removes workspace items while it draws
        // cannot invalidate the iteration, and the copied pointers keep the items alive until the
        // loop ends.
        for (const auto& seg : std::vector<SegmentPtr>(m_WorkspaceSegments)) seg->_DrawGUIInHierarchy(0);
        for (const auto& tile : std::vector<TileViewPtr>(m_WorkspaceTiles)) {
            // These tiles stand in the workspace itself, so any parent left from being drawn under
            // a segment is cleared first.
            tile->CurrentParent = nullptr;
            tile->_DrawGUIInHierarchy(0);
        }
    } else {
        GUI::Label("Add a new Segment / Tile to the workspace to get started. Use the toolbar to do so.",
                   nullptr, {engine::GUIOption::Width(RESettings::HierarchyWidth - 32)});
    }
    GUI::EndScrollView();
    GUI::EndHorizontal();
    GUI::EndArea();
    // Covers the header and the list together, at full window height.
    return PointerIn(Rect(x, 0, RESettings::HierarchyWidth, H()));
}

void REMain::DrawDesktopFrame() {
    bool over = DrawToolbox();
    // The call stands left of the || on purpose: the other way round, short-circuiting would skip
    // drawing the hierarchy whenever the pointer is over the toolbox.
    over = DrawHierarchy() || over;
    // With nothing or several objects selected no inspector appears. Its pointer result is not
    // merged into the local flag, as DrawInspectorWindow sets the member itself.
    if (m_SelectedHierarchyObjects.size() == 1) DrawInspectorWindow(m_SelectedHierarchyObjects[0].get());

    // Warnings and the status beside the toolbox, under the badge's row.
    GUI::BeginArea(Rect(StatusLeft(), 4, StatusWidth(), 260));
    if (REDataStore::IsDownloadingNewData) {
        REUtility::Label("Downloading");
    } else if (!m_HasEverDownloaded) {
        // The same way out as the phone screen's full-screen button, with what went wrong.
        GUI::BeginHorizontal();
        REUtility::Label("No data downloaded");
        if (GUI::Button("Download")) PendingGUIOperations.push_back([this] { RequestDownload(); });
        GUI::EndHorizontal();
        // Stays empty until a download has been asked for through RequestDownload, so a fresh
        // start shows only the button.
        const std::string problem = DownloadProblem();
        if (!problem.empty()) {
            GUI::setColor(engine::Color(1.0f, 0.45f, 0.4f, 1.0f));  // a red that reads on the scene's grey
            GUI::Label(problem, nullptr, {engine::GUIOption::Width(StatusWidth() - 16.0f)});
            // The GUI colour persists across calls, so it goes back to white before the next label
            // is drawn.
            GUI::setColor(engine::Color::White());
        }
    }
    if (const std::string warning = TestStartAreaWarning(); !warning.empty()) {
        GUI::setColor(engine::Color::Yellow());
        GUI::Label(warning, nullptr, {engine::GUIOption::Width(StatusWidth() - 16.0f)});
        GUI::setColor(engine::Color::White());
    }
    REUtility::Label("Cam Zoom: " + Fixed(m_CameraZoom, 2) +
                     "   /   Cam Height: " + Fixed(m_CameraHeight, 2));
    REUtility::Label("Grid Size: " + Fixed(RESettings::Gridstep, 1));
    REUtility::Label("Testing Speeds: Min[" + Fixed(MinTestingSpeed, 3) + "] / Current[" +
                     Fixed(TestingSpeed, 3) + "] / Max[" + Fixed(MaxTestingSpeed, 3) + "]");
    REUtility::Label("Requests In Progress: " + std::to_string(REDataStore::RequestsInProgress));
    if (FailedUploads > 0) REUtility::Label("Failed uploads: " + std::to_string(FailedUploads));
    DrawPolyCountWarning();
    GUI::EndArea();

    if (m_DelvosFace) GUI::DrawTexture(m_DelvosFaceRect, m_DelvosFace);
    // Drawn after the panels so that the windows lie on top of them.
    RunEdit::BaseWindow::DrawAllWindows();
    // Only ever raises the flag; OnGUI then combines it with the GUI's own pointer test.
    if (over) HasInteractedWithGUILastFrame = true;
}

void REMain::DrawInspectorWindow(REBaseInstance* obj) {
    if (obj && obj->_DrawInspectorWindow()) HasInteractedWithGUILastFrame = true;
}

// Works the warning out anew on each draw from all master segments, whether or not they are in the
// workspace. The member flag doubles as the mark that the heading has been drawn, so the heading
// appears once, before the first segment over the limit, and not at all when there is none.
void REMain::DrawPolyCountWarning() {
    m_PolyWarning = false;
    for (const auto& seg : m_MasterSegments) {
        if (seg->MaxPolyCount() <= RESettings::PolyCountWarning) continue;
        if (!m_PolyWarning) {
            engine::GUI::setColor(engine::Color::White());
            REUtility::Label("####### Poly counts high on following segments ####### ");
        }
        m_PolyWarning = true;
        // Both limits are exclusive: a count equal to PolyCountWarning is not listed, and one
        // equal to PolyCountError is still yellow.
        engine::GUI::setColor(seg->MaxPolyCount() > RESettings::PolyCountError ? engine::Color::Red()
                                                                               : engine::Color::Yellow());
        REUtility::Label("'" + seg->Name() +
                         "' Sequential Poly Count: " + std::to_string(seg->MaxPolyCount()));
    }
    engine::GUI::setColor(engine::Color::White());
}
