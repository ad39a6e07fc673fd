/*
 * Formats durations, acts on the direct children of a transform, removes escaped slashes from
 * URLs, picks a frame time and makes type names readable. The functions hold no state between
 * calls; TypeName supplies the heading that the PrintObject template logs.
 */
#include "foundation/utility/Generic.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace QVUtils {

std::string Generic::SecondsToTimeFormat(double time) {
    // Negative, NaN and infinite times count as 0. A time of 3725.9 is floored to 3725 and reads
    // 01h02m05s.
    long long total = std::isfinite(time) && time > 0 ? static_cast<long long>(std::floor(time)) : 0;
    char text[48];
    // Whole days are not shown: 90000 s (one day and an hour) reads 01h00m00s.
    std::snprintf(text, sizeof text, "%02lldh%02lldm%02llds", (total / 3600) % 24, (total / 60) % 60,
                  total % 60);
    return text;
}

void Generic::SetLayer(engine::Transform* transform, int layer) {
    if (!transform) return;
    for (engine::Transform* child : transform->children()) child->sceneObject()->setLayer(layer);
}

void Generic::DestroyChildren(engine::Transform* transform) {
    if (!transform) {
        EditorDebug::LogWarning("QVUtils:/ DestroyChildren [transform == null]");
        return;
    }
    // The loop runs over its own copy of the child list, so it does not depend on the transform's
    // list staying unchanged while children are destroyed.
    std::vector<engine::Transform*> children = transform->children();
    for (engine::Transform* child : children) engine::World::Destroy(child->sceneObject());
}

std::string Generic::FixURL(std::string url) {
    std::string fixed;
    fixed.reserve(url.size());
    for (size_t i = 0; i < url.size(); ++i) {
        // A backslash that ends the text or precedes any other character is kept.
        if (url[i] == '\\' && i + 1 < url.size() && url[i + 1] == '/') continue;  // keep only the slash
        fixed.push_back(url[i]);
    }
    return fixed;
}

float Generic::GetDT(AnimatorUpdateMode mode) {
    switch (mode) {
        case AnimatorUpdateMode::Normal:
            return engine::Time::deltaTime();
        case AnimatorUpdateMode::AnimatePhysics:
            return kFixedDeltaTime;
        default:
            return engine::Time::unscaledDeltaTime();
    }
}

std::string Generic::TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free has to release it. When it
    // fails, the mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace QVUtils
