#pragma once
// The GL 3.3 pass that draws the UI draw list over the 3D scene, in the
// letterboxed logical screen. The windowed driver enables it once its GL
// context is current; headless runs never touch GL.
#include "engine/ui/UIDrawList.h"

namespace engine {

class UIRenderGL {
public:
    // Registers the pass as the UI system's renderer (needs a current GL context and GLEW).
    static bool Enable();
    // Unregisters and frees the GL objects (call while the context is still current).
    static void Disable();
    // Draws a list into the current framebuffer (the window's size is the screen's).
    static void Draw(const UIDrawList& list);
};

}  // namespace engine
