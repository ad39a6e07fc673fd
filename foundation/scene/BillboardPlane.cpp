/*
 * Start caches the main camera's object and this object's transform; each Update aims at the
 * camera, then adds a quarter turn that brings the plane's face round.
 */
#include "foundation/scene/BillboardPlane.h"

#include "engine/render/Camera.h"

void BillboardPlane::Start() {
    if (engine::Camera* cam = engine::Camera::main())
        CameraTransform = engine::Ref<engine::SceneObject>(cam->sceneObject());
    m_Transform = transform();
}

void BillboardPlane::Update() {
    engine::SceneObject* cam = CameraTransform.get();
    if (!cam || !m_Transform) return;
    m_Transform->LookAt(cam->transform()->position());
    m_Transform->Rotate(rotated ? engine::Vector3(90.0f, 0.0f, 0.0f) : engine::Vector3(0.0f, 0.0f, 90.0f));
}
