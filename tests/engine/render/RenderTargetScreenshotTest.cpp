// A cat model inside a menu panel: a camera renders the model's layer into a picture
// through an OpenGL framebuffer, a UI image shows it in the panel and a label stands
// over it. Runs in a real window (under Xvfb in the test suite); skipped without a
// display unless GAME_REQUIRE_GL asks for it to fail instead. The pictures are kept beside the
// build (render-target.png, overlay-interstitial.png) unless RENDER_TARGET_SHOT or OVERLAY_SHOT
// names another path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/DisplayAds.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/platform/Services.h"
#include "engine/render/GLBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Model.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIRenderGL.h"
#include "engine/ui/UIWidgets.h"
#include "engine/window/Window.h"
#include "tests/support/Pixels.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRenderer.h"

using namespace engine;

namespace {

const Color kSky(0.2f, 0.4f, 0.8f, 1.0f);
const Color kPanel(0.95f, 0.75f, 0.3f, 1.0f);
constexpr int kPreviewLayer = 9;

void MoveToLayer(Transform* t, int layer) {
    t->sceneObject()->setLayer(layer);
    for (Transform* c : t->children()) MoveToLayer(c, layer);
}

bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
           std::fabs(a.b - b.b) < tolerance;
}

class RenderTargetScreenshot : public testing::Test {
protected:
    void SetUp() override {
        if (!test::OpenWindow()) return;
        open_ = true;
        previous_ = Application::resourcesPath();
        Application::setResourcesPath(GAME_RESOURCES_DIR);
        Screen::SetSize(640, 960);
        ASSERT_TRUE(test::InstallWindowRenderer());
        ASSERT_TRUE(UIRenderGL::Enable());
    }
    void TearDown() override {
        if (!open_) return;
        Application::setResourcesPath(previous_);
        UIRenderGL::Disable();
        Renderer::Uninstall();
        Window::Close();
    }

    // The picture at the path the variable names, else beside the build.
    static void Keep(const Texture2D& shot, const char* variable, const char* file) {
        const char* path = std::getenv(variable);
        std::ofstream(path ? std::string(path) : test::SourcePath(std::string("build/") + file),
                      std::ios::binary)
            << shot.EncodeToPNG();
    }
    static int CountIn(const Texture2D& shot, Rect r, const std::function<bool(Color)>& pred) {
        return test::CountPixels(shot, r, pred, 0);
    }

    bool open_ = false;
    std::string previous_;
};

TEST_F(RenderTargetScreenshot, ACatModelShowsInsideAPanelUnderItsLabel) {
    // The 3D view sees everything but the preview layer.
    auto* mainObj = SceneObject::Create("Main Camera");
    mainObj->setTag("MainCamera");
    auto* screenCam = mainObj->AddComponent<Camera>();
    screenCam->clearFlags = CameraClearFlags::SolidColor;
    screenCam->backgroundColor = kSky;
    screenCam->cullingMask = ~(1u << kPreviewLayer);

    auto model = Resources::Load<ModelAsset>("Characters/TitleAnims/Cat1Title");
    ASSERT_TRUE(model && model->templateObject());
    Ref<SceneObject> cat = World::Instantiate(model->templateObject(), {0, 0, 0}, math::Euler(0, 70, 0));
    MoveToLayer(cat->transform(), kPreviewLayer);

    // The preview camera renders the cat over a clear (transparent) background.
    auto* previewObj = SceneObject::Create("PreviewCamera");
    previewObj->transform()->setPosition({0, 0.45f, -2.2f});
    auto* preview = previewObj->AddComponent<Camera>();
    preview->fieldOfView = 40.0f;
    preview->cullingMask = 1u << kPreviewLayer;
    preview->clearFlags = CameraClearFlags::SolidColor;
    preview->backgroundColor = Color(0, 0, 0, 0);
    auto target = std::make_shared<RenderTexture>(256, 256);
    preview->targetTexture = target;

    SceneObject::Create("UICamera")->AddComponent<UICamera>();
    SceneObject* panel = SceneObject::Create("CharacterPanel");
    panel->AddComponent<UIPanel>()->depth = 3;
    auto* back = panel->AddComponent<UISprite>();
    back->size = {420, 520};
    back->color = kPanel;
    SceneObject* holder = SceneObject::Create("ModelHolder", panel->transform());
    holder->transform()->setLocalPosition({0, 40, 0});
    auto* image = holder->AddComponent<UIRawImage>();
    image->size = {360, 360};
    image->setRenderTexture(target);
    SceneObject* nameObj = SceneObject::Create("nameTxt", panel->transform());
    nameObj->transform()->setLocalPosition({0, -130, 0});  // over the picture's lower edge
    auto* label = nameObj->AddComponent<UILabel>("Cat 1");
    label->fontSize = 56;
    label->depth = 1;

    Texture2D shot;
    test::StepFrames(2);
    ASSERT_TRUE(Renderer::ReadPixels(shot));
    Keep(shot, "RENDER_TARGET_SHOT", "render-target.png");

    // The draw list: the picture of the target on screen, the label over it.
    const UIDrawList& list = UISystem::FrameDrawList();
    auto picture = list.QuadsOf(image);
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_NE(picture[0]->texture->externalTexture, 0u);  // the framebuffer's colour texture
    EXPECT_EQ(picture[0]->Bounds(), Rect(320 - 180, 480 + 40 - 180, 360, 360));
    EXPECT_EQ(label->text(), "Cat 1");
    Rect text = list.BoundsOf(label);
    EXPECT_GT(text.width, 50.0f);
    EXPECT_TRUE(text.x > 0 && text.xMax() < 640 && text.y > 0 && text.yMax() < 960);
    EXPECT_LT(list.QuadsOf(image).front(), list.QuadsOf(label).front());

    // The picture: the cat covers a good part of its image, the panel shows around it
    // (the target's clear is transparent), and the sky is outside the panel only.
    Rect imageBox(320 - 180, 480 + 40 - 180, 360, 360);
    int area = 360 * 360;
    int panelShowing = CountIn(shot, imageBox, [](Color c) { return Near(c, kPanel); });
    int catPixels =
        CountIn(shot, imageBox, [](Color c) { return !Near(c, kPanel, 0.1f) && !Near(c, kSky, 0.1f); });
    EXPECT_GT(catPixels, area / 20);
    EXPECT_GT(panelShowing, area / 3);
    EXPECT_EQ(CountIn(shot, imageBox, [](Color c) { return Near(c, kSky); }), 0);
    EXPECT_TRUE(Near(shot.GetPixel(40, 40), kSky));
    EXPECT_TRUE(Near(shot.GetPixel(600, 900), kSky));
    int letters = CountIn(shot, text, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
    EXPECT_GT(letters, 200);
}

TEST_F(RenderTargetScreenshot, AnInterstitialPlaceholderCoversTheGameInTheWindow) {
    ResetServiceStandIns();
    Settings::Set("services.focus_on_overlay", "false");
    auto* cam = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = kSky;
    SceneObject::Create("UICamera")->AddComponent<UICamera>();
    SceneObject* menu = SceneObject::Create("MenuPanel");
    menu->AddComponent<UIPanel>()->depth = 900;  // however high a menu stands, the advert covers it
    auto* menuBack = menu->AddComponent<UISprite>();
    menuBack->size = {400, 400};
    menuBack->color = kPanel;
    ServiceOverlayView::Install();
    auto ad = DisplayAds::Get().CreateInterstitial("unit/inter");
    ad->Load({});
    test::StepFrames(1);
    ad->Show();
    test::StepFrames(2);
    Texture2D shot;
    ASSERT_TRUE(Renderer::ReadPixels(shot));
    Keep(shot, "OVERLAY_SHOT", "overlay-interstitial.png");

    // No sky and no menu shows through; the text and the close button are drawn.
    Rect screen(0, 0, 640, 960);
    EXPECT_EQ(CountIn(shot, screen, [](Color c) { return Near(c, kSky, 0.1f) || Near(c, kPanel, 0.1f); }), 0);
    SceneObject* close = ServiceOverlayView::root()->transform()->Find("Interstitial/Close")->sceneObject();
    Rect closeBox = UISystem::FrameDrawList().BoundsOf(close->GetComponent<UISprite>());
    EXPECT_TRUE(closeBox.x > 320 && closeBox.xMax() <= 640 && closeBox.y > 480 && closeBox.yMax() <= 960);
    auto* closeText = close->transform()->Find("Text")->sceneObject()->GetComponent<UILabel>();
    Rect closeLetters = UISystem::FrameDrawList().BoundsOf(closeText);
    EXPECT_GT(CountIn(shot, closeLetters, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
              50);
    auto* message = ServiceOverlayView::root()
                        ->transform()
                        ->Find("Interstitial/Message")
                        ->sceneObject()
                        ->GetComponent<UILabel>();
    EXPECT_EQ(message->text(), "Interstitial advert (stand-in)");
    Rect letters = UISystem::FrameDrawList().BoundsOf(message);
    EXPECT_GT(CountIn(shot, letters, [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 300);
    Settings::Set("services.focus_on_overlay", "");
    ResetServiceStandIns();
}

}  // namespace
