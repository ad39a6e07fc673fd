/*
 * Keeps at most one letter out at a time. LetterObject is both the handle and the gate: while it
 * is set SpawnLetter does nothing, and KillLetter clears it to let the next one appear.
 */
#include "run/DailyTaskManager.h"

#include "run/PoolingManager.h"
#include "run/stCell.h"

engine::Ref<DailyTaskManager> DailyTaskManager::Manager;

void DailyTaskManager::SpawnLetter(const std::shared_ptr<stCell>& cell, const engine::Vector3& pos) {
    if (!SpawningLetters || LetterObject || !cell) return;
    LetterObject = PoolingManager::Create(LetterPrefab.get());
    // The handle is still empty here, so a later call can try again.
    if (!LetterObject) return;
    engine::Transform* t = LetterObject->transform();
    t->setPosition(pos + engine::Vector3(0.0f, 1.0f, 0.0f));
    t->setLocalScale(engine::Vector3(0.7f));
    cell->PowerUps.push_back(std::make_shared<PowerUpObject>(LetterObject, PowerUpType::DailyTaskLetter));
    // Opposite headings get yaws 180 degrees apart. Headings without a case, such as NorthSouth or
    // None, keep the rotation the letter came with.
    switch (cell->CellDirection) {
        case enCellDir::North:
            t->setRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
            break;
        case enCellDir::East:
            t->setRotation(engine::math::Euler(0.0f, 270.0f, 0.0f));
            break;
        case enCellDir::West:
            t->setRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));
            break;
        case enCellDir::South:
            t->setRotation(engine::math::Euler(0.0f, 0.0f, 0.0f));
            break;
        default:
            break;
    }
}

void DailyTaskManager::KillLetter() {
    if (!LetterObject) return;
    // The object goes back to the pool before the handle to it is dropped.
    PoolingManager::Recycle(LetterObject);
    LetterObject.reset();
}
