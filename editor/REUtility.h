#pragma once
// Small helpers of the track editor, and the text routines its record writers and readers share.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/maths/Maths.h"

namespace engine {
class SceneObject;
struct GUIStyle;
}  // namespace engine
class REBaseInstance;

class REUtility {
public:
    // Counts draws of the editor's text widgets, so each names its field uniquely in a pass.
    static inline int DrawCalls = 0;
    // True while the left or the right Shift key is held down.
    static bool ShiftHeld();
    // True while a Ctrl or a Command key (either side) is held down.
    static bool CommandControlHeld();
    // The text in white outlined in black, in the GUI's automatic layout.
    static void Label(const std::string& text);
    // The text with a black shadow a pixel down and right, in the style, in the automatic layout.
    static void Label(const std::string& text, const engine::GUIStyle* style);
    // For each mouse button (0, 1, 2) that went down this frame over the last laid-out control,
    // runs the action once.
    static void CheckLastGUIObjectMouseDown(const std::function<void()>& act);

    // Every mesh filter on the object and its active children gets a mesh collider of its mesh
    // (when its object has none).
    static void ApplyMeshCollidersToGameObject(engine::SceneObject* go);
    // Every collider's object on the object and its active children gets a selector pointing at obj.
    static void ApplyMouseSelectorsToGameObject(engine::SceneObject* go,
                                                const std::shared_ptr<REBaseInstance>& obj);
    // The triangles of every mesh filter on the object and its active children.
    static int CalculateObjectTriangleCount(engine::SceneObject* go);
    // The world bounds of every collider on the object and its active children, together with the
    // origin (both start at zero).
    static void CalculateColliderBounds(engine::SceneObject* go, engine::Vector3& minBounds,
                                        engine::Vector3& maxBounds);

    // Records are written by plain concatenation with no white space and "." as the decimal point.
    class JSONParsing {
    public:
        // The default when the node is missing, not an object or lacks the key (a null or an
        // empty text counts as lacking it, as the run reads the records); otherwise the
        // value read as the level records hold it (numbers and flags are usually texts).
        // A text that is not a number reads as 0; a flag text other than True/False counts as
        // true when it is not empty.
        static bool SafeParse(const nlohmann::json* node, std::string_view key, bool fallback);
        static int SafeParse(const nlohmann::json* node, std::string_view key, int fallback);
        static float SafeParse(const nlohmann::json* node, std::string_view key, float fallback);
        // A vector text that is not three numbers throws std::runtime_error.
        static engine::Vector3 SafeParse(const nlohmann::json* node, std::string_view key,
                                         const engine::Vector3& fallback);

        // "x,y,z": the first three comma-separated parts; fewer, or a part that is not a
        // finite number, throws std::runtime_error.
        static engine::Vector3 JSONToVec3(std::string_view text);
        // The three parts with two decimals, in double quotes: "1.50,0.00,-2.25".
        static std::string Vec3ToJSON(const engine::Vector3& v);

        static void AppendKeyValueJSONPair(std::string_view key, std::string_view value,
                                           std::string& builder);
        static void AppendKeyValueJSONPair(std::string_view key, const char* value, std::string& builder);
        static void AppendKeyValueJSONPair(std::string_view key, const std::string& value,
                                           std::string& builder);
        static void AppendKeyValueJSONPair(std::string_view key, int value, std::string& builder);
        static void AppendKeyValueJSONPair(std::string_view key, float value, std::string& builder);
        static void AppendKeyValueJSONPair(std::string_view key, const engine::Vector3& value,
                                           std::string& builder);
        static void AppendKeyValueJSONPair(std::string_view key, bool value, std::string& builder);

        // A text as a JSON string, quotes included: '"' and '\' escaped, and every control
        // character as \u00XX, so a name typed with a tab or a line break keeps the record valid.
        static std::string Quoted(std::string_view text);
        // The float's short general form (up to seven significant digits, no trailing zeros).
        // A value that is not finite throws std::invalid_argument: it has no JSON form.
        static std::string FloatText(float value);
        // Two decimals, as in vector texts and coin row offsets; not finite throws as above.
        static std::string FixedText(float value);
        // Whether every part of the vector is finite.
        static bool IsFinite(const engine::Vector3& v);
        // Vectors lying less than 0.00001 apart count as equal.
        static bool SameVector(const engine::Vector3& a, const engine::Vector3& b);
    };
};
