#pragma once
// Small components of the game scene: markers other code looks for, and
// debugging aids.
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

// Sorts the transparent objects of the camera on this object orthographically.
class CameraOrthoTransparencySort : public engine::Cloneable<CameraOrthoTransparencySort, engine::Behaviour> {
public:
    void Start() override;
};

// Marks the camera trail object the run controller keeps.
class CameraAttachment : public engine::Cloneable<CameraAttachment, engine::Behaviour> {};

class TrackManager : public engine::Cloneable<TrackManager, engine::Behaviour> {};

class CutsceneAnimationObject : public engine::Cloneable<CutsceneAnimationObject, engine::Behaviour> {};

// Logs every collider that enters this object's trigger.
class TriggerCollisions : public engine::Cloneable<TriggerCollisions, engine::Behaviour> {
public:
    void OnTriggerEnter(engine::Collider* other);
};

// Logs the normalized time of the clip "Take 001" every frame.
class BarkOnFrame : public engine::Cloneable<BarkOnFrame, engine::Behaviour> {
public:
    std::vector<int> framesToBarkOn;
    engine::Ref<engine::Animation> anim;

    void Update() override;
    void Bark() {}
    void RemapReferences(const engine::RefRemap& remap) override { remap.Apply(anim); }
};
