/*
 * Polls two keys and the banner hooks on each Update. The screenshot number is shared by the file
 * search and the capture, so it must be settled before the capture starts.
 */
#include "foundation/tools/ScreenShotUtility.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

std::string ScreenShotUtility::ScreenshotPath() const {
    return "Screenshots/Screenshot-" + std::to_string(index) + ".png";
}

void ScreenShotUtility::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::A)) {
        const std::filesystem::path folder(engine::Application::persistentDataPath());
        // With an error code, exists returns false on failure instead of throwing, which ends the
        // search.
        std::error_code ec;
        while (std::filesystem::exists(folder / ScreenshotPath(), ec)) ++index;
        engine::ScreenCapture::CaptureScreenshot(ScreenshotPath());
        ++index;  // the capture is written at the end of the frame: the next one takes the next number
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Q)) {
        for (auto& menu : menus)
            if (menu) menu->SetActive(!menu->activeInHierarchy());
    }
    if (isBannerShowing && hideBanner && isBannerShowing()) hideBanner();
}
