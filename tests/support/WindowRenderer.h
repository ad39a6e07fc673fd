#pragma once
// The OpenGL renderer of a test that draws into the open window.
#include <memory>

#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

namespace test {

// Installs the GL renderer on the window's framebuffer, letterboxed as the game draws; false, with
// nothing installed, when the driver gives no usable context.
[[nodiscard]] inline bool InstallWindowRenderer() {
    auto gl = std::make_unique<engine::GLBackend>();
    if (!gl->ok()) return false;
    gl->SetFramebuffer(engine::Window::drawableWidth(), engine::Window::drawableHeight(),
                       engine::Window::viewport());
    engine::Renderer::Install(std::move(gl));
    return true;
}

}  // namespace test
