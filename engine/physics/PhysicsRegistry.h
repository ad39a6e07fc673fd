#pragma once
// Private to engine/physics: the list of colliders the queries walk.
#include <vector>

namespace engine {

class Collider;

class PhysicsRegistry {
public:
    static void Add(Collider* c);
    static void Remove(Collider* c);
    static const std::vector<Collider*>& All();
};

}  // namespace engine
