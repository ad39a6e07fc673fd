#pragma once
// The GL 3.3 pass that draws the UI draw list over the 3D scene, as an overlay
// pass of the renderer (after the scene and its lines), in the letterboxed
// logical screen. The windowed driver enables it once its GL context is
// current; headless runs never touch GL.
#include "engine/maths/Maths.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class UIRenderGL {
public:
    // Builds the shader and registers the overlay pass (needs a current GL context and GLEW).
    static bool Enable();
    // Removes the pass and frees the GL objects (call while the context is still current).
    static void Disable();
    // Draws a list into the current framebuffer; viewport: the logical screen's place in the
    // window, in window pixels with the origin at the bottom-left.
    static void Draw(const UIDrawList& list, const Rect& viewport);
};

}  // namespace engine
