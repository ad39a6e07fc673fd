#pragma once
// Scrolls a renderer's main texture along v, for moving signs and water.
#include "engine/core/Behaviour.h"
#include "engine/render/MeshRenderer.h"

class ScrollTexture : public engine::Cloneable<ScrollTexture, engine::Behaviour> {
public:
    float scrollSpeed = 50.0f;
    float offset = 0.0f;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    void Update() override;
    void RemapReferences(const engine::RefRemap& remap) override { remap.Apply(meshRenderer); }
};
