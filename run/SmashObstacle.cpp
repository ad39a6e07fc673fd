/*
 * Switches colliders off at a hit; the knock values change only when smash and ShouldFlip are both
 * set.
 */
#include "run/SmashObstacle.h"

#include "engine/core/Random.h"

void SmashObstacle::OnHit(bool smash) {
    beenHit = true;
    for (size_t i = 0; i < boxColliders.size(); ++i)
        if (static_cast<int>(i) != Ignore && boxColliders[i]) boxColliders[i]->setEnabled(false);
    if (!smash || !ShouldFlip) return;
    float r = engine::Random::Value();
    // Two in three go left: 0.5 gives 1, left; 0.7 gives 2, right.
    bool left = static_cast<int>(r * 3.0f) < 2;
    hitDirection = engine::math::Left() * (left ? moveLeft : moveRight) + engine::math::Up() * moveUp;
    hitRotationDirection = left ? hitRotLeft : hitRotRight;
}

void SmashObstacle::Restore() {
    beenHit = false;
    for (auto& c : boxColliders)
        if (c) c->setEnabled(true);
}
