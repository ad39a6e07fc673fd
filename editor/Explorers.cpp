/*
 * Lists the segments or tiles REMain holds, narrows them by a search term and acts on the one
 * selected. Each window keeps a pointer to REMain's master list and, for a search, its own list of
 * matches; Shown picks between the two. Clicks and typing go through Defer, which with a
 * controller running applies them at its next frame, so selection and search hold still while the
 * rows are drawn. A delete goes out as a request, and OnDeleteResponse clears the selection when
 * the answer names the selected entry.
 */
#include "editor/Explorers.h"

#include "editor/REDataStore.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "editor/REUtility.h"
#include "engine/core/Application.h"
#include "engine/gui/GUI.h"

using engine::GUI;
using engine::Rect;

namespace RunEdit {

namespace {
// Shown returns a reference, so the empty case needs lists that outlive the call.
const std::vector<std::shared_ptr<RESegmentInstance>> kNoSegments;
const std::vector<std::shared_ptr<RETileData>> kNoTiles;

Rect ExplorerRect() {
    return Rect(RESettings::ToolboxWidth,
                static_cast<float>(engine::Screen::height() - RESettings::ExplorerHeight),
                RESettings::ExplorerWidth, RESettings::ExplorerHeight);
}

// The left and top edges count as inside, the right and bottom do not: from x 10 with width 100,
// 10 is in and 110 is out.
bool Inside(const Rect& r, engine::Vector2 p) {
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

// The search row; a changed term is applied at the controller's next frame.
template <class Apply>
void SearchRow(const std::string& term, const Apply& apply) {
    GUI::BeginHorizontal();
    GUI::Label("Search:");
    std::string typed = GUI::TextField(term, {engine::GUIOption::Width(200)});
    GUI::EndHorizontal();
    if (typed != term) apply(typed);
}
}  // namespace

// ------------------------------------------------------------------ segments

SegmentExplorerWindow::SegmentExplorerWindow() {
    SetGeometry("Segment Explorer", ExplorerRect(), 245);
}

// Runs once a shared_ptr owns the window; in the constructor weak_from_this would give an empty
// handle. The store's callback holds the window weakly, so it does not keep a destroyed window
// alive and does nothing once it is gone.
void SegmentExplorerWindow::OnCreated() {
    std::weak_ptr<BaseWindow> weak = weak_from_this();
    REDataStore::Instance().OnDeleteResponse.push_back([weak](const std::string& name, bool isTile) {
        if (auto w = std::static_pointer_cast<SegmentExplorerWindow>(weak.lock()))
            w->OnDeleteResponse(name, isTile);
    });
}

void SegmentExplorerWindow::Open() {
    // Points at REMain's own list, so entries added later show without reopening; the list must
    // outlive this pointer.
    m_CachedMasterSegments = REMain::Instance ? &REMain::Instance->GetMasterSegmentList() : nullptr;
    m_SelectedSegment.reset();
    BaseWindow::Open();
}

void SegmentExplorerWindow::OnRequiresRefresh() {
    m_CachedMasterSegments = REMain::Instance ? &REMain::Instance->GetMasterSegmentList() : nullptr;
    m_SelectedSegment.reset();
}

const std::vector<std::shared_ptr<RESegmentInstance>>& SegmentExplorerWindow::Shown() const {
    if (!m_SearchTerm.empty()) return m_SearchList;
    return m_CachedMasterSegments ? *m_CachedMasterSegments : kNoSegments;
}

void SegmentExplorerWindow::ApplySearch(const std::string& term) {
    m_SearchTerm = term;
    if (term.empty()) return;  // the whole list shows; the last search list stays as it was
    m_SearchList.clear();
    if (!m_CachedMasterSegments) return;
    // Matches any part of the name, and letter case counts: "ridge" finds "Bridge", "bridge" does
    // not.
    for (const auto& s : *m_CachedMasterSegments)
        if (s->_GetHeirarchyName().find(term) != std::string::npos) m_SearchList.push_back(s);
}

void SegmentExplorerWindow::OnDeleteResponse(const std::string& name, bool isTile) {
    // Answers about tiles arrive here too, and a tile may share a segment's name, so the kind is
    // tested first.
    if (isTile || !m_SelectedSegment || m_SelectedSegment->Name() != name) return;
    // Erased before the reset below, which would leave nothing to compare the entries with.
    std::erase(m_SearchList, m_SelectedSegment);
    // The entry is gone from the server: adding it back from here would resurrect it.
    m_SelectedSegment.reset();
}

void SegmentExplorerWindow::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    SearchRow(m_SearchTerm, [&](const std::string& typed) { Defer([this, typed] { ApplySearch(typed); }); });
    const engine::GUIStyle box = engine::GUIStyle::Box();
    m_ScrollVector = GUI::BeginScrollView(m_ScrollVector, {engine::GUIOption::Height(250)}, &box);
    // Walks a copy, so a change to the list during the pass cannot break the loop, and the copied
    // pointers keep the rows alive.
    for (const auto& seg : std::vector<std::shared_ptr<RESegmentInstance>>(Shown())) {
        GUI::BeginHorizontal();
        // Written back at every draw; the segment marks itself changed when the value differs.
        seg->SetShouldTest(GUI::Toggle(seg->ShouldTest(), " Test"));
        GUI::Label(seg->_GetHeirarchyName(),
                   seg == m_SelectedSegment ? RESettings::LabelSelectedStyle() : nullptr);
        GUI::EndHorizontal();
        REUtility::CheckLastGUIObjectMouseDown([&, seg] {
            // Rows scrolled out of the visible part cannot be picked.
            if (Inside(m_ScrollViewRect, m_CurrentMousePos)) Defer([this, seg] { m_SelectedSegment = seg; });
        });
    }
    GUI::EndScrollView();
    // The row test reads this rectangle, so rows are judged by the last one stored; before the
    // first pass it is all zeros and Inside accepts no point.
    m_ScrollViewRect = GUI::GetLastRect();
    if (GUI::Button("Add To Workspace"))
        Defer([this] {
            // The selection is read when the action runs, not at the press, so it can be empty by
            // then.
            if (m_SelectedSegment && REMain::Instance) REMain::Instance->AddToWorkspace(m_SelectedSegment);
        });
    if (GUI::Button("Delete", RESettings::ButtonRedStyle()))
        Defer([this] {
            if (m_SelectedSegment) REDataStore::Instance().Delete(m_SelectedSegment->Name(), false);
        });
}

// ------------------------------------------------------------------ tiles

TileExplorerWindow::TileExplorerWindow() {
    SetGeometry("Tile Explorer", ExplorerRect(), 245);
}

void TileExplorerWindow::OnCreated() {
    std::weak_ptr<BaseWindow> weak = weak_from_this();
    REDataStore::Instance().OnDeleteResponse.push_back([weak](const std::string& name, bool isTile) {
        if (auto w = std::static_pointer_cast<TileExplorerWindow>(weak.lock()))
            w->OnDeleteResponse(name, isTile);
    });
}

void TileExplorerWindow::Open() {
    m_CachedMasterTiles = REMain::Instance ? &REMain::Instance->GetMasterTileList() : nullptr;
    m_SelectedTile.reset();
    m_DeleteMessage.clear();
    BaseWindow::Open();
}

const std::vector<std::shared_ptr<RETileData>>& TileExplorerWindow::Shown() const {
    if (!m_SearchTerm.empty()) return m_SearchList;
    return m_CachedMasterTiles ? *m_CachedMasterTiles : kNoTiles;
}

void TileExplorerWindow::ApplySearch(const std::string& term) {
    m_SearchTerm = term;
    // An empty term returns before the matches are touched, as Shown then uses the master list.
    if (term.empty()) return;
    m_SearchList.clear();
    if (!m_CachedMasterTiles) return;
    for (const auto& t : *m_CachedMasterTiles)
        if (t->Name.find(term) != std::string::npos) m_SearchList.push_back(t);
}

void TileExplorerWindow::OnDeleteResponse(const std::string& name, bool isTile) {
    // Leaves the selection alone when another tile was picked while the request was under way.
    if (!isTile || !m_SelectedTile || m_SelectedTile->Name != name) return;
    std::erase(m_SearchList, m_SelectedTile);
    m_SelectedTile.reset();
}

void TileExplorerWindow::_DrawWindow(int index) {
    BaseWindow::_DrawWindow(index);
    SearchRow(m_SearchTerm, [&](const std::string& typed) { Defer([this, typed] { ApplySearch(typed); }); });
    const engine::GUIStyle box = engine::GUIStyle::Box();
    m_ScrollVector = GUI::BeginScrollView(m_ScrollVector, {engine::GUIOption::Height(230)}, &box);
    for (const auto& tile : std::vector<std::shared_ptr<RETileData>>(Shown())) {
        GUI::Label(tile->Name, tile == m_SelectedTile ? RESettings::LabelSelectedStyle() : nullptr);
        REUtility::CheckLastGUIObjectMouseDown([&, tile] {
            if (Inside(m_ScrollViewRect, m_CurrentMousePos)) Defer([this, tile] { m_SelectedTile = tile; });
        });
    }
    GUI::EndScrollView();
    m_ScrollViewRect = GUI::GetLastRect();
    GUI::BeginHorizontal();
    // Both results are kept until the row is closed, so EndHorizontal runs whichever button was
    // pressed.
    bool toWorkspace = GUI::Button("Add To Workspace");
    bool toSegment = GUI::Button("Add To Segment");
    GUI::EndHorizontal();
    if (toWorkspace)
        Defer([this] {
            if (m_SelectedTile && REMain::Instance) REMain::Instance->AddToWorkspace(m_SelectedTile);
        });
    if (toSegment)
        Defer([this] {
            if (m_SelectedTile && REMain::Instance) REMain::Instance->AddToSegment(m_SelectedTile);
        });
    // An empty result replaces the message of an earlier refusal; with nothing selected the old
    // text stays.
    if (GUI::Button("Delete", RESettings::ButtonRedStyle()))
        Defer([this] {
            // Refused while segments use the tile: the run could not read a segment naming a lost tile.
            if (m_SelectedTile && REMain::Instance)
                m_DeleteMessage = REMain::Instance->RequestDeleteTile(m_SelectedTile);
        });
    if (!m_DeleteMessage.empty()) GUI::Label(m_DeleteMessage, nullptr, {engine::GUIOption::Width(240)});
}

}  // namespace RunEdit
