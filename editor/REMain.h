#pragma once
// The track editor's scene component: it owns the editor's lists of segments and tiles, the
// selection and the camera, saves and loads the level documents, uploads what changed, hands a
// test track to the game scene, draws the phone screen and captures the engine log.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editor/RELog.h"
#include "editor/RESegmentInstance.h"
#include "editor/RETileData.h"
#include "editor/RETileInstance.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"

namespace engine {
class Camera;
class SceneObject;
class Texture2D;
}  // namespace engine
class csSmoothFollow;

class REMain : public engine::Behaviour {
public:
    using SegmentPtr = std::shared_ptr<RESegmentInstance>;
    using TilePtr = std::shared_ptr<RETileData>;
    using TileViewPtr = std::shared_ptr<RETileInstance>;
    using ObjectPtr = std::shared_ptr<REBaseInstance>;

    // The running controller: set at start, cleared when a test run starts.
    static inline REMain* Instance = nullptr;

    // --- what the editor hands to the game scene for a test run. The level readers, the runner and
    // the run controller read these; they are defined in this header so the run links nothing of the
    // editor.
    // Set while a test run started from the editor is on: the level readers take the editor's
    // in-memory documents and its marked segments.
    static inline bool IsInTestingMode = false;
    // The run speed chosen in the editor for a test run.
    static inline float TestingSpeed = 0.3f;
    // Set when the editor's speed is left at its lowest: the test run uses the normal speed curve.
    static inline bool IsIncrementingSpeed = false;
    static constexpr float MinTestingSpeed = 0.3f;
    static constexpr float MaxTestingSpeed = 0.55f;

    // Captured log lines, oldest first, at most RESettings::MaxDebugLogs.
    static inline std::deque<RELog> DebugLogs;
    // Uploads answered with anything but success (or never sent) in this process.
    static inline int FailedUploads = 0;
    // Test runs started in this process.
    static inline int TestRunsStarted = 0;

    // Base name of the two documents handed to the game scene.
    static constexpr const char* TempFileName = "tempeditorfile";
    // Base name of the level data shipped with the game, for the stand-alone save.
    static constexpr const char* LevelDataFileName = "Assets/Resources/JSON/LevelData/ServerData";
    static constexpr const char* TestingFileName = "testingfile";
    // Workspace items stand this far apart along x.
    static constexpr float WorkspaceSpacing = 79.98f;
    static constexpr float MinGridstep = 0.1f;

    REMain();
    ~REMain() override;

    // --- engine callbacks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPostRender() override;
    void OnGUI() override;
    void OnDestroy() override;

    // --- queued GUI work: run by the next frame step, last appended first
    std::vector<std::function<void()>> PendingGUIOperations;
    // The workspace must be laid out again.
    bool RequiresRefresh = false;
    // The pointer was over an editor panel during the last GUI pass.
    bool HasInteractedWithGUILastFrame = false;

    // --- selection
    void SetSelectedHeirarchyObject(const ObjectPtr& obj);
    void ScheduleSelectHeirarchyObject(const ObjectPtr& obj);
    bool IsObjectSelected(const REBaseInstance* obj) const;
    void UnselectObjectIfSelected(const REBaseInstance* obj);
    void UnselectAllObjects();
    const std::vector<ObjectPtr>& SelectedObjects() const { return m_SelectedHierarchyObjects; }
    void SetCameraTarget(const engine::Vector3& pos) { m_CameraTargetTargetPosition = pos; }

    // --- level lists
    const std::vector<SegmentPtr>& GetMasterSegmentList() const { return m_MasterSegments; }
    const std::vector<TilePtr>& GetMasterTileList() const { return m_MasterTiles; }
    const std::vector<SegmentPtr>& GetWorkspaceSegmentList() const { return m_WorkspaceSegments; }
    const std::vector<TileViewPtr>& GetWorkspaceTileList() const { return m_WorkspaceTiles; }

    SegmentPtr CreateNewSegment(const std::string& name);
    SegmentPtr CreateNewSegment();
    void CreateNewSegmentInWorkspace(const std::string& name);
    TileViewPtr CreateNewTile(const std::string& name);
    TileViewPtr CreateNewTile();
    void CreateNewTileInWorkspace(const std::string& name);
    void CreateNewTileInSegment(const SegmentPtr& segment, const std::string& name);
    void AddToWorkspace(const SegmentPtr& seg);
    void AddToWorkspace(const TileViewPtr& tile);
    void AddToWorkspace(const TilePtr& tile);
    void AddToSegment(const TilePtr& data);
    void AddNewTileWithDataToSegment(const TilePtr& tileData, const SegmentPtr& segment);
    void RemoveFromWorkspace(const SegmentPtr& seg);
    void RemoveFromWorkspace(const TileViewPtr& tile);
    void DeleteSegment(const SegmentPtr& seg);
    void DeleteTile(const TilePtr& tile);
    TilePtr GetTileByName(const std::string& name) const;
    SegmentPtr GetSegmentByName(const std::string& name) const;
    void OverwriteTileData(const TilePtr& /*source*/, const TilePtr& /*dest*/) {}
    // The master segments holding the tile, in list order, each once.
    std::vector<SegmentPtr> SegmentsUsingTile(const RETileData* tile) const;
    // Asks the level server to delete a tile, unless segments still use it: then nothing is sent
    // and the returned message names them. Empty when the request went out.
    std::string RequestDeleteTile(const TilePtr& tile);

    void OnTileLoad(const std::string& name, const std::string& tileData);
    void OnSegmentLoad(const std::string& name, const std::string& segmentData);
    void ParseTile(const nlohmann::json& tileNode);
    void ParseSegment(const std::string& name, const nlohmann::json& segmentNode);
    void ParseSegment(const nlohmann::json& segmentNode) { ParseSegment("", segmentNode); }
    void OnRenameSuccess(const std::string& src, const std::string& dest, bool isTile);
    void OnDeleteResponse(const std::string& name, bool isTile);

    // --- documents and test runs
    void Save(const std::string& filename) { Save(filename, true); }
    void Save(const std::string& filename, bool saveOnline);
    void Load(const std::string& filename);
    void StartTest();
    static void SaveForStandaloneBuild();

    // Something is changed and not yet stored on the server, or a request is still out.
    bool HasUnsavedWork() const;
    // Asks the level server for every record (the start and the screens' "Download").
    void RequestDownload();
    // What the screens say while a download this controller asked for brought nothing: why it
    // failed, or that the server holds nothing. Empty otherwise.
    std::string DownloadProblem() const;
    // In a test run every area draws only from the segments marked Test once one of them is
    // listed for a city or park area; names the run's start areas that would then be empty.
    std::string TestStartAreaWarning() const;
    bool HasEverDownloaded() const { return m_HasEverDownloaded; }
    bool IsAskingToQuit() const { return m_AskingToQuit; }
    float CameraZoom() const { return m_CameraZoom; }
    float CameraHeight() const { return m_CameraHeight; }
    csSmoothFollow* SmoothFollow() const;
    engine::SceneObject* CameraTarget() const;

    // Desktop drawing: the toolbox at the left edge and the workspace hierarchy at the right edge
    // (each true when the pointer is over it), the inspector of an object (none: nothing) and the
    // polygon-count warning.
    bool DrawToolbox();
    bool DrawHierarchy();
    void DrawInspectorWindow(REBaseInstance* obj);
    // The desktop layout, drawn instead of the phone screen in a landscape window: toolbox,
    // hierarchy, the inspector of the single selected object, warnings and status, the badge and
    // the floating windows last.
    void DrawDesktopFrame();
    static bool UsesDesktopFrame();
    void DrawPolyCountWarning();
    bool PolyWarning() const { return m_PolyWarning; }

    // Registers the log capture with the engine once per process.
    static void InitDebugLogging();
    static void DebugLogCallback(const std::string& condition, const std::string& stackTrace,
                                 engine::LogType type);

    // The statics of a fresh process (tests).
    static void ResetStatics();

private:
    void RunPendingOperations();
    void MoveCamera(float dt);
    void RunScheduledSelection();
    void RefreshWorkspace();
    void UpdatePolyCounts();
    void ReadGridAndSpeedKeys(float dt);
    void CheckScreenSize();
    void CheckEscape();
    void AddSelected(const ObjectPtr& obj);
    void Upload(const SegmentPtr& seg, const std::string& text);
    void Upload(const TilePtr& tile, const std::string& text);
    void MarkDownloaded();
    void DrawPhoneScreen();
    void DrawQuitQuestion();

    std::vector<SegmentPtr> m_MasterSegments;
    std::vector<TilePtr> m_MasterTiles;
    std::vector<SegmentPtr> m_WorkspaceSegments;
    std::vector<TileViewPtr> m_WorkspaceTiles;
    engine::Vector2 m_WorkspaceHierarchyScrollVector{0.0f};
    std::vector<ObjectPtr> m_SelectedHierarchyObjects;
    engine::Ref<engine::Camera> m_MainCamera;
    engine::Ref<csSmoothFollow> m_SmoothFollowCamera;
    engine::Ref<engine::SceneObject> m_CameraTarget;
    engine::Vector3 m_CameraTargetPosition{0.0f};
    engine::Vector3 m_CameraTargetTargetPosition{0.0f};
    float m_CameraZoom = 1.0f;
    float m_CameraHeight = 1.0f;
    std::shared_ptr<engine::Texture2D> m_DelvosFace;
    engine::Rect m_DelvosFaceRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_PolyWarning = false;
    engine::Vector2 m_ScreenSize{0.0f};
    bool m_HasEverDownloaded = false;
    std::chrono::system_clock::time_point m_LastUpdateTime{};
    ObjectPtr m_ScheduledSelectableObj;
    bool m_AskingToQuit = false;
    bool m_DownloadAsked = false;
    // Cleared when a test run starts: the rest of that frame step does nothing.
    bool m_Leaving = false;
};
