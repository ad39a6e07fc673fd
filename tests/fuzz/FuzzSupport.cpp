/*
 * Sets the engine up around a temporary folder and writes input files below it. The folder's path
 * doubles as the mark that setup has run, so InitGame must come before WriteDataFile, whose paths
 * would otherwise resolve against the working directory.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fuzz {

namespace {
std::string& DataFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

void InitGame() {
    if (!DataFolder().empty()) return;
    engine::Log::SetEcho(false);
    // A writable array, because mkdtemp fills in the X characters in place.
    char pattern[] = "/tmp/game-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    DataFolder() = made;
    std::atexit([] {
        // The error code keeps a failed removal from throwing during exit.
        std::error_code ec;
        std::filesystem::remove_all(DataFolder(), ec);
    });
    engine::Application::setPersistentDataPath(DataFolder());
    engine::Application::setResourcesPath(GAME_RESOURCES_DIR);
    engine::Application::setRecordOpenedURLs(true);
}

void WriteDataFile(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(DataFolder()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace fuzz
