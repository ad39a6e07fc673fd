/*
 * Keeps raw pointers to the started zones and tests a point against them; OnDestroy must take a
 * zone out, or a later query would follow a dangling pointer.
 */
#include "run/NoJumpZone.h"

#include <algorithm>

std::vector<NoJumpZone*> NoJumpZone::_JumpZones;

void NoJumpZone::Start() {
    m_CachedGameObject = sceneObject();
    m_CachedTransform = transform();
    _JumpZones.push_back(this);
}

void NoJumpZone::OnDestroy() {
    std::erase(_JumpZones, this);
}

bool NoJumpZone::IsInNoJumpZone(const engine::Vector3& position) {
    return std::any_of(_JumpZones.begin(), _JumpZones.end(),
                       [&](const NoJumpZone* z) { return z->IsVectorInZone(position); });
}

bool NoJumpZone::IsVectorInZone(const engine::Vector3& position) const {
    // An inactive zone stays registered but holds no point.
    if (!m_CachedGameObject || !m_CachedGameObject->activeInHierarchy()) return false;
    // Squares spare the root; a point exactly Radius away is outside.
    return engine::math::SqrMagnitude(m_CachedTransform->position() - position) < Radius * Radius;
}
