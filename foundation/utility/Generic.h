#pragma once
// Small helpers not tied to one feature: enumeration values, a cached
// component lookup, a duration text, children of a transform, a URL fix,
// the frame time for an animator mode and an object dump.
#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "foundation/log/EditorDebug.h"

namespace QVUtils {

// Specialise with `static constexpr T values[] = {...};` for each enumeration
// that GetEnumValues serves (C++ cannot list an enumeration's values itself).
template <class T>
struct EnumValues;

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

class Generic {
public:
    // The fixed physics step the engine's physics time uses.
    static constexpr float kFixedDeltaTime = 0.02f;

    // Every value of the enumeration T in ascending order; T's owner lists
    // its values once in EnumValues<T>::values.
    template <class T>
    static std::vector<T> GetEnumValues() {
        const auto& declared = EnumValues<T>::values;
        std::vector<T> values(std::begin(declared), std::end(declared));
        std::sort(values.begin(), values.end());
        return values;
    }

    // Fills member with item's component of type T when it holds nothing yet;
    // a component the engine has destroyed still counts as held.
    template <class T>
    static T* GetComponentOfType(engine::Component* item, engine::Ref<T>& member) {
        if (!member.identity() && item) member = engine::Ref<T>(item->GetComponent<T>());
        return member.get();
    }

    // "hh'h'mm'm'ss's'" with the total hours: 90000 gives 25h00m00s.
    static std::string SecondsToTimeFormat(double time);
    // The layer of every direct child's object; the transform's own and deeper ones stay.
    static void SetLayer(engine::Transform* transform, int layer);
    static void DestroyChildren(engine::Transform* transform);
    static int Platform() { return 0; }
    // Every "\/" becomes "/".
    static std::string FixURL(std::string url);
    static float GetDT(AnimatorUpdateMode mode);

    // Logs the object's type and each member of its JSON form as "name: value".
    template <class T>
    static void PrintObject(const T& givenObject) {
        std::string text = "Contents of type " + TypeName(typeid(givenObject)) + ":\n";
        nlohmann::json j = givenObject;
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                text +=
                    it.key() + ": " + (it->is_string() ? it->template get<std::string>() : it->dump()) + "\n";
        EditorDebug::Log(text);
    }

private:
    static std::string TypeName(const std::type_info& type);
};

// JSON arrays through an object wrapper {"Items": [...]}.
class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> Items;
    };

    // Unreadable text is logged and gives an empty array.
    template <class T>
    static std::vector<T> FromJson(const std::string& json) {
        try {
            nlohmann::json j = nlohmann::json::parse(json);
            if (!j.is_object() || !j.contains("Items") || j["Items"].is_null()) return {};
            return j["Items"].template get<std::vector<T>>();
        } catch (const std::exception& e) {
            EditorDebug::LogError("JsonHelper.FromJson: {0}", e.what());
            return {};
        }
    }
    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        nlohmann::json j = {{"Items", array}};
        return prettyPrint ? j.dump(4) : j.dump();
    }
    template <class T>
    static std::vector<T> FromJsonBatch(const std::string& jsonString) {
        return FromJson<T>("{\"Items\": " + jsonString + "}");
    }
    template <class T>
    static std::string ToJsonBatch(const std::vector<T>& list) {
        std::string text = "[";
        for (size_t i = 0; i < list.size(); ++i) {
            if (i) text += ",";
            text += nlohmann::json(list[i]).dump();
        }
        return text + "]";
    }
};

}  // namespace QVUtils
