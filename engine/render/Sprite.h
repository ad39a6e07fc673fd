#pragma once
// A sprite: a rectangle of a texture, in texels from the texture's lower-left corner.
#include <memory>

#include "engine/maths/Maths.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect rect;
};

}  // namespace engine
