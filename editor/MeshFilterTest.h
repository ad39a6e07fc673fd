#pragma once
// Shows a list of meshes in turn on one object, one a second: a scene tool for looking at models.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Mesh;
}

class MeshFilterTest : public engine::Cloneable<MeshFilterTest, engine::Behaviour> {
public:
    // Set in the scene: the object whose mesh filter shows the meshes, and the meshes.
    engine::Ref<engine::SceneObject> m_baseGameObject;
    std::vector<std::shared_ptr<engine::Mesh>> m_MeshArray;
    int m_MeshArrayIndex = 0;
    float m_Timer = 0.0f;

    void Update() override;
    void RemapReferences(const engine::RefRemap& remap) override { remap.Apply(m_baseGameObject); }

private:
    bool m_Reported = false;
};
