/*
 * Runs whole engine frames against a recording backend that needs no GPU and checks what the
 * renderer sends it: which objects, in what order, with which materials, clears and lines. A test
 * installs the backend, builds cameras and boxes, calls World::Step, then compares the backend's
 * record and Renderer::stats() with the scene it built. The backend's draw list describes the last
 * frame, while its frame and call totals keep adding up. The installed backend, the render
 * settings and the queued lines are static state shared by the tests, so they have to be reset
 * between them. The last tests follow a screenshot from request to file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Effects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TestSupport.h"

using namespace engine;

// Without this a backend, a skybox or a queued line would carry over into the next test. The
// relative path capture test counts on starting with no backend installed.
TEST_RESET_HOOK(ResetRendering) {
    Renderer::Reset();
    RenderSettings::Reset();
    LineDrawer::Clear();
}

namespace {

// Ownership moves to the renderer, so the raw pointer is taken before the move. It stays usable
// only while the renderer keeps this backend: a Reset or another Install ends that.
NullBackend* InstallNull() {
    auto b = std::make_unique<NullBackend>();
    NullBackend* raw = b.get();
    Renderer::Install(std::move(b));
    return raw;
}

// The default place is 10 units back on z with no rotation, looking along +z. A box at z = 0 is
// therefore 10 units ahead, and the distances in the tests below count from there.
Camera* MakeCamera(const std::string& name, Vector3 at = {0, 0, -10}) {
    auto* obj = SceneObject::Create(name);
    obj->transform()->setPosition(at);
    return obj->AddComponent<Camera>();
}

// Every box gets a material object of its own, so two boxes are not merged into one draw call
// unless a test gives them the same mesh and material. Changing one box's material also leaves the
// others alone.
SceneObject* Box(const std::string& name, Vector3 at, int layer = 0, ShaderKind shader = ShaderKind::Lit) {
    auto* obj = CreatePrimitive(PrimitiveType::Cube);
    obj->setName(name);
    obj->setLayer(layer);
    obj->transform()->setPosition(at);
    obj->GetComponent<MeshRenderer>()->setSharedMaterial(std::make_shared<Material>(shader));
    return obj;
}

// Keeps the recorded order, and puts "-" for a draw that has no object, so that index i here is
// still entry i of the backend's list.
std::vector<std::string> Names(const NullBackend& b) {
    std::vector<std::string> out;
    for (auto& d : b.drawn) out.push_back(d.object ? d.object->name() : "-");
    return out;
}

TEST(Renderer, EachCameraDrawsTheLayersItSees) {
    NullBackend* null = InstallNull();
    Camera* world = MakeCamera("world");
    // All layers except 9; the overlay's mask is the exact complement, so no box can be drawn by
    // both cameras.
    world->cullingMask = ~(1u << 9);
    Camera* overlay = MakeCamera("overlay");
    overlay->cullingMask = 1u << 9;
    // The higher depth makes the overlay draw second, and its depth-only clear is what lets the
    // world camera's colours stay beneath it.
    overlay->depth = 1;
    overlay->clearFlags = CameraClearFlags::Depth;
    Box("ground", {0, 0, 0});
    Box("ui", {0, 0, 0}, 9);
    // Three separate ways not to be drawn: the renderer is off, the whole object is inactive, or
    // the material list is empty.
    Box("off", {0, 0, 0})->GetComponent<MeshRenderer>()->setEnabled(false);
    Box("hidden", {0, 0, 0})->SetActive(false);
    Box("bare", {0, 0, 0})->GetComponent<MeshRenderer>()->setSharedMaterials({});

    World::Step(1.0f / 60.0f);
    ASSERT_EQ(null->cameras.size(), 2u);
    EXPECT_EQ(null->cameras[0].camera, world);
    EXPECT_EQ(null->cameras[1].clear, CameraClearFlags::Depth);
    ASSERT_EQ(Names(*null), (std::vector<std::string>{"ground", "ui"}));
    EXPECT_EQ(null->drawn[0].camera, world);
    EXPECT_EQ(null->drawn[1].camera, overlay);
    EXPECT_EQ(Renderer::stats().drawCalls, 2);
    // Two cubes of 12 triangles each.
    EXPECT_EQ(Renderer::stats().triangles, 24);

    world->setEnabled(false);
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(Names(*null), (std::vector<std::string>{"ui"}));
    EXPECT_EQ(null->frames, 2);
    // Two calls in the first frame and one in the second: this total runs on, while the list of
    // drawn objects starts afresh each frame.
    EXPECT_EQ(null->totalDrawCalls, 3);
}

TEST(Renderer, TransparentObjectsComeAfterOpaqueOnesFarthestFirst) {
    NullBackend* null = InstallNull();
    MakeCamera("cam");
    Box("glass near", {0, 0, 0}, 0, ShaderKind::UnlitTransparent);
    Box("glass far", {0, 0, 20}, 0, ShaderKind::UnlitTransparent);
    Box("wall", {0, 0, 10}, 0, ShaderKind::Unlit);
    Box("fence", {0, 0, 5}, 0, ShaderKind::AlphaCutout);
    World::Step(1.0f / 60.0f);
    // From the camera the wall is 20 units away, the fence 15, the far glass 30 and the near glass
    // 10. The fence follows the wall although it is nearer, because cutouts come after solid
    // shaders; the glass goes last, 30 before 10, so that blending layers correctly.
    EXPECT_EQ(Names(*null), (std::vector<std::string>{"wall", "fence", "glass far", "glass near"}));
}

// Either alpha at zero, the material's "_Alpha" or its colour's, is enough to drop a blended draw.
// A small value such as 0.01 must still be drawn, and a shader that does not blend ignores both.
TEST(Renderer, BlendedDrawsThatShowNothingAreLeftOut) {
    NullBackend* null = InstallNull();
    MakeCamera("cam");
    struct Case {
        const char* name;
        ShaderKind shader;
        float alpha, colourAlpha;
        bool drawn;
    } cases[] = {
        {"faded out", ShaderKind::UnlitTransparent, 0.0f, 1.0f, false},
        {"clear colour", ShaderKind::UnlitTransparent, 1.0f, 0.0f, false},
        {"barely there", ShaderKind::UnlitTransparent, 0.01f, 1.0f, true},
        {"opaque at alpha zero", ShaderKind::Unlit, 0.0f, 0.0f, true},  // alpha does not blend it
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        auto* obj = Box(c.name, {0, 0, 0}, 0, c.shader);
        auto mat = obj->GetComponent<MeshRenderer>()->sharedMaterial();
        mat->SetFloat("_Alpha", c.alpha);
        mat->setColor(Color(1, 1, 1, c.colourAlpha));
        if (c.drawn) expected.push_back(c.name);
    }
    World::Step(1.0f / 60.0f);
    auto names = Names(*null);
    // The boxes all stand in one place, so their draw order means nothing here; sorting both lists
    // compares only which ones were drawn.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST(Renderer, WhatLiesWhollyBehindAnOccluderIsLeftOut) {
    NullBackend* null = InstallNull();
    MakeCamera("cam");  // at z = -10, looking along +z
    // A 10 x 10 wall 20 units ahead: through it the camera sees a 15 x 15 square 30 units ahead.
    auto* wall = CreatePrimitive(PrimitiveType::Quad);
    wall->setName("wall");
    wall->transform()->setPosition({0, 0, 10});
    wall->transform()->setLocalScale({10, 10, 1});
    auto* wallRenderer = wall->GetComponent<MeshRenderer>();
    wallRenderer->setSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit));
    wallRenderer->occluder = true;
    Box("behind", {0, 0, 20});
    // The wall's shadow reaches 5 * 30 / 20 = 7.5 units from the centre at this depth. This box
    // ends at 7.0 and is hidden; the next one spans 7.0 to 8.0, crosses the edge and must be
    // drawn.
    Box("behind, off centre", {6.5f, -6.5f, 20});
    Box("peeking past its edge", {7.5f, 0, 20});
    // Centred on the wall's own plane, so half of it stands in front: only what lies wholly behind
    // may be dropped.
    Box("through it", {0, 0, 10});
    Box("in front", {0, 0, 0});
    auto drawn = [&] {
        World::Step(1.0f / 60.0f);
        auto names = Names(*null);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"in front", "peeking past its edge", "through it", "wall"}));
    EXPECT_EQ(Renderer::stats().culled, 2);

    // A wall that lets light through, or one the camera does not see, hides nothing.
    wallRenderer->sharedMaterial()->shader = ShaderKind::UnlitTransparent;
    // The wall and all five boxes.
    EXPECT_EQ(drawn().size(), 6u);
    wallRenderer->sharedMaterial()->shader = ShaderKind::Unlit;
    wall->setLayer(3);
    Camera::allCameras()[0]->cullingMask = ~(1u << 3);
    // The wall itself is now masked out, which leaves the five boxes, including the two it used to
    // hide.
    EXPECT_EQ(drawn().size(), 5u);
}

TEST(Renderer, SubMeshesDrawWithTheirOwnMaterials) {
    NullBackend* null = InstallNull();
    MakeCamera("cam");
    auto* obj = Box("tile", {0, 0, 0});
    auto mesh = obj->GetComponent<MeshFilter>()->mesh();
    // Taken before the mesh is split, so that all three slices below are cut from the full list of
    // 36 indices: 6, 6 and the remaining 24.
    auto all = mesh->triangles();
    mesh->setSubMeshCount(3);
    mesh->setTriangles(std::vector<int>(all.begin(), all.begin() + 6), 0);
    mesh->setTriangles(std::vector<int>(all.begin() + 6, all.begin() + 12), 1);
    mesh->setTriangles(std::vector<int>(all.begin() + 12, all.end()), 2);
    auto road = std::make_shared<Material>(), grass = std::make_shared<Material>();
    obj->GetComponent<MeshRenderer>()->setSharedMaterials({road, grass});
    World::Step(1.0f / 60.0f);
    ASSERT_EQ(null->drawn.size(), 3u);
    EXPECT_EQ(null->drawn[0].material, road.get());
    EXPECT_EQ(null->drawn[1].material, grass.get());
    EXPECT_EQ(null->drawn[2].material, grass.get());  // past the list: the last material
    // 24 indices at three per triangle.
    EXPECT_EQ(null->drawn[2].triangles, 8);
}

TEST(Renderer, WhatTheCameraCannotSeeIsLeftOut) {
    NullBackend* null = InstallNull();
    Camera* cam = MakeCamera("cam");  // at z = -10, looking along +z
    // Measured from the camera, so the view ends at z = 90 and the box at z = 200 is well past it.
    cam->farClipPlane = 100.0f;
    struct Case {
        const char* name;
        Vector3 at;
        bool drawn;
    } cases[] = {
        {"ahead", {0, 0, 0}, true},
        {"behind", {0, 0, -20}, false},
        {"beyond the far plane", {0, 0, 200}, false},
        {"far to the side", {60, 0, 0}, false},
        {"astride the left edge", {-4.2f, 0, 0}, true},  // centre outside the view, a corner inside
        {"above", {0, 40, 0}, false},
    };
    for (auto& c : cases) Box(c.name, c.at);
    // A child's box follows its parent's scale: a thin plank made long reaches into the view.
    auto* plank = Box("long plank", {0, 0, -30});
    // Scaled by 50, the plank spans z = -55 to -5. Its centre is 20 units behind the camera, yet
    // its end reaches 5 units in front, so a test of the centre alone would drop it wrongly.
    plank->transform()->setLocalScale({1, 1, 50});

    World::Step(1.0f / 60.0f);
    std::vector<std::string> drawn = Names(*null);
    for (auto& c : cases)
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c.name), c.drawn ? 1 : 0) << c.name;
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "long plank"), 1);
    // The four cases marked false; the plank and the box astride the edge do not count.
    EXPECT_EQ(Renderer::stats().culled, 4);

    // Culling is per camera: a second one looking back sees what is behind the first.
    auto* back = MakeCamera("back", {0, 0, -10});
    // Half a turn about y makes it look along -z, which puts the box at z = -20 10 units ahead of
    // it.
    back->transform()->setEulerAngles({0, 180, 0});
    back->depth = 1;
    World::Step(1.0f / 60.0f);
    drawn = Names(*null);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "behind"), 1);
}

TEST(Renderer, RepeatedMeshAndMaterialPairsDrawAsOneCallNearestFirst) {
    NullBackend* null = InstallNull();
    MakeCamera("cam");
    auto mesh = Mesh::Box();
    auto gold = std::make_shared<Material>(ShaderKind::Lit),
         green = std::make_shared<Material>(ShaderKind::Lit);
    auto sky = std::make_shared<Material>(ShaderKind::Unlit);
    auto make = [&](const std::string& name, Vector3 at, const std::shared_ptr<Material>& mat) {
        auto* obj = Box(name, at);
        // Draws are grouped by the same mesh and material objects, not by equal contents, so all
        // five objects are handed this one mesh.
        obj->GetComponent<MeshFilter>()->setSharedMesh(mesh);
        obj->GetComponent<MeshRenderer>()->setSharedMaterial(mat);
        return obj;
    };
    make("coin far", {0, 0, 30}, gold);
    make("tree", {0, 0, 20}, green);
    make("coin near", {0, 0, 2}, gold);
    make("backdrop", {0, 0, 60}, sky);
    make("coin mid", {0, 0, 10}, gold);

    World::Step(1.0f / 60.0f);
    // The coins are one call, near to far; the nearest program and material go first.
    EXPECT_EQ(Names(*null),
              (std::vector<std::string>{"coin near", "coin mid", "coin far", "tree", "backdrop"}));
    // Gold, green and sky make one call each. The groups are ordered by their nearest member, at
    // 12, 30 and 70 units, which is why the far coin, 40 units away, still comes before the tree.
    EXPECT_EQ(Renderer::stats().drawCalls, 3);
    EXPECT_EQ(Renderer::stats().triangles, 5 * 12);
    EXPECT_EQ(null->totalDrawCalls, 5);  // the null backend still sees every instance

    // A renderer's own material makes its own call, and changes to it are what it draws with.
    auto* mid = World::Find("coin mid");
    auto own = mid->GetComponent<MeshRenderer>()->material();
    own->setColor(Color::Red());
    World::Step(1.0f / 60.0f);
    // The middle coin leaves the gold group: two gold coins, the middle coin, the tree and the
    // backdrop.
    EXPECT_EQ(Renderer::stats().drawCalls, 4);
    auto it = std::find_if(null->drawn.begin(), null->drawn.end(),
                           [&](const NullBackend::Drawn& d) { return d.object == mid; });
    ASSERT_NE(it, null->drawn.end());
    EXPECT_EQ(it->material, own.get());
    EXPECT_EQ(it->material->drawParams().color, Color::Red());
}

TEST(Renderer, SwitchedOffOrDestroyedRenderersStopDrawingAndCopiesStart) {
    NullBackend* null = InstallNull();
    MakeCamera("cam");
    auto* a = Box("a", {0, 0, 0});
    auto* b = Box("b", {0, 0, 1});
    auto* c = Box("c", {0, 0, 2});
    World::Step(1.0f / 60.0f);
    ASSERT_EQ(Names(*null).size(), 3u);

    a->GetComponent<MeshRenderer>()->setEnabled(false);
    b->SetActive(false);
    World::Destroy(c);  // gone from this frame's picture, though freed only at the frame's end
    auto copy = World::Instantiate(a);
    copy->setName("copy");
    // The copy was taken from an object whose renderer was already off, and it inherits that, so
    // it has to be switched on itself.
    copy->GetComponent<MeshRenderer>()->setEnabled(true);
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(Names(*null), (std::vector<std::string>{"copy"}));

    a->GetComponent<MeshRenderer>()->setEnabled(true);
    b->SetActive(true);
    World::Destroy(copy.get());
    World::Step(1.0f / 60.0f);
    // Switching back on is enough to be drawn again, while the destroyed object and the destroyed
    // copy stay away.
    EXPECT_EQ(Names(*null), (std::vector<std::string>{"a", "b"}));
}

TEST(Renderer, SkyClearTakesTheSkyMaterialsColour) {
    NullBackend* null = InstallNull();
    Camera* cam = MakeCamera("cam");
    cam->backgroundColor = Color::Red();
    World::Step(1.0f / 60.0f);
    // With no sky material set, the clear falls back to the camera's own background colour.
    EXPECT_EQ(null->cameras[0].clearColor, Color::Red());
    RenderSettings::skybox = std::make_shared<Material>(ShaderKind::Unlit);
    RenderSettings::skybox->setColor(Color::Blue());
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(null->cameras[0].clearColor, Color::Blue());
    // A solid colour clear ignores the sky material even while one is set.
    cam->clearFlags = CameraClearFlags::SolidColor;
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(null->cameras[0].clearColor, Color::Red());
}

// Queues lines anew after each render. Points are taken in pairs, so these five make two lines and
// the last point, having no partner, is dropped.
class GridLines : public Behaviour {
public:
    void OnPostRender() override {
        LineDrawer::DrawLines({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {5, 5, 5}}, Color::Green());
    }
};

TEST(Renderer, LinesAreDrawnOnceAfterTheSceneThenOverlays) {
    NullBackend* null = InstallNull();
    MakeCamera("cam")->sceneObject()->setTag("MainCamera");
    Box("box", {0, 0, 0});
    SceneObject::Create("grid")->AddComponent<GridLines>();
    std::vector<std::string> order;
    int pass = Renderer::AddOverlayPass([&](const OverlayContext& ctx) {
        // Notes how many objects were already drawn when the overlay ran: the 1 expected below
        // proves that the box came first. The lambda holds references to this test's locals, so
        // the pass must be removed before they go.
        order.push_back(std::string("overlay:") + ctx.backend + ":" + std::to_string(null->drawn.size()));
        EXPECT_EQ(ctx.logicalWidth, 640);
        EXPECT_EQ(ctx.windowViewport.height, 960.0f);
    });
    LineDrawer::DrawLine({0, 0, 0}, {0, 1, 0}, Color::Red());
    World::Step(1.0f / 60.0f);
    // One line queued by hand and two from the grid.
    EXPECT_EQ(null->lines, 3);
    EXPECT_EQ(Renderer::stats().lines, 3);
    EXPECT_TRUE(LineDrawer::pending().empty());
    EXPECT_EQ(order, (std::vector<std::string>{"overlay:null:1"}));

    Renderer::RemoveOverlayPass(pass);
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(null->lines, 2);  // only the behaviour's lines: the single one was drawn once
    EXPECT_EQ(order.size(), 1u);
}

TEST(Renderer, TrailsAndParticlesDrawAsCameraFacingGeometry) {
    NullBackend* null = InstallNull();
    MakeCamera("cam");
    auto* runner = SceneObject::Create("runner");
    auto* trail = runner->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.01f;
    auto* sparks = SceneObject::Create("sparks")->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    // Lets the trail start at the origin. The move that follows, 1 unit against a minimum of 0.01,
    // then gives it a length to draw.
    test::StepFrames(1);
    runner->transform()->setPosition({0, 0, 1});
    sparks->Emit(3);
    World::Step(1.0f / 60.0f);
    ASSERT_EQ(Names(*null), (std::vector<std::string>{"runner", "sparks"}));
    EXPECT_EQ(null->drawn[1].triangles, 6);  // two per particle
    EXPECT_TRUE(null->drawn[1].material->transparent());

    sparks->sceneObject()->setLayer(4);
    // This second camera is switched off at once; were it to draw as well, the runner would be
    // listed twice below.
    MakeCamera("cam")->sceneObject()->SetActive(false);
    Camera::allCameras()[0]->cullingMask = ~(1u << 4);
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(Names(*null), (std::vector<std::string>{"runner"}));
}

TEST(ScreenCapture, WritesThePictureOnceTheFrameIsDrawn) {
    // The null backend's picture holds the cameras' clears: enough to see what was captured.
    test::TempDir dir;
    InstallNull();
    Camera* left = MakeCamera("left");
    left->clearFlags = CameraClearFlags::SolidColor;
    left->backgroundColor = Color::Red();
    // The rect is in fractions of the screen: at 640 wide the two cameras meet at x = 320, so the
    // pixels checked at x = 10 and x = 630 belong to different cameras.
    left->rect = Rect(0.0f, 0.0f, 0.5f, 1.0f);
    Camera* right = MakeCamera("right");
    right->clearFlags = CameraClearFlags::SolidColor;
    right->backgroundColor = Color::Blue();
    right->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    std::string path = dir.File("Screenshots/Screenshot-1.png");
    std::filesystem::create_directories(dir.File("Screenshots"));
    { std::ofstream(path) << "an older, longer file that must not survive the capture"; }

    ScreenCapture::CaptureScreenshot(path);
    EXPECT_EQ(ScreenCapture::pendingCount(), 1);
    // The file still holds the old text, which does not decode as a picture.
    EXPECT_FALSE(Texture2D::Decode(test::ReadFile(path)));  // written only at the end of the frame
    World::Step(1.0f / 60.0f);
    EXPECT_EQ(ScreenCapture::pendingCount(), 0);
    auto shot = Texture2D::Decode(test::ReadFile(path));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 640);
    EXPECT_EQ(shot->height(), 960);
    EXPECT_EQ(shot->GetPixel(10, 10), Color::Red());
    EXPECT_EQ(shot->GetPixel(630, 950), Color::Blue());
}

TEST(ScreenCapture, RelativePathsGoToTheDataFolderAndNeedARenderer) {
    std::string data = Application::persistentDataPath();
    // Clears what an earlier run may have left, so the file found at the end must come from this
    // capture. It also means that the capture has to create the folder itself.
    std::filesystem::remove_all(data + "/Screenshots");
    {
        LogCapture log;
        ScreenCapture::CaptureScreenshot("Screenshots/Screenshot-0.png");
        // With no backend the request is refused with a warning rather than queued, so it cannot
        // fire later, once one is installed.
        EXPECT_EQ(ScreenCapture::pendingCount(), 0);
        EXPECT_TRUE(log.Contains("ScreenCapture: nothing is rendered", LogType::Warning));
    }
    InstallNull();
    ScreenCapture::CaptureScreenshot("Screenshots/Screenshot-0.png");
    World::Step(1.0f / 60.0f);
    EXPECT_TRUE(std::filesystem::exists(data + "/Screenshots/Screenshot-0.png"));
    std::filesystem::remove_all(data + "/Screenshots");
}

}  // namespace
