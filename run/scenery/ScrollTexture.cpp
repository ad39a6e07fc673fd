/*
 * Advances a texture offset by frame time and speed, wrapped by fmod so it stays within one
 * repeat.
 */
#include "run/scenery/ScrollTexture.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Material.h"

void ScrollTexture::Update() {
    offset = std::fmod(offset + engine::Time::deltaTime() * scrollSpeed, 1.0f);
    engine::MeshRenderer* r = meshRenderer.get();
    if (!r) return;
    if (auto m = r->material()) m->SetTextureOffset("_MainTex", engine::Vector2(0.0f, offset));
}
