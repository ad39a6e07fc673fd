#pragma once
// The track editor's constants, its adjustable values and the global coin settings that
// every coin row is baked with.
#include <functional>
#include <map>
#include <memory>

#include "engine/input/Input.h"
#include "engine/maths/Maths.h"

namespace engine {
struct GUIStyle;
class Material;
}  // namespace engine

class RESettings {
public:
    static constexpr int HierarchyWidth = 240;
    static constexpr int InspectorWidth = 270;
    static constexpr int InspectorHeight = 800;
    static constexpr int HeirarchyTabSize = 20;
    static constexpr int ToolboxWidth = 75;
    static constexpr int WindowHeaderHeight = 32;
    static constexpr int ExplorerWidth = 270;
    static constexpr int ExplorerHeight = 400;
    static constexpr int DialogWidth = 400;
    static constexpr int DialogHeight = 150;
    static constexpr int CoinDialogWidth = 200;
    static constexpr float CameraHeightDamping = 20.0f;
    static constexpr float CameraDistanceDamping = 20.0f;
    static constexpr float CameraRotationDamping = 20.0f;
    static constexpr float CameraDefaultHeight = 30.0f;
    static constexpr float CameraDefaultDistance = 30.0f;
    static constexpr float CameraRotationSpeed = 140.0f;
    static constexpr float CameraZoomSpeed = 1.0f;
    static constexpr float ObjectMoveSpeedZ = 8.0f;
    static constexpr float ObjectMoveSpeedY = 2.0f;
    static constexpr float ObjectMoveSpeedX = 4.0f;
    static constexpr float ObjectMoveSpeedRot = 50.0f;
    static constexpr float LaneWidth = 1.5f;
    static constexpr int PolyCountWarning = 25000;
    static constexpr int PolyCountError = 30000;
    static constexpr int NumTilesToCheckForLimits = 6;
    static constexpr float GridStepDefault = 1.5f;
    static constexpr int MaxDebugLogs = 5000;

    static inline engine::KeyCode CreateAndSelectModifier = engine::KeyCode::LeftShift;
    static inline float Gridstep = GridStepDefault;
    static inline engine::Color GridColor{0.5f, 0.5f, 0.5f, 0.5f};
    static inline engine::Color LineObstaclePositionColor{1.0f, 1.0f, 0.5f, 1.0f};
    static inline engine::Color BoundsColor{0.0f, 1.0f, 0.5f, 1.0f};

    // Global coin settings. Change them through the setters below, which raise
    // OnCoinSettingsChanged; coin rows read them whenever they compute their coins.
    static inline float CoinHeightCurve = 0.8f;
    static inline float CoinLength = 8.0f;
    static inline int CoinNumberPerSpawn = 4;

    // A value that is not finite is refused (false). The coin count is at least 1: a row
    // needs a coin to start from, and fewer would leave every row empty.
    static bool SetCoinHeightCurve(float value);
    static bool SetCoinLength(float value);
    static void SetCoinNumberPerSpawn(int value);

    // Raised when a global coin setting changes; Subscribe returns an id for Unsubscribe.
    static int SubscribeCoinSettingsChanged(std::function<void()> handler);
    static void UnsubscribeCoinSettingsChanged(int id);
    static void RaiseCoinSettingsChanged();

    // Made on first use: the bold label of selected rows and titles, the red button of deletes, and
    // the material of the lines drawn over the scene (vertex colours, alpha blended, no depth writes).
    static const engine::GUIStyle* LabelSelectedStyle();
    static const engine::GUIStyle* ButtonRedStyle();
    static const std::shared_ptr<engine::Material>& LineMaterial();

    // The values a process starts with, and no subscribers (for tests and a fresh editor).
    static void Reset();

private:
    static inline std::map<int, std::function<void()>> s_CoinSettingsHandlers;
    static inline int s_NextHandlerId = 1;
};
