/*
 * Picks a level document's source by the testing-mode flag and returns its whole text, so a
 * missing source fails before any parsing.
 */
#include "run/level/LevelDocument.h"

#include "editor/REMain.h"
#include "engine/resources/Resources.h"
#include "foundation/io/QVFile.h"
#include "run/level/LevelDataReader.h"

namespace LevelData {

// The mode test and path prefix must match those in DocumentText, or the log names a source that
// was never read.
std::string DocumentName(const std::string& filename, const std::string& testEntry) {
    return REMain::IsInTestingMode ? testEntry : "JSON/LevelData/" + filename;
}

std::string DocumentText(const std::string& filename, const std::string& testEntry) {
    if (REMain::IsInTestingMode) {
        if (!Quorvel::IO::QVFile::Exists(testEntry))
            throw LevelDataError("in-memory entry \"" + testEntry + "\" does not exist");
        return Quorvel::IO::QVFile::ReadAllText(testEntry);
    }
    const std::string path = "JSON/LevelData/" + filename;
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    if (!asset) throw LevelDataError("text resource \"" + path + "\" does not exist");
    return asset->text();
}

}  // namespace LevelData
