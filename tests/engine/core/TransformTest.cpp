/*
 * Compares a transform's stored world matrix with one worked out afresh after each of a series of
 * changes. Composed multiplies the local values up the parent chain and serves as the reference.
 * The changes run in order on the same objects, so each starts from what the one before left, and
 * reordering them would alter what they cover.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// The world matrix worked out from scratch, the way a transform composes it.
Matrix4 Composed(const Transform* t) {
    // Read from right to left for a point: scaled first, then turned, then moved.
    Matrix4 m = glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                glm::scale(Matrix4(1.0f), t->localScale());
    // Goes up to the root, whose own matrix is its world matrix. After the first change below, the
    // leaf's (0, 0, 5) is turned 30 degrees by middle and moved by top's (4, 0, -1), which puts it
    // near (6.5, 0, 3.33).
    return t->parent() ? Composed(t->parent()) * m : m;
}

// Transforms keep their world matrix between changes; any change anywhere above must show at once,
// with exactly the values a fresh computation gives.
TEST(Transform, KeptWorldMatricesFollowEveryChangeInTheChain) {
    SceneObject* top = SceneObject::Create("top");
    SceneObject* middle = SceneObject::Create("middle", top->transform());
    SceneObject* leaf = SceneObject::Create("leaf", middle->transform());
    SceneObject* other = SceneObject::Create("other");
    // Away from the origin, so that moving the leaf under it gives a different parent matrix.
    other->transform()->setLocalPosition({-3, 1, 2});
    top->transform()->setLocalPosition({1, 2, 3});
    middle->transform()->setLocalRotation(math::Euler(0, 30, 0));
    leaf->transform()->setLocalPosition({0, 0, 5});
    Transform* t = leaf->transform();

    struct Change {
        const char* what;
        std::function<void()> change;
    };
    const Change changes[] = {
        {"top moved",
         [&] {
             top->transform()->setLocalPosition({4, 0, -1});
         }},
        {"top turned", [&] { top->transform()->setLocalRotation(math::Euler(10, 0, 20)); }},
        {"middle scaled",
         [&] {
             middle->transform()->setLocalScale({2, 1, 0.5f});
         }},
        {"leaf moved in world space",
         [&] {
             t->setPosition({7, 7, 7});
         }},
        {"leaf turned in world space", [&] { t->setRotation(math::Euler(0, 90, 0)); }},
        {"top turned in place",
         [&] {
             top->transform()->Rotate({0, 15, 0});
         }},
        {"leaf moved to another parent", [&] { t->SetParent(other->transform()); }},
        {"the new parent moved",
         [&] {
             other->transform()->setLocalPosition({9, -2, 0});
         }},
        {"the old chain moved (no effect)",
         [&] {
             // The leaf hangs under other by now, so its matrix must stay as it was.
             top->transform()->setLocalPosition({0, 0, 0});
         }},
        {"leaf made a root", [&] { t->SetParent(nullptr, false); }},
        {"nothing changed", [] {}},
    };
    const Vector3 p(0.5f, -1.0f, 2.0f);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Read first, so what is kept is from before the change.
        (void)t->localToWorldMatrix();
        (void)t->InverseTransformPoint(p);
        c.change();
        const Matrix4 expected = Composed(t);
        // Compared exactly, without a tolerance, so a transform has to multiply in the same order
        // as Composed; even a different rounding fails.
        EXPECT_EQ(t->localToWorldMatrix(), expected);
        EXPECT_EQ(t->worldToLocalMatrix(), glm::inverse(expected));
        EXPECT_EQ(t->TransformPoint(p), Vector3(expected * Vector4(p, 1.0f)));
        EXPECT_EQ(t->InverseTransformPoint(p), Vector3(glm::inverse(expected) * Vector4(p, 1.0f)));
        // Skipped once the leaf is a root, which holds for the last two changes.
        if (t->parent()) {
            EXPECT_EQ(t->position(), Vector3(Composed(t->parent()) * Vector4(t->localPosition(), 1.0f)));
        }
    }
    World::Reset();
}

}  // namespace
