#pragma once
// Maps rank levels to badge icons; a level no badge lists shows the more-coming-soon icon.
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class MissionBadges : public engine::Behaviour {
public:
    struct Badge {
        std::vector<int> LevelsShownAt;
        engine::SceneObject* BadgeIcon = nullptr;
    };

    static engine::Ref<MissionBadges> Instance;

    engine::SceneObject* MoreComingSoon = nullptr;
    std::vector<Badge> AllBadges;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    engine::SceneObject* GetBadgeAtLevel(int level) const;
    bool IsMapBuilt() const { return built_; }

private:
    std::map<int, engine::SceneObject*> byLevel_;
    bool built_ = false;
};
