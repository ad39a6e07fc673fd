// Cameras that render offscreen, recorded by the null backend, and the UI image that
// shows their picture inside a panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIWidgets.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

TEST_RESET_HOOK(ResetTargets) {
    Renderer::Reset();
}

std::vector<std::string> Names(const std::vector<NullBackend::Drawn>& drawn) {
    std::vector<std::string> out;
    for (auto& d : drawn) out.push_back(d.object ? d.object->name() : "-");
    return out;
}

SceneObject* Box(const std::string& name, int layer) {
    SceneObject* o = CreatePrimitive(PrimitiveType::Cube);
    o->setName(name);
    o->setLayer(layer);
    o->GetComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>(ShaderKind::Lit));
    return o;
}

class RenderTargetTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(640, 960);
        auto b = std::make_unique<NullBackend>();
        null = b.get();
        Renderer::Install(std::move(b));
        auto* mainObj = SceneObject::Create("Main Camera");
        mainObj->transform()->setPosition({0, 0, -10});
        screenCam = mainObj->AddComponent<Camera>();
        screenCam->clearFlags = CameraClearFlags::SolidColor;
        screenCam->backgroundColor = Color(1, 0, 0, 1);
        screenCam->cullingMask = ~(1u << 9);
        // The preview camera draws only layer 9, later by depth, into a square picture.
        auto* previewObj = SceneObject::Create("PreviewCamera");
        previewObj->transform()->setPosition({0, 0, -10});
        previewCam = previewObj->AddComponent<Camera>();
        previewCam->depth = 5;
        previewCam->cullingMask = 1u << 9;
        previewCam->clearFlags = CameraClearFlags::SolidColor;
        previewCam->backgroundColor = Color(0, 1, 0, 0);
        target = std::make_shared<RenderTexture>(256, 128);
        previewCam->targetTexture = target;
        Box("Ground", 0);
        Box("Cat", 9);
    }

    NullBackend* null = nullptr;
    Camera* screenCam = nullptr;
    Camera* previewCam = nullptr;
    std::shared_ptr<RenderTexture> target;
};

TEST_F(RenderTargetTest, ATargetCameraDrawsItsLayerOffscreenBeforeTheScreen) {
    World::Step(1.0f / 60.0f);
    ASSERT_EQ(null->cameras.size(), 2u);
    EXPECT_EQ(null->cameras[0].camera, previewCam);  // offscreen pictures first, whatever the depth
    EXPECT_EQ(null->cameras[0].target, target.get());
    EXPECT_EQ(null->cameras[1].target, nullptr);
    EXPECT_EQ(Names(null->DrawnInto(target.get())), (std::vector<std::string>{"Cat"}));
    EXPECT_EQ(Names(null->DrawnInto(nullptr)), (std::vector<std::string>{"Ground"}));
    EXPECT_EQ(target->lastRenderedFrame(), Time::frameCount());

    // Its viewport and aspect are the target's, not the screen's.
    EXPECT_EQ(null->cameras[0].viewport, Rect(0, 0, 256, 128));
    EXPECT_FLOAT_EQ(previewCam->aspect(), 2.0f);
    Vector3 centre = previewCam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 128.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 64.0f, 1e-3f);

    // The screen's picture holds the screen camera's clear only.
    Texture2D shot;
    ASSERT_TRUE(Renderer::ReadPixels(shot));
    EXPECT_EQ(shot.GetPixel(10, 10), Color(1, 0, 0, 1));
    EXPECT_EQ(shot.GetPixel(100, 60), Color(1, 0, 0, 1));

    // Without its target the camera draws onto the screen again.
    previewCam->targetTexture.reset();
    int before = target->lastRenderedFrame();
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(Names(null->DrawnInto(nullptr)), (std::vector<std::string>{"Ground", "Cat"}));
    EXPECT_EQ(target->lastRenderedFrame(), before);
}

TEST_F(RenderTargetTest, AUIImageShowsThePictureAtItsPanelsDepthUnderItsLabel) {
    SceneObject::Create("UICamera")->AddComponent<UICamera>();
    SceneObject* panel = SceneObject::Create("PreviewPanel");
    panel->AddComponent<UIPanel>()->depth = 3;
    auto* back = panel->AddComponent<UISprite>();
    back->size = {400, 400};
    SceneObject* imageObj = SceneObject::Create("CatImage", panel->transform());
    auto* image = imageObj->AddComponent<UIRawImage>();
    image->setRenderTexture(target);
    SceneObject* nameObj = SceneObject::Create("Name", panel->transform());
    nameObj->transform()->setLocalPosition({0, -150, 0});
    auto* label = nameObj->AddComponent<UILabel>("Cat 1");
    label->depth = 1;
    // A lower panel drawn before, a higher one after.
    SceneObject* hud = SceneObject::Create("Hud");
    hud->AddComponent<UIPanel>()->depth = 0;
    auto* hudSprite = hud->AddComponent<UISprite>();
    hudSprite->size = {640, 960};
    SceneObject* box = SceneObject::Create("MessageBox");
    box->AddComponent<UIPanel>()->depth = 9;
    auto* boxSprite = box->AddComponent<UISprite>();
    boxSprite->size = {100, 100};

    World::Step(1.0f / 60.0f);
    const UIDrawList& list = UISystem::FrameDrawList();
    auto quads = list.QuadsOf(image);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->texture, image->drawnTexture());
    EXPECT_EQ(quads[0]->Bounds(), Rect(320 - 128, 480 - 64, 256, 128));  // its natural size: the target's
    EXPECT_EQ(quads[0]->uvMin, Vector2(0, 0));                           // target rows run bottom-up
    EXPECT_EQ(quads[0]->uvMax, Vector2(1, 1));
    // Order: the lower panel, the panel's backdrop, the picture, its label, the higher panel.
    auto first = [&](const UIWidget* w) { return list.QuadsOf(w).front() - list.quads.data(); };
    EXPECT_LT(first(hudSprite), first(back));
    EXPECT_LT(first(back), first(image));
    EXPECT_LT(first(image), first(label));
    EXPECT_LT(first(label), first(boxSprite));
    // The null backend has no GPU picture: the stand-in draws as one clear texel.
    EXPECT_EQ(image->drawnTexture()->externalTexture, 0u);
    EXPECT_EQ(image->drawnTexture()->PixelAt(0, 0).a, 0.0f);
}

TEST(RenderTextureTest, SizesAreClampedAndPicturesShowUpright) {
    EXPECT_EQ(RenderTexture(0, -5).width(), 1);
    EXPECT_EQ(RenderTexture(5000, 64).width(), RenderTexture::kMaxSize);
    EXPECT_NE(RenderTexture(4, 4).id(), RenderTexture(4, 4).id());

    // A loaded picture (rows bottom-up in the texture) is copied top-down for the UI.
    Texture2D picture(2, 3);
    picture.SetPixel(0, 0, Color(1, 0, 0, 1));  // bottom-left
    auto* image = SceneObject::Create("Advert")->AddComponent<UIRawImage>();
    image->pixelsPerUnit = 0.5f;
    image->setTexture(picture);
    EXPECT_EQ(image->naturalSize(), Vector2(4, 6));
    EXPECT_EQ(image->texture()->PixelAt(0, 2), Color(1, 0, 0, 1));
    std::vector<UIQuad> out;
    UIDrawContext ctx;
    ctx.clip = Rect(0, 0, 640, 960);
    image->AppendQuads(ctx, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].uvMin, Vector2(0, 1));  // the bottom edge samples the picture's last row
    EXPECT_EQ(out[0].uvMax, Vector2(1, 0));
}

}  // namespace
