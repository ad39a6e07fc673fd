/*
 * Forwards finished messages to the engine log by severity; the header's formatting templates for
 * these levels end here.
 */
#include "foundation/log/EditorDebug.h"

#include "engine/core/Log.h"

namespace QVUtils {

void EditorDebug::Log(std::string_view message) {
    engine::Log::Info(message);
}
void EditorDebug::LogWarning(std::string_view message) {
    engine::Log::Warning(message);
}
void EditorDebug::LogError(std::string_view message) {
    engine::Log::Error(message);
}

}  // namespace QVUtils
