#pragma once
// Physics queries over every collider in the world: ray casts and sphere tests
// with layer masks. One pass over the registered colliders, in the registry's
// order (which decides between hits at the same distance); each is ruled out by
// layer, then by its kept world box, before the exact test. A query never
// allocates (RaycastAll and OverlapSphere fill a buffer the caller keeps).
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/maths/Maths.h"
#include "engine/physics/Collider.h"

namespace engine {

// Whether trigger colliders answer a query.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> collider;

    // The hit collider's object, its transform (for the parent), tag and layer;
    // none, empty and 0 once the object is gone.
    SceneObject* sceneObject() const;
    Transform* transform() const;
    const std::string& tag() const;
    int layer() const;
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance on the layers of layerMask; hit is cleared on a miss.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Every hit along the ray, nearest first, into hits (cleared first; its capacity is reused).
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                          float maxDistance = kInfinity, int layerMask = kAllLayers,
                          QueryTriggers triggers = QueryTriggers::Collide);

    // Whether any collider on the layers touches the sphere.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::Collide);
    // The colliders touching the sphere, in no set order, into results (cleared first).
    static int OverlapSphere(const Vector3& position, float radius, std::vector<Ref<Collider>>& results,
                             int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);

    // For many ray casts within one small box (a scan along the track): the colliders with this
    // mask and trigger rule that may reach into the box from regionMin to regionMax, into out
    // (cleared first), in the order every query visits them. Valid until anything moves, changes
    // shape or is enabled or disabled.
    static void CollidersNear(const Vector3& regionMin, const Vector3& regionMax, int layerMask,
                              QueryTriggers triggers, std::vector<Collider*>& out);
    // Raycast over such a list only: for a ray that lies inside the list's box, the same hit as
    // Raycast with the list's mask and trigger rule, for a fraction of the work.
    static bool Raycast(const std::vector<Collider*>& among, const Vector3& origin, const Vector3& direction,
                        float maxDistance, RaycastHit& hit);

    // Colliders the queries see (enabled, on an active object).
    static int ColliderCount();
};

}  // namespace engine
