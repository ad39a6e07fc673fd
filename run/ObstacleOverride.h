#pragma once
// Put on obstacle templates: which crash animation and sounds the obstacle uses.
// The current values are rewritten from the level data whenever an obstacle is
// built on the object; the defaults are the template's own.
#include "engine/core/SceneObject.h"
#include "run/level/QVTile.h"

class ObstacleOverride : public engine::Cloneable<ObstacleOverride, engine::Component> {
public:
    KDObstacleDefinition::AnimationType animationToPlay = KDObstacleDefinition::AnimationType::DEFAULT;
    KDObstacleDefinition::AnimationType DefaultAnimationToPlay = KDObstacleDefinition::AnimationType::DEFAULT;
    KDObstacleDefinition::HitSound hitSoundToPlay = KDObstacleDefinition::HitSound::DEFAULT;
    KDObstacleDefinition::HitSound DefaultHitSoundToPlay = KDObstacleDefinition::HitSound::DEFAULT;
    KDObstacleDefinition::IdleSound idleSoundToPlay = KDObstacleDefinition::IdleSound::DEFAULT;
    KDObstacleDefinition::IdleSound DefaultIdleSoundToPlay = KDObstacleDefinition::IdleSound::DEFAULT;

    void ResetAnimationToDefault() { animationToPlay = DefaultAnimationToPlay; }
    void ResetHitSoundToDefault() { hitSoundToPlay = DefaultHitSoundToPlay; }
    void ResetIdleSoundToDefault() { idleSoundToPlay = DefaultIdleSoundToPlay; }
};
