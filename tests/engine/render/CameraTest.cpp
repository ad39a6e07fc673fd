/*
 * Checks how a Camera maps between world, screen and ray, and how the global camera lookups choose
 * and order cameras. The mapping tests fix the screen at 640 x 960, because expected pixels follow
 * from that shared size, then compare with hand-worked points or convert there and back. The
 * lookup tests switch cameras and their objects on and off and ask again. Those compare with exact
 * results, so they need a world with no cameras left over from earlier tests.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// The camera belongs to its new scene object, so callers do not delete it; destroying the object
// ends it. The transform is left at its default, which the tests take as the origin looking along
// +z.
Camera* MakeCamera(const std::string& name, bool orthographic = false) {
    auto* obj = SceneObject::Create(name);
    auto* cam = obj->AddComponent<Camera>();
    cam->orthographic = orthographic;
    return cam;
}

// The checks are not fatal, so one call can report all three axes. The tolerance is in pixels for
// the x and y of a screen point and in world units otherwise.
void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Camera, ProjectsTheViewAxisToTheScreenCentreAndTheTopEdge) {
    Screen::SetSize(640, 960);
    Camera* cam = MakeCamera("cam");
    cam->fieldOfView = 45.0f;
    // Screen z is the depth along the view axis, so it comes back as 10.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {320, 480, 10}, 1e-3f);
    // The vertical field of view spans the screen's height.
    float top = 10.0f * std::tan(22.5f * math::kDeg2Rad);
    // Here top is 10 * tan(22.5°), about 4.14 units, the upper edge of the view at depth 10.
    ExpectNear(cam->WorldToScreenPoint({0, top, 10}), {320, 960, 10}, 1e-2f);
    // +x is to the right of a camera looking along +z.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 320.0f);

    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    // The orthographic size is half the view's height: 5 units up is the top edge at any depth.
    ExpectNear(cam->WorldToScreenPoint({0, 5, 3}), {320, 960, 3}, 1e-2f);
    // Half the width is 5 * 640 / 960 = 3.33 units, so this point is the bottom left corner, pixel
    // (0, 0).
    ExpectNear(cam->WorldToScreenPoint({-5.0f * 640 / 960, -5, 7}), {0, 0, 7}, 1e-2f);
}

TEST(Camera, WorldScreenRoundTrip) {
    Screen::SetSize(640, 960);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = MakeCamera("cam", ortho);
        cam->transform()->setPosition({3.0f, 5.0f, -9.0f});
        cam->transform()->setEulerAngles({12.5f, 30.0f, 5.0f});
        const Vector3 screens[] = {{0, 0, 1}, {640, 960, 50}, {100, 700, 2}, {320, 480, 0.5f}};
        for (const Vector3& s : screens)
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-2f);
        // The opposite direction, held to 0.002 world units. A point that is not in front of the
        // camera would be passed over.
        const Vector3 worlds[] = {{3, 5, 0}, {0, 0, 20}, {10, -3, 40}};
        for (const Vector3& w : worlds)
            if (cam->WorldToScreenPoint(w).z > 0.0f)
                ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(w)), w, 2e-3f);
        World::DestroyImmediate(cam->sceneObject());
    }
}

TEST(Camera, ScreenDistanceAtDepthTwoMatchesTheSwipeThreshold) {
    // 0.08 world units at depth 2 are 0.08 / (4 tan(fov / 2)) of the screen height.
    Screen::SetSize(640, 960);
    Camera* cam = MakeCamera("cam");
    cam->fieldOfView = 45.0f;
    // At depth 2 the view is 4 * tan(22.5°) = 1.657 units high, so 0.08 units cover 960 * 0.08 /
    // 1.657, about 46.4 pixels.
    float pixels = 960.0f * 0.08f / (4.0f * std::tan(22.5f * math::kDeg2Rad));
    Vector3 a = cam->ScreenToWorldPoint({320, 400, 2}), b = cam->ScreenToWorldPoint({320, 400 + pixels, 2});
    EXPECT_NEAR(math::Distance(a, b), 0.08f, 1e-4f);
}

TEST(Camera, RayThroughAScreenPoint) {
    Screen::SetSize(640, 960);
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = MakeCamera("cam", ortho);
        cam->transform()->setPosition({1.0f, 2.0f, 3.0f});
        cam->transform()->setEulerAngles({20.0f, -40.0f, 0.0f});
        Vector3 s(150.0f, 800.0f, 0.0f);
        Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near clip plane, not at the camera's position.
        ExpectNear(ray.origin, cam->ScreenToWorldPoint({s.x, s.y, cam->nearClipPlane}), 1e-4f);
        Vector3 far = cam->ScreenToWorldPoint({s.x, s.y, 25.0f});
        // With a direction of length one, the dot product is the distance along the ray to the
        // point nearest to far. The two agree only if far lies on the ray.
        Vector3 onRay = ray.GetPoint(glm::dot(far - ray.origin, ray.direction));
        ExpectNear(onRay, far, 1e-3f);
        World::DestroyImmediate(cam->sceneObject());
    }
}

TEST(Camera, ViewportRectPlacesTheCentre) {
    Screen::SetSize(640, 960);
    Camera* cam = MakeCamera("cam");
    // The rect is in fractions of the screen: x and width are 0.5 * 640 = 320. The centre
    // therefore moves to 320 + 160 = 480, and the aspect follows the part, not the whole screen.
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_EQ(cam->pixelRect(), Rect(320, 0, 320, 960));
    EXPECT_NEAR(cam->aspect(), 320.0f / 960.0f, 1e-6f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 4}), {480, 480, 4}, 1e-3f);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("plain");
    Camera* off = MakeCamera("off");
    Camera* hidden = MakeCamera("hidden");
    Camera* on = MakeCamera("on");
    for (Camera* c : {off, hidden, on}) c->sceneObject()->setTag("MainCamera");
    // Two ways to be out of the running: the component disabled, or its object inactive.
    off->setEnabled(false);
    hidden->sceneObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), on);
    off->setEnabled(true);
    // Once enabled again, it comes before "on", which was created later.
    EXPECT_EQ(Camera::main(), off);
    EXPECT_NE(Camera::main(), untagged);
}

TEST(Camera, AllCamerasInDepthOrder) {
    Camera* a = MakeCamera("a");
    Camera* b = MakeCamera("b");
    Camera* c = MakeCamera("c");
    a->depth = 2;
    b->depth = -1;
    c->depth = 2;
    // Lowest depth first; a and c tie at 2 and stay in creation order.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, a, c}));

    // Kept between calls, the list still follows every change: switched off, deactivated, added under
    // an inactive parent, destroyed, switched back on.
    a->setEnabled(false);
    b->sceneObject()->SetActive(false);
    auto* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    auto* d = SceneObject::Create("d", parent->transform())->AddComponent<Camera>();
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{c}));
    World::DestroyImmediate(c->sceneObject());
    a->setEnabled(true);
    parent->SetActive(true);
    // d now counts because its parent is active, and its default depth sorts before a's 2.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{d, a}));
}

}  // namespace
