#pragma once
// A flat decoration that keeps facing the main camera.
#include "engine/core/Behaviour.h"

class BillboardPlane : public engine::Cloneable<BillboardPlane, engine::Behaviour> {
public:
    engine::Ref<engine::SceneObject> CameraTransform;  // the main camera's object
    bool rotated = true;                               // the plane's face is its y axis (else its x axis)

    void Start() override;
    void Update() override;

private:
    engine::Transform* m_Transform = nullptr;
};
