/*
 * Start flattens the badge list into a level-to-icon map, which GetBadgeAtLevel then searches,
 * answering with MoreComingSoon until the map is built.
 */
#include "menus/MissionBadges.h"

#include "engine/core/Log.h"

engine::Ref<MissionBadges> MissionBadges::Instance;

void MissionBadges::Awake() {
    Instance = engine::Ref<MissionBadges>(this);
}

// Clears the shared reference only if it is still this object's, so a newer instance that has
// replaced it stays registered.
void MissionBadges::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

void MissionBadges::Start() {
    byLevel_.clear();
    for (const Badge& badge : AllBadges)
        for (int level : badge.LevelsShownAt) {
            // A level belongs to one badge: the first that lists it keeps it.
            if (!byLevel_.emplace(level, badge.BadgeIcon).second)
                engine::Log::Warning("MissionBadges: level " + std::to_string(level) +
                                     " is listed by more than one badge; the first keeps it");
        }
    built_ = true;
}

engine::SceneObject* MissionBadges::GetBadgeAtLevel(int level) const {
    if (!built_) return MoreComingSoon;
    auto it = byLevel_.find(level);
    // A listed level returns its badge's icon as it is, even if that is null.
    return it == byLevel_.end() ? MoreComingSoon : it->second;
}
