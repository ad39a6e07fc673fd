// Click picking: a press away from the GUI reaches the behaviours of the nearest collider under it.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/physics/ClickPicking.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using test::StepFrames;

namespace {

// Counts the presses delivered to its object, so a test can tell which collider was hit.
class Counter : public Behaviour {
public:
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

// Places a box with sides of 2 centred on the given point and returns its counter; the object
// itself is reached through sceneObject().
Counter* Block(const char* name, Vector3 at) {
    auto* o = SceneObject::Create(name);
    o->transform()->setPosition(at);
    o->AddComponent<BoxCollider>()->setSize(Vector3(2.0f));
    return o->AddComponent<Counter>();
}

class Panel : public Behaviour {
public:
    void OnGUI() override {
        GUI::Window(
            1, Rect(0, 0, 640, 960), [](int) { GUI::Label("covers all"); }, "Panel");
    }
};

// The move and the press share one frame, and the release gets the next, so each call is one
// complete click.
void Press(Vector2 at) {
    Input::SetMousePosition(at);
    Input::QueueMouseButton(0, true);
    StepFrames(1);
    Input::QueueMouseButton(0, false);
    StepFrames(1);
}

}  // namespace

TEST(ClickPickingTest, APressReachesTheNearestColliderOnlyAwayFromTheGUI) {
    auto* cam = SceneObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>();
    // Near and Far lie on one line through the screen centre, so distance alone decides between
    // them; Aside is well off that line.
    Counter* nearBox = Block("Near", {0, 0, 10});
    Counter* farBox = Block("Far", {0, 0, 20});
    Counter* aside = Block("Aside", {30, 0, 10});
    ClickPicking::Install();
    const Vector2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
    // Asks for the hit directly, so a wrong pick can be told apart from a press that was not
    // delivered.
    EXPECT_EQ(ClickPicking::Pick(centre), nearBox->sceneObject());

    Press(centre);
    EXPECT_EQ(nearBox->presses, 1);
    EXPECT_EQ(farBox->presses, 0);
    EXPECT_EQ(aside->presses, 0);
    Press(Vector2(5.0f, 5.0f));  // nothing there
    EXPECT_EQ(nearBox->presses, 1);

    // A window over the point takes the press.
    GUI::InstallHook();
    SceneObject::Create("Panel")->AddComponent<Panel>();
    // The window has to be drawn before the press for the GUI to know that it covers the point.
    StepFrames(2);
    Press(centre);
    // Still 1, from the press made before the window existed.
    EXPECT_EQ(nearBox->presses, 1);
    ClickPicking::Uninstall();
}
