/*
 * Reads a segments document into local lists and passes them to KDSegmentManager in one call. Tile
 * names resolve against QVTileLoader's table as it stands at that moment, so the tiles should be
 * loaded first.
 */
#include "run/level/QVSegmentLoader.h"

#include "editor/REMain.h"
#include "run/level/KDSegmentManager.h"
#include "run/level/LevelDataReader.h"
#include "run/level/LevelDocument.h"
#include "run/level/QVTileLoader.h"

engine::Ref<QVSegmentLoader> QVSegmentLoader::m_Instance;

void QVSegmentLoader::Awake() {
    m_Instance = this;
}

// A loader destroyed after another has registered leaves the newer registration in place.
void QVSegmentLoader::OnDestroy() {
    if (m_Instance.get() == this) m_Instance.reset();
}

void QVSegmentLoader::Load(const std::string& filename) {
    if (QVSegmentLoader* loader = m_Instance.get()) loader->LoadNonStatic(filename);
}

void QVSegmentLoader::LoadNonStatic(const std::string& filename) {
    const char* const testEntry = "tempeditorfile_segments.json";
    LevelData::SegmentLists lists;
    try {
        lists = LevelData::ReadSegments(LevelData::DocumentText(filename, testEntry),
                                        QVTileLoader::tileList(), REMain::IsInTestingMode);
    } catch (const LevelDataError& e) {
        throw LevelData::InDocument(e, "QVSegmentLoader", LevelData::DocumentName(filename, testEntry));
    }
    // Reached only when the whole read succeeded, since any throw above leaves with the lists
    // still local.
    KDSegmentManager::StoreSegments(std::move(lists));
}

// The empty text is tested first because no table row matches it and the lookup would throw.
SegmentSpawnLoc QVSegmentLoader::GetSpawnLocFromName(const std::string& name) {
    if (name.empty()) return SegmentSpawnLoc::Anywhere;
    if (auto v = EnumFromName<SegmentSpawnLoc>(name)) return *v;
    throw LevelDataError("unknown name \"" + name + "\"");
}
