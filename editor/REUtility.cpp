/*
 * Converts record fields to and from JSON text and does small GUI and scene jobs for the track
 * editor. Reading goes through Member, which decides whether a field counts as present, and then
 * through a SafeParse overload that converts the value. Writing goes through the
 * AppendKeyValueJSONPair overloads, which extend a string that the caller builds up. On the scene
 * side, mesh colliders have to be in place before mouse selectors are applied, because selectors
 * go only on objects that own a collider. The functions keep no state between calls.
 */
#include "editor/REUtility.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "run/level/LevelDataReader.h"

bool REUtility::ShiftHeld() {
    return engine::Input::GetKey(engine::KeyCode::LeftShift) ||
           engine::Input::GetKey(engine::KeyCode::RightShift);
}

void REUtility::Label(const std::string& text) {
    // Four black copies a pixel off each way under the text keep it readable on any background.
    engine::Rect r = engine::GUI::LayoutRect(text);
    engine::GUIStyle black = engine::GUIStyle::Colored(engine::Color::Black());
    const float offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // The copies go first because later draws cover earlier ones; drawn after the text they would
    // hide it.
    for (const auto& o : offsets)
        engine::GUI::Label(engine::Rect(r.x + o[0], r.y + o[1], r.width + 2, r.height), text, &black);
    engine::GUI::Label(engine::Rect(r.x, r.y, r.width + 2, r.height), text);
}

bool REUtility::CommandControlHeld() {
    using engine::KeyCode;
    return engine::Input::GetKey(KeyCode::LeftControl) || engine::Input::GetKey(KeyCode::RightControl) ||
           engine::Input::GetKey(KeyCode::LeftCommand) || engine::Input::GetKey(KeyCode::RightCommand);
}

using JP = REUtility::JSONParsing;

namespace {

// Shared gate of the SafeParse overloads: null means "use the fallback". The result points into
// the caller's document, so it must not outlive it. A text "0" is present and gets parsed, while
// "" is treated as absent.
const nlohmann::json* Member(const nlohmann::json* node, std::string_view key) {
    if (!node || !node->is_object()) return nullptr;
    auto it = node->find(key);
    // Missing, null and the empty text alike, as the run's readers take them.
    if (it == node->end() || it->is_null()) return nullptr;
    if (it->is_string() && it->get_ref<const std::string&>().empty()) return nullptr;
    return &*it;
}

// Never lets a standard exception out: a text that ParseNumber rejects, or a node that is neither
// number nor text, ends as 0.
float NodeFloat(const nlohmann::json& n) {
    try {
        if (n.is_number()) {
            double v = n.get<double>();
            // The limit lies just under the largest float (about 3.4e38), so the narrowing cast
            // stays in range. 1e39 fails the test and falls through to 0.
            if (std::isfinite(v) && std::fabs(v) <= 3.0e38) return static_cast<float>(v);
        } else if (n.is_string()) {
            return LevelData::ParseNumber(n.get_ref<const std::string&>());
        }
    } catch (const std::exception&) {
    }
    return 0.0f;
}

}  // namespace

bool JP::SafeParse(const nlohmann::json* node, std::string_view key, bool fallback) {
    const nlohmann::json* n = Member(node, key);
    if (!n) return fallback;
    if (n->is_boolean()) return n->get<bool>();
    if (n->is_string()) return LevelData::ParseLenientFlag(n->get_ref<const std::string&>());
    if (n->is_number()) return NodeFloat(*n) != 0.0f;
    // Only objects and arrays get here. They are present, so they read as false and not as the
    // fallback.
    return false;
}

int JP::SafeParse(const nlohmann::json* node, std::string_view key, int fallback) {
    const nlohmann::json* n = Member(node, key);
    if (!n) return fallback;
    try {
        if (n->is_number_integer()) {
            auto v = n->get<std::int64_t>();
            // Values are read at 64 bits first so the range can be tested before narrowing:
            // 3000000000 does not fit an int and falls through to 0, not to the fallback.
            if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
        } else if (n->is_string()) {
            return LevelData::ParseInteger(n->get_ref<const std::string&>());
        }
    } catch (const std::exception&) {
    }
    return 0;
}

float JP::SafeParse(const nlohmann::json* node, std::string_view key, float fallback) {
    const nlohmann::json* n = Member(node, key);
    if (!n) return fallback;
    return NodeFloat(*n);
}

engine::Vector3 JP::SafeParse(const nlohmann::json* node, std::string_view key,
                              const engine::Vector3& fallback) {
    const nlohmann::json* n = Member(node, key);
    if (!n) return fallback;
    // Unlike the scalar overloads, which turn bad values into 0, a present but malformed vector
    // throws, so callers must be ready to catch.
    if (!n->is_string()) throw std::runtime_error("\"" + std::string(key) + "\" is not a vector text");
    return JSONToVec3(n->get_ref<const std::string&>());
}

engine::Vector3 JP::JSONToVec3(std::string_view text) {
    // The run's vector reader, so the editor accepts exactly what the run accepts.
    return LevelData::ParseVector(text);
}

// The result already carries its quotes, so it must not be passed through Quoted again. Two
// decimals are kept: 1.234 is written as 1.23 and reads back as that.
std::string JP::Vec3ToJSON(const engine::Vector3& v) {
    return "\"" + FixedText(v.x) + "," + FixedText(v.y) + "," + FixedText(v.z) + "\"";
}

std::string JP::Quoted(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (char c : text) {
        // The unsigned value matters: where char is signed, UTF-8 bytes from 0x80 up would be
        // negative and be taken for control characters. This way they are copied unchanged.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string JP::FloatText(float value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a number that is not finite has no JSON form");
    char buf[32];
    // to_chars ignores the locale, so the decimal point is always ".". Seven digits hide binary
    // noise: 0.1f gives "0.1". Large values switch to exponent form, which JSON allows: 1e7f gives
    // "1e+07". No terminator is written, hence the end pointer below.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return std::string(buf, r.ptr);
}

std::string JP::FixedText(float value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a number that is not finite has no JSON form");
    // The largest float has 39 digits before the point; with sign, point and two decimals that is
    // 43 characters, which fits.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    if (s == "-0.00") s = "0.00";  // a tiny negative rounds to zero; keep one spelling of it
    return s;
}

bool JP::IsFinite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool JP::SameVector(const engine::Vector3& a, const engine::Vector3& b) {
    // Compares squared lengths to spare the root: 1e-10 is 0.00001 squared. A NaN part makes the
    // comparison false, so such a vector is not even equal to itself.
    return engine::math::SqrMagnitude(a - b) < 1e-10f;
}

// The overloads write one pair without any comma, so separators and braces are up to the caller.
void JP::AppendKeyValueJSONPair(std::string_view key, std::string_view value, std::string& b) {
    b += Quoted(key);
    b += ':';
    b += Quoted(value);
}
// Needed for string literals: without this overload the pointer would convert to bool in
// preference to string_view, and the pair would read "True". A null pointer is written as an empty
// text.
void JP::AppendKeyValueJSONPair(std::string_view key, const char* value, std::string& b) {
    AppendKeyValueJSONPair(key, std::string_view(value ? value : ""), b);
}
void JP::AppendKeyValueJSONPair(std::string_view key, const std::string& value, std::string& b) {
    AppendKeyValueJSONPair(key, std::string_view(value), b);
}
void JP::AppendKeyValueJSONPair(std::string_view key, int value, std::string& b) {
    b += Quoted(key);
    b += ':';
    b += std::to_string(value);
}
void JP::AppendKeyValueJSONPair(std::string_view key, float value, std::string& b) {
    std::string text = FloatText(value);  // before anything is appended: a refused value leaves b as it was
    b += Quoted(key);
    b += ':';
    b += text;
}
void JP::AppendKeyValueJSONPair(std::string_view key, const engine::Vector3& value, std::string& b) {
    // Converted before the first append, since a part that is not finite throws; b then stays
    // unchanged.
    std::string text = Vec3ToJSON(value);
    b += Quoted(key);
    b += ':';
    b += text;
}
void JP::AppendKeyValueJSONPair(std::string_view key, bool value, std::string& b) {
    b += Quoted(key);
    b += ':';
    b += value ? "\"True\"" : "\"False\"";
}

// ------------------------------------------------------------------ GUI and scene helpers

#include "editor/RESelectableObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/log/QVDebug.h"

void REUtility::Label(const std::string& text, const engine::GUIStyle* style) {
    engine::Rect r = engine::GUI::LayoutRect(text, style);
    // Works on a copy, so the caller's style keeps its own text colour; a null style starts from
    // the default one.
    engine::GUIStyle shadow = style ? *style : engine::GUIStyle();
    shadow.hasTextColor = true;
    shadow.textColor = engine::Color::Black();
    engine::GUI::Label(engine::Rect(r.x + 1, r.y + 1, r.width + 2, r.height), text, &shadow);
    engine::GUI::Label(engine::Rect(r.x, r.y, r.width + 2, r.height), text, style);
}

// Must be called directly after the control it concerns, as it tests the rectangle laid out last.
// Two buttons pressed in the same frame run the action twice.
void REUtility::CheckLastGUIObjectMouseDown(const std::function<void()>& act) {
    for (int button : engine::GUI::MouseButtonsDownOverLastRect()) {
        (void)button;
        if (act) act();
    }
}

void REUtility::ApplyMeshCollidersToGameObject(engine::SceneObject* go) {
    if (!go) {
        QVDebug::Log("NullRef: ApplyMeshCollidersToGameObject");
        return;
    }
    try {
        for (engine::MeshFilter* f : go->GetComponentsInChildren<engine::MeshFilter>()) {
            engine::SceneObject* owner = f->sceneObject();
            // Skipping objects that already have a mesh collider makes repeated calls harmless,
            // for instance after new children were added.
            if (!f->sharedMesh() || owner->GetComponent<engine::MeshCollider>()) continue;
            auto* c = owner->AddComponent<engine::MeshCollider>();
            c->setSharedMesh(
                engine::ColliderMesh::Create(f->sharedMesh()->vertices(), f->sharedMesh()->triangles()));
        }
    } catch (const std::exception&) {
        QVDebug::Log("Exception: ApplyMeshCollidersToGameObject");
    }
}

void REUtility::ApplyMouseSelectorsToGameObject(engine::SceneObject* go,
                                                const std::shared_ptr<REBaseInstance>& obj) {
    if (!go) {
        QVDebug::Log("NullRef: ApplyMouseSelectorsToGameObject");
        return;
    }
    try {
        for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>()) {
            engine::SceneObject* owner = c->sceneObject();
            // An existing selector is kept along with its target: calling again with another obj
            // does not redirect it.
            if (owner->GetComponent<RESelectableObject>()) continue;
            owner->AddComponent<RESelectableObject>()->REObject = obj;
        }
    } catch (const std::exception&) {
        QVDebug::Log("Exception: ApplyMouseSelectorsToGameObject");
    }
}

int REUtility::CalculateObjectTriangleCount(engine::SceneObject* go) {
    if (!go) return 0;
    int count = 0;
    for (engine::MeshFilter* f : go->GetComponentsInChildren<engine::MeshFilter>())
        if (f->sharedMesh()) count += static_cast<int>(f->sharedMesh()->triangles().size() / 3);
    return count;
}

void REUtility::CalculateColliderBounds(engine::SceneObject* go, engine::Vector3& minBounds,
                                        engine::Vector3& maxBounds) {
    // Because both corners start at the origin, a single collider spanning x from 2 to 5 yields 0
    // to 5. A null object leaves both at zero.
    minBounds = engine::Vector3(0.0f);
    maxBounds = engine::Vector3(0.0f);
    if (!go) return;
    for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>()) {
        engine::Bounds b = c->bounds();
        minBounds = glm::min(minBounds, b.min());
        maxBounds = glm::max(maxBounds, b.max());
    }
}
