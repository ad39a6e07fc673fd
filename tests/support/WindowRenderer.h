#pragma once
// The window of a test that draws into it, and the OpenGL renderer on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/GLBackend.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

namespace test {

// Opens the window (640 x 960 unless the options say otherwise), its frames never held for the
// display: the test steps them. Without a display the test is skipped, or fails where
// GAME_REQUIRE_GL asks for that (as the suite's registrations under a virtual X server do); false
// then, and the caller returns.
[[nodiscard]] inline bool OpenWindow(engine::WindowOptions options = {}) {
    options.vsync = false;
    if (std::getenv("DISPLAY") && engine::Window::Open(options)) return true;
    // A skip or a failure returns from the function it is written in: this one, not the caller.
    [] {
        if (std::getenv("GAME_REQUIRE_GL")) FAIL() << "no display for the OpenGL test";
        GTEST_SKIP() << "no display";
    }();
    return false;
}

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
