// The two small scene tools of the editor's folder: meshes shown in turn, and an object that bobs.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/MeshFilterTest.h"
#include "editor/MeshFloat.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;

TEST(MeshToolsTest, MeshesTakeTurnsOneASecondAndWrapToTheFirst) {
    auto* base = engine::SceneObject::Create("Model");
    auto* filter = base->AddComponent<engine::MeshFilter>();
    auto* cycler = engine::SceneObject::Create("Cycler")->AddComponent<MeshFilterTest>();
    cycler->m_baseGameObject = engine::Ref<engine::SceneObject>(base);
    cycler->m_MeshArray = {engine::Mesh::Box(), engine::Mesh::Quad(), engine::Mesh::Sphere()};

    test::StepFrames(57);  // 0.95 s: nothing shown yet
    EXPECT_EQ(filter->sharedMesh(), nullptr);
    // Then mesh 0, 1, 2 and 0 again, a second apart.
    for (int shown : {0, 1, 2, 0}) {
        test::StepFrames(60);
        EXPECT_EQ(filter->sharedMesh(), cycler->m_MeshArray[static_cast<size_t>(shown)]) << shown;
    }

    // Without meshes, or without an object to show them on, it says so once and shows nothing.
    engine::LogCapture log;
    auto* empty = engine::SceneObject::Create("Empty")->AddComponent<MeshFilterTest>();
    empty->m_baseGameObject = engine::Ref<engine::SceneObject>(base);
    test::StepFrames(130);
    EXPECT_TRUE(log.Contains("MeshFilterTest: no meshes to show", engine::LogType::Warning));
    int said = 0;
    for (const auto& line : log.lines())
        said += line.message.find("MeshFilterTest: no meshes") != std::string::npos;
    EXPECT_EQ(said, 1);
}

TEST(MeshToolsTest, AnObjectBobsAtItsStartHeightAfterTwoSecondsFollowingItsParent) {
    struct Case {
        bool parented;
        Vector3 ground;  // where it stands on the ground once it bobs
    };
    // It starts half a unit off its parent's place; bobbing, it stands at the parent's x and z.
    const Case cases[] = {{true, {5.0f, 0.0f, 9.0f}}, {false, {3.5f, 0.0f, 7.5f}}};
    for (const auto& c : cases) {
        auto* parent = engine::SceneObject::Create("Tile");
        parent->transform()->setPosition({3.0f, 0.0f, 7.0f});
        auto* obj = engine::SceneObject::Create("Pickup");
        obj->transform()->setPosition({3.5f, 1.5f, 7.5f});
        if (c.parented) obj->transform()->SetParent(parent->transform(), true);
        auto* bob = obj->AddComponent<MeshFloat>();
        test::StepFrames(1);
        EXPECT_FLOAT_EQ(bob->yOffset, 1.5f);

        parent->transform()->setPosition({5.0f, 0.0f, 9.0f});
        test::StepFrames(100);  // under two seconds: it stands where it is
        const Vector3 still = obj->transform()->position();
        EXPECT_NEAR(still.y, 1.5f, 1e-5f) << c.parented;

        test::StepFrames(50);
        const float t = bob->m_ActiveTime;
        ASSERT_GT(t, 2.0f);
        const Vector3 p = obj->transform()->position();
        EXPECT_NEAR(p.x, c.ground.x, 1e-4f) << c.parented;
        EXPECT_NEAR(p.z, c.ground.z, 1e-4f) << c.parented;
        EXPECT_NEAR(p.y, 1.5f + std::sin(t * MeshFloat::Speed) * MeshFloat::Height, 1e-5f) << c.parented;
        EXPECT_GT(std::abs(p.y - 1.5f), 1e-4f) << "it moves";
    }
}
