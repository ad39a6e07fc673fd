#pragma once
// The daily word's letters on the track: at most one letter out at a time.
#include <memory>

#include "engine/core/Behaviour.h"
#include "foundation/scene/QVManagedGameObject.h"

class stCell;

class DailyTaskManager : public engine::Behaviour {
public:
    static engine::Ref<DailyTaskManager> Manager;

    engine::Ref<engine::SceneObject> LetterPrefab;
    std::shared_ptr<QVManagedGameObject> LetterObject;
    bool SpawningLetters = true;

    void Awake() override { Manager = engine::Ref<DailyTaskManager>(this); }
    void OnDestroy() override {
        if (Manager.get() == this) Manager.reset();
    }

    // Puts the next letter on the cell at pos (raised by 1) unless letters are off or one is out.
    void SpawnLetter(const std::shared_ptr<stCell>& cell, const engine::Vector3& pos);
    // The letter on the track back to the pool, and forgotten.
    void KillLetter();
};
