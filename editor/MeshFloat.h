#pragma once
// Lets an object bob gently up and down at the height it started at, two seconds after it
// starts, while it follows its parent across the ground.
#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

class MeshFloat : public engine::Cloneable<MeshFloat, engine::Behaviour> {
public:
    static constexpr float Height = 0.02f;
    static constexpr float Speed = 5.0f;

    engine::Transform* m_MeshTransform = nullptr;  // its own, taken at start
    engine::Vector3 m_Position{0.0f};
    float m_ActiveTime = 0.0f;
    float yOffset = 0.0f;

    void Start() override;
    void Update() override;
};
