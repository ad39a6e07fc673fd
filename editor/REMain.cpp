/*
 * Runs the track editor's scene: the master lists of segments and tiles, the row of them shown in
 * the workspace, the selection, the camera and the captured log. Records come in from the level
 * server through the data store's callbacks, or from two files through Load, and in both cases
 * pass through ParseTile and ParseSegment. Save writes both files and can upload the changed
 * records, which count as changed until a successful answer finds them unaltered. Segments look up
 * their tiles by name in the master list, so tiles have to be read before segments. Update fixes
 * the order of work within a frame.
 */
#include "editor/REMain.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "editor/EditorDialogs.h"
#include "editor/REDataStore.h"
#include "editor/RESettings.h"
#include "editor/REUtility.h"
#include "engine/core/Application.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/physics/ClickPicking.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "foundation/io/QVFile.h"
#include "foundation/log/QVDebug.h"
#include "run/level/KDSegmentManager.h"
#include "run/runner/csSmoothFollow.h"

using engine::Input;
using engine::KeyCode;
using engine::Vector3;
using JP = REUtility::JSONParsing;
using Quorvel::IO::QVFile;

namespace {

// Zero means that no handler is registered; InitDebugLogging and ResetStatics both go by this.
int s_LogCallbackId = 0;

template <class T>
bool Holds(const std::vector<std::shared_ptr<T>>& list, const T* item) {
    // Compares addresses, so another object with the same name does not count as held.
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
}

}  // namespace

REMain::REMain() = default;

REMain::~REMain() {
    // Instance is cleared only by the controller it points to, because a newer one may already
    // have put itself there.
    if (Instance == this) Instance = nullptr;
}

// ------------------------------------------------------------------ engine callbacks

void REMain::Awake() {
    // Answers reach this controller only while it lives: a later scene's controller subscribes anew.
    engine::Ref<REMain> self(this);
    // The subscriptions have to be in place before Start asks for the download, since its records
    // arrive through these lists.
    auto& ds = REDataStore::Instance();
    ds.OnTileLoad.push_back([self](const std::string& n, const std::string& d) {
        if (REMain* m = self.get()) m->OnTileLoad(n, d);
    });
    ds.OnSegmentLoad.push_back([self](const std::string& n, const std::string& d) {
        if (REMain* m = self.get()) m->OnSegmentLoad(n, d);
    });
    ds.OnRenameSuccess.push_back([self](const std::string& s, const std::string& d, bool tile) {
        if (REMain* m = self.get()) m->OnRenameSuccess(s, d, tile);
    });
    ds.OnDeleteResponse.push_back([self](const std::string& n, bool tile) {
        if (REMain* m = self.get()) m->OnDeleteResponse(n, tile);
    });
}

void REMain::Start() {
    Instance = this;

    QVDebug::Log("InitCameraSettings");
    engine::Camera* cam = engine::Camera::main();
    m_MainCamera = engine::Ref<engine::Camera>(cam);
    if (cam) {
        // The camera itself is not steered from here: it follows a separate target object, and
        // MoveCamera moves and turns that target. Without a main camera the references stay empty,
        // and MoveCamera tests each one before using it.
        auto* follow = cam->sceneObject()->AddComponent<csSmoothFollow>();
        auto* target = engine::SceneObject::Create("Camera Target");
        m_CameraTarget = engine::Ref<engine::SceneObject>(target);
        follow->SetNewTarget(target->transform());
        follow->MaxDistance = 100.0f;
        follow->rotationDamping = RESettings::CameraRotationDamping;
        follow->heightDamping = RESettings::CameraHeightDamping;
        follow->distanceDamping = RESettings::CameraDistanceDamping;
        m_SmoothFollowCamera = engine::Ref<csSmoothFollow>(follow);
    } else {
        engine::Log::Warning("REMain: the editor scene has no main camera");
    }
    m_CameraZoom = 1.0f;
    m_CameraHeight = 1.0f;

    if (!IsInTestingMode) {
        QVDebug::Log("Load");
        RequestDownload();
    }
    InitDebugLogging();
    m_DelvosFace = engine::Resources::Load<engine::Texture2D>("Editor/Art/DelvoFace");
    RunEdit::BaseWindow::ReportRefreshRequired();
}

void REMain::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    engine::GUI::RemoveHook();  // the next scene draws no tool GUI
    engine::ClickPicking::Uninstall();
}

void REMain::Update() {
    if (IsInTestingMode) return;
    const float dt = engine::Time::deltaTime();
    // Queued operations go first, so that a selection or workspace change they make is picked up
    // by the camera and the refresh of this same frame. One of them may also start a test run,
    // which is why m_Leaving is tested right after.
    RunPendingOperations();
    if (m_Leaving) return;  // a test run started: the scene goes at the end of this frame
    // Has to come before RunScheduledSelection, which clears the HasInteractedWithGUILastFrame
    // flag that the scroll wheel test in here reads.
    MoveCamera(dt);
    RunScheduledSelection();
    if (RequiresRefresh) RefreshWorkspace();
    UpdatePolyCounts();
    // Walks a copy, so a selection change made inside _Update cannot break the loop; the copied
    // pointers also keep each object alive until it ends.
    for (const auto& obj : std::vector<ObjectPtr>(m_SelectedHierarchyObjects)) obj->_Update(dt);
    ReadGridAndSpeedKeys(dt);
    CheckScreenSize();
    CheckEscape();
}

void REMain::OnPostRender() {
    if (IsInTestingMode) return;
    for (const auto& obj : std::vector<ObjectPtr>(m_SelectedHierarchyObjects)) obj->_OnPostRender();
}

void REMain::RunPendingOperations() {
    // Last appended first; what the operations append waits for the next frame.
    std::vector<std::function<void()>> ops = std::move(PendingGUIOperations);
    PendingGUIOperations.clear();
    // Counts down from the end: with A and then B queued, B runs before A. The list was moved out
    // beforehand, so an operation that queues another does not touch the vector being walked.
    for (size_t i = ops.size(); i-- > 0;) {
        // Caught for each operation separately, so one that throws does not take the remaining
        // ones with it.
        try {
            if (ops[i]) ops[i]();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("REMain: a queued GUI operation failed: ") + e.what());
        }
    }
}

void REMain::MoveCamera(float dt) {
    if (!m_SelectedHierarchyObjects.empty()) {
        Vector3 sum(0.0f);
        for (const auto& obj : m_SelectedHierarchyObjects) sum += obj->_GetWorldPosition();
        // The camera heads for the mean position of the selected objects. With nothing selected
        // the division is skipped and the last goal stays in force.
        m_CameraTargetTargetPosition = sum / static_cast<float>(m_SelectedHierarchyObjects.size());
    }
    // Covers a share of the remaining way each frame, so the movement slows down near the goal: at
    // dt 0.02 the share is 0.2, and a gap of 10 shrinks to 8, then to 6.4.
    m_CameraTargetPosition =
        engine::math::Lerp(m_CameraTargetPosition, m_CameraTargetTargetPosition, dt * 10.0f);
    engine::SceneObject* target = m_CameraTarget.get();
    if (target) target->transform()->setPosition(m_CameraTargetPosition);

    // Keys pressed while a text field has the keyboard belong to that field and must not move the
    // camera.
    const bool keys = !engine::GUI::textInputActive();
    if (keys && target) {
        if (Input::GetKey(KeyCode::LeftArrow))
            target->transform()->Rotate(Vector3(0, 1, 0), RESettings::CameraRotationSpeed * dt, true);
        if (Input::GetKey(KeyCode::RightArrow))
            target->transform()->Rotate(Vector3(0, 1, 0), -RESettings::CameraRotationSpeed * dt, true);
    }
    float z = 0.0f;
    if (keys && Input::GetKey(KeyCode::UpArrow)) z -= dt;
    if (keys && Input::GetKey(KeyCode::DownArrow)) z += dt;
    // A scroll made over the GUI is meant for the GUI, so the wheel counts only when the flag is
    // down.
    if (!HasInteractedWithGUILastFrame) z += Input::mouseScrollDelta().y * -0.00003f;
    // The step grows with the current zoom, which makes zooming feel even at any distance: at zoom
    // 2 and z 0.02 it adds 0.04. Below 0.1 the factor stays at 0.1, so a close camera can still
    // back away at a usable pace. With the command or control key held only the height changes.
    if (!REUtility::CommandControlHeld()) m_CameraZoom += z * std::max(m_CameraZoom, 0.1f);
    m_CameraHeight += z * std::max(m_CameraHeight, 0.1f);
    if (m_CameraZoom <= 0.01f) m_CameraZoom = 0.01f;
    if (m_CameraHeight <= 0.01f) m_CameraHeight = 0.01f;
    if (csSmoothFollow* follow = m_SmoothFollowCamera.get()) {
        follow->height = m_CameraHeight * RESettings::CameraDefaultHeight;
        follow->TargetDistance = m_CameraZoom * RESettings::CameraDefaultDistance;
    }
    if (engine::Camera* cam = m_MainCamera.get(); cam && keys) {
        if (Input::GetKeyDown(KeyCode::P)) cam->orthographic = false;
        if (Input::GetKeyDown(KeyCode::O)) cam->orthographic = true;
    }
}

void REMain::RunScheduledSelection() {
    // A scheduled pick gives way when the GUI was used, so a click on a panel does not also select
    // the object behind it.
    if (!HasInteractedWithGUILastFrame && m_ScheduledSelectableObj)
        SetSelectedHeirarchyObject(m_ScheduledSelectableObj);
    // Dropped whether or not it was applied; otherwise a pick held back by the GUI would take
    // effect a frame later.
    m_ScheduledSelectableObj.reset();
    HasInteractedWithGUILastFrame = false;
}

// Lays the workspace out as one row, segments first and tiles after them, and closes the gaps left
// by removed entries. With two segments and one tile they stand at 0, 1 and 2 times
// WorkspaceSpacing.
void REMain::RefreshWorkspace() {
    for (size_t i = 0; i < m_WorkspaceSegments.size(); ++i) {
        m_WorkspaceSegments[i]->_Refresh();
        m_WorkspaceSegments[i]->_SetPosition(Vector3(static_cast<float>(i) * WorkspaceSpacing, 0, 0));
    }
    for (size_t j = 0; j < m_WorkspaceTiles.size(); ++j) {
        m_WorkspaceTiles[j]->_Refresh();
        m_WorkspaceTiles[j]->_SetPosition(
            Vector3(static_cast<float>(j + m_WorkspaceSegments.size()) * WorkspaceSpacing, 0, 0));
    }
    RequiresRefresh = false;
}

void REMain::UpdatePolyCounts() {
    for (const auto& seg : m_WorkspaceSegments) {
        int polys = seg->GetMaxPolys(RESettings::NumTilesToCheckForLimits);
        // A negative result is not taken as a count, and an unchanged count is not set again.
        if (polys >= 0 && polys != seg->MaxPolyCount()) seg->SetMaxPolyCount(polys);
    }
}

void REMain::ReadGridAndSpeedKeys(float dt) {
    if (engine::GUI::textInputActive()) return;  // the keys are being typed into a field
    // Scaled by dt, so holding the key for one second changes the step by 0.2 whatever the frame
    // rate.
    if (Input::GetKey(KeyCode::Minus)) RESettings::Gridstep -= 0.2f * dt;
    if (Input::GetKey(KeyCode::Equals)) RESettings::Gridstep += 0.2f * dt;
    if (Input::GetKey(KeyCode::Backspace)) RESettings::Gridstep = RESettings::GridStepDefault;
    // The grid is drawn stepping by it: it must stay above zero.
    RESettings::Gridstep = std::max(RESettings::Gridstep, MinGridstep);
    // The clamp lands exactly on MinTestingSpeed, the value at which StartTest switches to the
    // normal speed ramp.
    if (Input::GetKey(KeyCode::Comma)) TestingSpeed = std::max(TestingSpeed - 0.2f * dt, MinTestingSpeed);
    if (Input::GetKey(KeyCode::Period)) TestingSpeed = std::min(TestingSpeed + 0.2f * dt, MaxTestingSpeed);
}

void REMain::CheckScreenSize() {
    engine::Vector2 size(static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
    if (size == m_ScreenSize) return;
    m_ScreenSize = size;
    float tw = m_DelvosFace ? static_cast<float>(m_DelvosFace->width()) : 0.0f;
    float th = m_DelvosFace ? static_cast<float>(m_DelvosFace->height()) : 0.0f;
    // Places the picture against the left edge of the hierarchy panel: a screen 1600 wide, a panel
    // of 300 and a picture of 100 give x = 1200. Without the texture the rectangle has no size.
    m_DelvosFaceRect =
        engine::Rect(size.x - tw - static_cast<float>(RESettings::HierarchyWidth), 0.0f, tw, th);
    for (const auto& obj : std::vector<ObjectPtr>(m_SelectedHierarchyObjects)) obj->_OnScreenSizeChanged();
    RunEdit::BaseWindow::ReportResolutionChange();
}

bool REMain::HasUnsavedWork() const {
    // Any request still in flight counts, since it may carry an upload whose outcome is not known
    // yet; a running download therefore makes Escape ask as well.
    if (REDataStore::RequestsInProgress > 0) return true;
    return std::any_of(m_MasterSegments.begin(), m_MasterSegments.end(),
                       [](auto& s) { return s->IsDirty(); }) ||
           std::any_of(m_MasterTiles.begin(), m_MasterTiles.end(), [](auto& t) { return t->IsDirty(); });
}

void REMain::CheckEscape() {
    if (engine::GUI::textInputActive() || !Input::GetKeyDown(KeyCode::Escape)) return;
    // Quitting with changes not yet on the server would lose them: ask first.
    if (m_AskingToQuit || !HasUnsavedWork())
        engine::Application::Quit();
    else
        m_AskingToQuit = true;
}

csSmoothFollow* REMain::SmoothFollow() const {
    return m_SmoothFollowCamera.get();
}

engine::SceneObject* REMain::CameraTarget() const {
    return m_CameraTarget.get();
}

// ------------------------------------------------------------------ selection

void REMain::AddSelected(const ObjectPtr& obj) {
    // The object is listed and flagged before its focus callback runs, so the callback already
    // sees it as selected.
    m_SelectedHierarchyObjects.push_back(obj);
    obj->_Selected = true;
    obj->_OnGainedFocusInHeirarchy();
}

void REMain::SetSelectedHeirarchyObject(const ObjectPtr& obj) {
    if (!obj) return;
    // With the command or control key held the object is toggled and the rest of the selection
    // stays; without it the object replaces the whole selection.
    if (REUtility::CommandControlHeld()) {
        if (IsObjectSelected(obj.get()))
            UnselectObjectIfSelected(obj.get());
        else
            AddSelected(obj);
        return;
    }
    // Picking the one object already selected must not send it through losing and regaining focus.
    if (m_SelectedHierarchyObjects.size() == 1 && m_SelectedHierarchyObjects[0] == obj) return;
    UnselectAllObjects();
    AddSelected(obj);
}

void REMain::ScheduleSelectHeirarchyObject(const ObjectPtr& obj) {
    m_ScheduledSelectableObj = obj;
}

bool REMain::IsObjectSelected(const REBaseInstance* obj) const {
    return std::any_of(m_SelectedHierarchyObjects.begin(), m_SelectedHierarchyObjects.end(),
                       [&](const ObjectPtr& p) { return p.get() == obj; });
}

// Does nothing for an object that is not selected, so the remove and delete methods call it
// without asking first. The loop holds iterators into the selection, so _OnLostFocusInHeirarchy
// must not change that list.
void REMain::UnselectObjectIfSelected(const REBaseInstance* obj) {
    auto first = m_SelectedHierarchyObjects.end();
    for (auto it = m_SelectedHierarchyObjects.begin(); it != m_SelectedHierarchyObjects.end(); ++it)
        if (it->get() == obj) {
            (*it)->_Selected = false;
            (*it)->_OnLostFocusInHeirarchy();
            if (first == m_SelectedHierarchyObjects.end()) first = it;
        }
    if (first != m_SelectedHierarchyObjects.end()) m_SelectedHierarchyObjects.erase(first);
}

void REMain::UnselectAllObjects() {
    // The list is moved out first, so the callbacks below find an empty selection and may change
    // it without disturbing this loop.
    auto list = std::move(m_SelectedHierarchyObjects);
    m_SelectedHierarchyObjects.clear();
    for (const auto& obj : list) {
        obj->_Selected = false;
        obj->_OnLostFocusInHeirarchy();
    }
}

// ------------------------------------------------------------------ level lists

REMain::SegmentPtr REMain::CreateNewSegment(const std::string& name) {
    auto seg = std::make_shared<RESegmentInstance>();
    seg->SetName(name);
    // Goes into the master list before the save, because Save writes and uploads what that list
    // holds.
    m_MasterSegments.push_back(seg);
    Save(TempFileName, true);
    return seg;
}

REMain::SegmentPtr REMain::CreateNewSegment() {
    // The number is the count before the new one is added: with three segments held the name is
    // "New Segment 3".
    return CreateNewSegment("New Segment " + std::to_string(m_MasterSegments.size()));
}

void REMain::CreateNewSegmentInWorkspace(const std::string& name) {
    AddToWorkspace(CreateNewSegment(name));
}

REMain::TileViewPtr REMain::CreateNewTile(const std::string& name) {
    auto tile = std::make_shared<RETileData>();
    tile->Name = name;
    m_MasterTiles.push_back(tile);
    Save(TempFileName, true);
    // The master list holds the tile's data, while the caller gets a view sharing it. The view is
    // in no workspace or segment until the caller puts it there.
    return std::make_shared<RETileInstance>(tile);
}

REMain::TileViewPtr REMain::CreateNewTile() {
    return CreateNewTile("New Tile " + std::to_string(m_MasterTiles.size()));
}

void REMain::CreateNewTileInWorkspace(const std::string& name) {
    AddToWorkspace(CreateNewTile(name));
}

void REMain::CreateNewTileInSegment(const SegmentPtr& segment, const std::string& name) {
    if (!segment) return;
    TileViewPtr view = CreateNewTile(name);
    segment->AddTileToSegment(view);
    segment->_Expanded = true;
}

void REMain::AddToWorkspace(const SegmentPtr& seg) {
    if (!seg) return;
    // A segment can stand in the workspace once; adding it again only logs and asks for a refresh.
    // Tiles are not tested this way, because several views may show the same data.
    if (Holds(m_WorkspaceSegments, seg.get())) {
        QVDebug::Log("Workspace already contains this segment: " + seg->Name());
    } else {
        m_WorkspaceSegments.push_back(seg);
        // The segment is already in the list, so its index is the size minus one: the first lands
        // at 0.
        seg->_AddToScene(
            nullptr, Vector3(static_cast<float>(m_WorkspaceSegments.size() - 1) * WorkspaceSpacing, 0, 0));
        SetSelectedHeirarchyObject(seg);
    }
    RequiresRefresh = true;
}

void REMain::AddToWorkspace(const TileViewPtr& tile) {
    if (!tile) return;
    m_WorkspaceTiles.push_back(tile);
    tile->CurrentParent = nullptr;
    // Tiles continue the row after the segments, by the same rule as RefreshWorkspace: the first
    // tile after two segments lands at 2 times WorkspaceSpacing.
    tile->_AddToScene(nullptr,
                      Vector3(static_cast<float>(m_WorkspaceSegments.size() + m_WorkspaceTiles.size() - 1) *
                                  WorkspaceSpacing,
                              0, 0));
    SetSelectedHeirarchyObject(tile);
    RequiresRefresh = true;
}

void REMain::AddToWorkspace(const TilePtr& tile) {
    if (tile) AddToWorkspace(std::make_shared<RETileInstance>(tile));
}

void REMain::AddToSegment(const TilePtr& data) {
    // The target is the selection, so it has to be a single object and a segment; in any other
    // case nothing is added.
    if (m_SelectedHierarchyObjects.size() != 1) return;
    if (auto seg = std::dynamic_pointer_cast<RESegmentInstance>(m_SelectedHierarchyObjects[0]))
        AddNewTileWithDataToSegment(data, seg);
}

void REMain::AddNewTileWithDataToSegment(const TilePtr& tileData, const SegmentPtr& segment) {
    if (tileData && segment) segment->AddTileToSegment(tileData);
}

// Takes the segment out of view only. It stays in the master list and is still written by Save;
// DeleteSegment is what drops it from both lists.
void REMain::RemoveFromWorkspace(const SegmentPtr& seg) {
    if (!seg) return;
    auto it = std::find(m_WorkspaceSegments.begin(), m_WorkspaceSegments.end(), seg);
    if (it != m_WorkspaceSegments.end()) {
        m_WorkspaceSegments.erase(it);
        seg->_RemoveFromScene();
    }
    UnselectObjectIfSelected(seg.get());
    RequiresRefresh = true;
}

void REMain::RemoveFromWorkspace(const TileViewPtr& tile) {
    if (!tile) return;
    auto it = std::find(m_WorkspaceTiles.begin(), m_WorkspaceTiles.end(), tile);
    if (it != m_WorkspaceTiles.end()) {
        m_WorkspaceTiles.erase(it);
        tile->_RemoveFromScene();
    }
    UnselectObjectIfSelected(tile.get());
    RequiresRefresh = true;
}

// Changes the local lists only and sends nothing: OnDeleteResponse calls it once the server has
// answered.
void REMain::DeleteSegment(const SegmentPtr& seg) {
    if (!seg) return;
    UnselectObjectIfSelected(seg.get());
    auto w = std::find(m_WorkspaceSegments.begin(), m_WorkspaceSegments.end(), seg);
    if (w != m_WorkspaceSegments.end()) m_WorkspaceSegments.erase(w);
    auto m = std::find(m_MasterSegments.begin(), m_MasterSegments.end(), seg);
    if (m != m_MasterSegments.end()) m_MasterSegments.erase(m);
}

void REMain::DeleteTile(const TilePtr& tile) {
    if (!tile) return;
    // Several views may share this tile's data, so the whole list is searched. Counting down keeps
    // the entries still to be visited in place when one is erased.
    for (size_t i = m_WorkspaceTiles.size(); i-- > 0;) {
        if (m_WorkspaceTiles[i]->data != tile) continue;
        // Held in a local pointer because the erase may drop the last other owner, and the view is
        // still needed to unselect it.
        TileViewPtr view = m_WorkspaceTiles[i];
        m_WorkspaceTiles.erase(m_WorkspaceTiles.begin() + static_cast<long>(i));
        UnselectObjectIfSelected(view.get());
    }
    for (size_t i = m_MasterTiles.size(); i-- > 0;)
        if (m_MasterTiles[i] == tile) m_MasterTiles.erase(m_MasterTiles.begin() + static_cast<long>(i));
    // A segment still naming the tile would make the tiles document unreadable for the run.
    for (const auto& seg : SegmentsUsingTile(tile.get())) {
        // A segment may hold the same tile several times, so removal repeats until none is left.
        // The loop relies on each call taking out at least one entry.
        while (std::any_of(seg->Tiles().begin(), seg->Tiles().end(), [&](auto& t) { return t == tile; }))
            seg->RemoveTileFromList(tile.get());
        engine::Log::Warning("REMain: tile " + JP::Quoted(tile->Name) +
                             " was deleted on the server; segment " + JP::Quoted(seg->Name()) +
                             " no longer holds it");
    }
}

REMain::TilePtr REMain::GetTileByName(const std::string& name) const {
    for (const auto& t : m_MasterTiles)
        if (t->Name == name) return t;
    return nullptr;
}

REMain::SegmentPtr REMain::GetSegmentByName(const std::string& name) const {
    for (const auto& s : m_MasterSegments)
        if (s->Name() == name) return s;
    return nullptr;
}

// Tests the data pointer and not the name, so the answer holds even while a tile is being renamed.
// Each segment appears once, in master list order, however often it uses the tile.
std::vector<REMain::SegmentPtr> REMain::SegmentsUsingTile(const RETileData* tile) const {
    std::vector<SegmentPtr> out;
    for (const auto& seg : m_MasterSegments)
        if (std::any_of(seg->Tiles().begin(), seg->Tiles().end(), [&](auto& t) { return t.get() == tile; }))
            out.push_back(seg);
    return out;
}

// Returns the reason for a refusal, or an empty string once the request has been handed over. The
// tile stays in the lists until the server's answer reaches OnDeleteResponse.
std::string REMain::RequestDeleteTile(const TilePtr& tile) {
    if (!tile) return "No tile to delete.";
    auto users = SegmentsUsingTile(tile.get());
    if (!users.empty()) {
        std::string names;
        for (const auto& s : users) names += (names.empty() ? "" : ", ") + JP::Quoted(s->Name());
        std::string message = "Tile " + JP::Quoted(tile->Name) + " is used by " + names +
                              "; take it out of them before deleting it.";
        engine::Log::Warning("REMain: " + message);
        return message;
    }
    REDataStore::Instance().Delete(tile->Name, true);
    return {};
}

void REMain::MarkDownloaded() {
    m_HasEverDownloaded = true;
    m_LastUpdateTime = engine::Time::Now();
}

namespace {
// A downloaded record; a bad one throws, and the client skips it by name.
nlohmann::json ReadRecord(const std::string& text) {
    auto node = engine::ParseJsonWithin(text, REDataStore::kMaxRecordDepth);
    if (node.is_discarded())
        throw std::runtime_error("the record is not JSON (or nests deeper than " +
                                 std::to_string(REDataStore::kMaxRecordDepth) + " levels)");
    return node;
}
}  // namespace

void REMain::OnTileLoad(const std::string&, const std::string& tileData) {
    // The tile goes by the name inside its record; the name passed along is not used. A bad record
    // throws here, before MarkDownloaded, so the update time moves only for records that could be
    // read.
    ParseTile(ReadRecord(tileData));
    MarkDownloaded();
}

void REMain::OnSegmentLoad(const std::string& name, const std::string& segmentData) {
    ParseSegment(name, ReadRecord(segmentData));
    MarkDownloaded();
}

void REMain::ParseTile(const nlohmann::json& tileNode) {
    std::shared_ptr<RETileData> tile = RETileData::CreateFromJSONNode(tileNode);
    // A record just read counts as unchanged, so the next Save does not send it straight back.
    tile->SetIsDirty(false);
    // The tile already held wins over an incoming one of the same name, so a download does not
    // overwrite local edits, and the segments and views pointing at it stay valid.
    for (size_t i = m_MasterTiles.size(); i-- > 0;)
        if (m_MasterTiles[i]->Name == tile->Name) return;  // the held record stays
    m_MasterTiles.push_back(std::move(tile));
}

void REMain::ParseSegment(const std::string& name, const nlohmann::json& segmentNode) {
    // Tile names are resolved against the master list during this call, which is why both the
    // download and Load deliver the tiles first.
    std::shared_ptr<RESegmentInstance> seg = RESegmentInstance::CreateFromJSONNode(
        segmentNode, name, [this](const std::string& n) { return GetTileByName(n); });
    if (seg->ShouldTest()) QVDebug::Log("Should test: " + seg->Name());
    seg->SetIsDirty(false);
    m_MasterSegments.push_back(std::move(seg));
}

void REMain::OnRenameSuccess(const std::string& src, const std::string& dest, bool isTile) {
    if (isTile) {
        TilePtr tile = GetTileByName(src);
        if (!tile) return;
        tile->Name = dest;
        // The record is uploaded again too: its own "Name" is what the next download reads.
        tile->SetIsDirty(true);
        // Segment records refer to tiles by name, so those using this tile now have a different
        // text and have to be uploaded too. The save right below sends them all.
        for (const auto& seg : SegmentsUsingTile(tile.get())) seg->SetIsDirty(true);
        Save(TempFileName, true);
    } else if (SegmentPtr seg = GetSegmentByName(src)) {
        seg->SetName(dest);
    }
}

void REMain::OnDeleteResponse(const std::string& name, bool isTile) {
    if (isTile) {
        // The record is looked up by name when the answer arrives; if it has gone in the meantime,
        // nothing happens.
        if (TilePtr t = GetTileByName(name)) DeleteTile(t);
    } else if (SegmentPtr s = GetSegmentByName(name)) {
        DeleteSegment(s);
    }
}

// ------------------------------------------------------------------ documents and test runs

void REMain::Upload(const SegmentPtr& seg, const std::string& text) {
    // Held weakly, since the answer may arrive after the segment was deleted and a waiting request
    // should not keep it alive. The name is copied because the segment may be renamed before then.
    std::weak_ptr<RESegmentInstance> weak = seg;
    std::string name = seg->Name();
    REDataStore::Instance().Add(name, text, false, [weak, text, name](bool stored) {
        if (!stored) {
            // A static counter, and the callback captures no controller, so a failure is still
            // counted when the editor scene has been left.
            ++FailedUploads;
            engine::Log::Warning(
                "REMain: segment " + JP::Quoted(name) +
                " was not stored on the level server; it stays changed and goes with the next save");
            return;
        }
        // Clean only if nothing changed since the text was sent.
        if (auto s = weak.lock(); s && s->ConstructJSONString() == text) s->SetIsDirty(false);
    });
}

void REMain::Upload(const TilePtr& tile, const std::string& text) {
    std::weak_ptr<RETileData> weak = tile;
    std::string name = tile->Name;
    REDataStore::Instance().Add(name, text, true, [weak, text, name](bool stored) {
        if (!stored) {
            ++FailedUploads;
            engine::Log::Warning(
                "REMain: tile " + JP::Quoted(name) +
                " was not stored on the level server; it stays changed and goes with the next save");
            return;
        }
        // For example, text A is sent and the tile is edited to B before the answer: the texts
        // differ, the tile stays changed, and B goes with the next online save.
        if (auto t = weak.lock(); t && t->ConstructJSONString() == text) t->SetIsDirty(false);
    });
}

void REMain::Save(const std::string& filename, bool saveOnline) {
    QVDebug::Log("Save");
    std::string segments = R"({"Version":1,"Level":"default","Segments":[)";
    for (size_t i = 0; i < m_MasterSegments.size(); ++i) {
        const auto& seg = m_MasterSegments[i];
        std::string text = seg->ConstructJSONString();
        // The same text goes to the server and into the file. Uploading does not clear the changed
        // mark, so another online save before the answer sends the record again.
        if (saveOnline && seg->IsDirty()) Upload(seg, text);
        // The comma goes before every entry but the first, so an empty list still gives a valid
        // empty array.
        if (i) segments += ',';
        segments += text;
    }
    segments += "]}";
    QVFile::WriteAllText(filename + "_segments.json", segments);

    std::string tiles = R"({"Version":1,"Tiles":[)";
    for (size_t i = 0; i < m_MasterTiles.size(); ++i) {
        const auto& tile = m_MasterTiles[i];
        std::string text = tile->ConstructJSONString();
        if (saveOnline && tile->IsDirty()) Upload(tile, text);
        if (i) tiles += ',';
        tiles += text;
    }
    tiles += "]}";
    QVFile::WriteAllText(filename + "_tiles.json", tiles);
}

void REMain::Load(const std::string& filename) {
    const std::string tilesName = filename + "_tiles.json", segmentsName = filename + "_segments.json";
    // Both files are needed, since segments without their tiles could not be resolved.
    if (!QVFile::Exists(tilesName) || !QVFile::Exists(segmentsName)) {
        QVDebug::Log("Tile/Segment file doesn't exist");
        return;
    }
    nlohmann::json tiles, segments;
    // Both documents are parsed and checked before a record is taken from either, so a broken file
    // leaves the lists as they were.
    try {
        tiles = nlohmann::json::parse(QVFile::ReadAllText(tilesName));
        segments = nlohmann::json::parse(QVFile::ReadAllText(segmentsName));
        // contains is false for a document that is not an object at all, so such a file ends in
        // this error and does not reach the index operator.
        for (const char* key : {"Tiles"})
            if (!tiles.contains(key) || !tiles[key].is_array())
                throw std::runtime_error("no \"Tiles\" array");
        if (!segments.contains("Segments") || !segments["Segments"].is_array())
            throw std::runtime_error("no \"Segments\" array");
    } catch (const std::exception& e) {
        engine::Log::Warning("REMain: Error Loading [" + filename + "]: " + e.what());
        return;
    }
    for (const auto& t : tiles["Tiles"]) {
        // Caught for each record, so one unreadable tile costs only itself. A tile whose name is
        // already held is passed over by ParseTile.
        try {
            ParseTile(t);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("REMain: a tile of the document was skipped: ") + e.what());
        }
    }
    for (const auto& s : segments["Segments"]) {
        // Loading again must not hold a segment twice: the next save would write both.
        std::string name =
            s.is_object() && s.contains("Name") && s["Name"].is_string() ? s["Name"].get<std::string>() : "";
        if (GetSegmentByName(name)) continue;
        try {
            ParseSegment(s);
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("REMain: a segment of the document was skipped: ") + e.what());
        }
    }
}

void REMain::StartTest() {
    KDSegmentManager::EditorReset();
    // Load, rename and delete answers still on their way no longer reach this controller. The
    // uploads of the save below answer through callbacks of their own, so their results are still
    // heard.
    REDataStore::Instance().ClearCallbacks();
    // Has to happen before the scene goes, because the master lists belong to this controller.
    Save(TempFileName, true);
    // The speed bar's lowest place (or the keys' lowest value) asks for the normal ramp.
    IsIncrementingSpeed = TestingSpeed <= MinTestingSpeed;
    // From here on Update and OnPostRender return at once.
    IsInTestingMode = true;
    ++TestRunsStarted;
    RunEdit::BaseWindow::DestroyAllWindows();
    // With no Instance, an error logged during the test run is recorded but does not open the log
    // window.
    if (Instance == this) Instance = nullptr;
    m_Leaving = true;
    // Loaded at the end of this frame, so the rest of the frame still sees a whole editor.
    engine::World::LoadScene("main");
}

void REMain::SaveForStandaloneBuild() {
    // Writes the files only: false keeps the records from being uploaded. Without a live editor
    // nothing is written.
    if (Instance) Instance->Save(LevelDataFileName, false);
}

// ------------------------------------------------------------------ log capture

void REMain::InitDebugLogging() {
    if (s_LogCallbackId != 0) return;  // one handler for the process, however often the editor opens
    s_LogCallbackId = engine::Log::AddCallback(DebugLogCallback);
}

void REMain::DebugLogCallback(const std::string& condition, const std::string& stackTrace,
                              engine::LogType type) {
    RELog entry;
    entry.LType = type;
    entry.Message = type == engine::LogType::Exception ? condition + "\n" + stackTrace : condition;
    // Stored before the window opens, so the window can already show the message. Beyond
    // MaxDebugLogs the oldest entries are dropped from the front.
    DebugLogs.push_back(std::move(entry));
    if ((type == engine::LogType::Error || type == engine::LogType::Exception) && Instance)
        RunEdit::BaseWindow::GetWindow<RunEdit::DebugLogWindow>()->Open();
    while (DebugLogs.size() > static_cast<size_t>(RESettings::MaxDebugLogs)) DebugLogs.pop_front();
}

void REMain::ResetStatics() {
    // The handler is removed and the id set back to zero together; with the id left standing,
    // InitDebugLogging would take the handler as present and capture nothing.
    if (s_LogCallbackId != 0) engine::Log::RemoveCallback(s_LogCallbackId);
    s_LogCallbackId = 0;
    DebugLogs.clear();
    FailedUploads = 0;
    TestRunsStarted = 0;
    Instance = nullptr;
    IsInTestingMode = false;
    TestingSpeed = 0.3f;
    IsIncrementingSpeed = false;
}
