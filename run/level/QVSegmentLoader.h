#pragma once
// Reads the segments document and files its segments by spawn location into
// KDSegmentManager::Segments.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "run/level/LevelEnums.h"

class QVSegmentLoader : public engine::Behaviour {
public:
    static engine::Ref<QVSegmentLoader> m_Instance;

    // Reads the document through the registered loader; nothing without one.
    // Throws LevelDataError; the segment table is then left as it was.
    static void Load(const std::string& filename);
    void LoadNonStatic(const std::string& filename);

    // The empty text gives Anywhere.
    static SegmentSpawnLoc GetSpawnLocFromName(const std::string& name);

protected:
    void Awake() override;
    void OnDestroy() override;
};
