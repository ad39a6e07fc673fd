/*
 * Answers ray casts and sphere tests by walking one shared array of collider pointers that
 * PhysicsRegistry fills and empties. A query drops a collider by mask and trigger rule, then by
 * participates(), then by its query box, and only the rest reach the exact shape test. Both kinds
 * of nearest-hit cast run through NearestHit and differ in the list and filter they pass.
 * CollidersNear applies the filter and a region test up front, so that many rays can reuse its
 * list.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsRegistry.h"

namespace engine {

namespace {

// Never freed: colliders still alive while statics are torn down at exit may leave it.
std::vector<Collider*>& List() {
    static auto* list = new std::vector<Collider*>();
    return *list;
}

// Bit n of the mask stands for layer n: with mask 5, layer 2 gives 5 >> 2 = 1 and passes, while
// layer 1 gives 2 and fails. The & 31 keeps the shift below 32, where it would become undefined.
bool OnMask(const Collider* c, int layerMask) {
    unsigned layer = static_cast<unsigned>(c->sceneObject()->layer()) & 31u;
    return ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

bool Eligible(const Collider* c, int layerMask, QueryTriggers triggers) {
    if (!OnMask(c, layerMask) || (c->isTrigger() && triggers == QueryTriggers::Ignore)) return false;
    return c->participates();
}

bool Finite(const Vector3& v);

// Whether the ray's part from 0 to maxDistance can meet the box; a box that is not finite is
// never ruled out (the exact test decides).
bool RayMayHit(const Bounds& b, const Vector3& o, const Vector3& d, float maxDistance) {
    Vector3 mn = b.min(), mx = b.max();
    if (!Finite(mn) || !Finite(mx)) return true;
    // t0..t1 is the part of the ray inside all the slabs looked at so far. From x = 0 along +x, a
    // box from 2 to 4 gives 2..4; a maxDistance of 1 makes that 2..1, which is empty, so the box
    // is ruled out.
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to these two faces. Dividing would give infinities, and NaN for an
        // origin exactly on a face, so the origin just has to lie between them.
        if (d[i] == 0.0f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float a = (mn[i] - o[i]) * inv, z = (mx[i] - o[i]) * inv;
        if (a > z) std::swap(a, z);
        t0 = std::max(t0, a);
        t1 = std::min(t1, z);
        if (t0 > t1) return false;
    }
    return true;
}

bool SphereMayTouch(const Bounds& b, const Vector3& center, float radius) {
    Vector3 mn = b.min(), mx = b.max();
    if (!Finite(mn) || !Finite(mx)) return true;
    // The box point nearest the centre; for a centre inside the box it is the centre itself, at
    // distance 0.
    Vector3 closest = glm::clamp(center, mn, mx);
    return math::SqrMagnitude(center - closest) <= radius * radius;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A usable ray: finite origin, non-zero direction (made unit), a distance of at least 0.
bool PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit) {
    // An infinite maxDistance passes, and so does 0. NaN needs its own test because it would slip
    // past the comparison with 0.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
    unit = math::Normalize(direction);
    return unit != Vector3(0.0f);
}

}  // namespace

// ---------------------------------------------------------------- registry

void PhysicsRegistry::Add(Collider* c) {
    // An index of 0 or more means c is already listed, so adding it twice has no effect.
    if (c->registryIndex_ >= 0) return;
    auto& l = List();
    c->registryIndex_ = static_cast<int>(l.size());
    l.push_back(c);
}

// Fills the freed slot with the last collider, which takes constant time but changes the visiting
// order. When c is itself the last one, its index is rewritten on the way, so the reset to -1 has
// to come at the end.
void PhysicsRegistry::Remove(Collider* c) {
    if (c->registryIndex_ < 0) return;
    auto& l = List();
    size_t i = static_cast<size_t>(c->registryIndex_);
    if (i < l.size() && l[i] == c) {
        l[i] = l.back();
        l[i]->registryIndex_ = static_cast<int>(i);
        l.pop_back();
    }
    c->registryIndex_ = -1;
}

const std::vector<Collider*>& PhysicsRegistry::All() {
    return List();
}

// ---------------------------------------------------------------- hits

SceneObject* RaycastHit::sceneObject() const {
    Collider* c = collider.get();
    return c ? c->sceneObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    SceneObject* o = sceneObject();
    return o ? o->transform() : nullptr;
}

const std::string& RaycastHit::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    SceneObject* o = sceneObject();
    return o ? o->tag() : none;
}

int RaycastHit::layer() const {
    SceneObject* o = sceneObject();
    return o ? o->layer() : 0;
}

// ---------------------------------------------------------------- queries

namespace {

// One ray over a list of colliders; eligible(c) rules colliders out before their box is looked at.
template <typename Eligibility>
bool NearestHit(const std::vector<Collider*>& colliders, const Vector3& origin, const Vector3& direction,
                float maxDistance, RaycastHit& hit, Eligibility eligible) {
    hit = RaycastHit{};  // a miss leaves nothing of an earlier hit behind
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
    Collider* best = nullptr;
    float bestDistance = maxDistance;
    Vector3 bestNormal(0.0f);
    for (Collider* c : colliders) {
        if (!eligible(c) || !RayMayHit(c->QueryBounds(), origin, dir, bestDistance)) continue;
        float d;
        Vector3 n;
        // bestDistance shrinks with each hit kept, so later colliders are tested over a shorter
        // ray. The first hit may lie exactly at maxDistance; after that only a strictly nearer one
        // wins, so of two hits at 4 the collider visited first stays. d and n are read only after
        // a true return.
        if (c->IntersectRayShapeNormal(origin, dir, bestDistance, d, n) && (!best || d < bestDistance)) {
            best = c;
            bestDistance = d;
            bestNormal = n;
        }
    }
    if (!best) return false;
    hit.point = origin + dir * bestDistance;
    hit.normal = best->WorldNormal(bestNormal);
    hit.distance = bestDistance;
    hit.collider = Ref<Collider>(best);
    return true;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit, QueryTriggers triggers) {
    return NearestHit(List(), origin, direction, maxDistance, hit,
                      [&](const Collider* c) { return Eligible(c, layerMask, triggers); });
}

void Physics::CollidersNear(const Vector3& regionMin, const Vector3& regionMax, int layerMask,
                            QueryTriggers triggers, std::vector<Collider*>& out) {
    out.clear();
    // Widened well past the rounding of the box tests, so that no collider a ray inside the
    // region could pass them is left out; a collider kept in vain only costs its box test.
    const Vector3 size = glm::abs(regionMin) + glm::abs(regionMax);
    // The relative part follows the size of the coordinates, as float rounding does: x from -10 to
    // 90 gives 0.01 + 0.0001 * 100 = 0.02, so the region tested runs from -10.02 to 90.02.
    const Vector3 margin = Vector3(0.01f) + 1e-4f * size;
    const Vector3 lo = glm::min(regionMin, regionMax) - margin, hi = glm::max(regionMin, regionMax) + margin;
    for (Collider* c : List()) {
        if (!Eligible(c, layerMask, triggers)) continue;
        const Bounds& b = c->QueryBounds();
        Vector3 mn = b.min(), mx = b.max();
        // A box that is not finite is never ruled out by the ray test either.
        if (Finite(mn) && Finite(mx) &&
            (mx.x < lo.x || mn.x > hi.x || mx.y < lo.y || mn.y > hi.y || mx.z < lo.z || mn.z > hi.z))
            continue;
        out.push_back(c);
    }
}

bool Physics::Raycast(const std::vector<Collider*>& among, const Vector3& origin, const Vector3& direction,
                      float maxDistance, RaycastHit& hit) {
    // Mask, trigger rule and participation were settled when the list was built and are not tested
    // again; the pointers in it must still be alive.
    return NearestHit(among, origin, direction, maxDistance, hit, [](const Collider*) { return true; });
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, int layerMask, QueryTriggers triggers) {
    hits.clear();
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return 0;
    for (Collider* c : List()) {
        if (!Eligible(c, layerMask, triggers) || !RayMayHit(c->QueryBounds(), origin, dir, maxDistance))
            continue;
        float d;
        Vector3 n;
        // Every hit is kept here, so the range stays at maxDistance and the world normal is taken
        // at once.
        if (!c->IntersectRay(origin, dir, maxDistance, d, n)) continue;
        RaycastHit& h = hits.emplace_back();
        h.point = origin + dir * d;
        h.normal = n;
        h.distance = d;
        h.collider = Ref<Collider>(c);
    }
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggers triggers) {
    // Written as a negation so that a NaN radius is refused too; a radius of 0 tests a single
    // point.
    if (!Finite(position) || !(radius >= 0.0f)) return false;
    for (Collider* c : List())
        if (Eligible(c, layerMask, triggers) && SphereMayTouch(c->QueryBounds(), position, radius) &&
            c->OverlapsSphere(position, radius))
            return true;
    return false;
}

int Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Ref<Collider>>& results,
                           int layerMask, QueryTriggers triggers) {
    results.clear();
    if (!Finite(position) || !(radius >= 0.0f)) return 0;
    for (Collider* c : List())
        if (Eligible(c, layerMask, triggers) && SphereMayTouch(c->QueryBounds(), position, radius) &&
            c->OverlapsSphere(position, radius))
            results.emplace_back(c);
    return static_cast<int>(results.size());
}

int Physics::ColliderCount() {
    return static_cast<int>(List().size());
}

}  // namespace engine
