/*
 * Builds the yes/no/OK message box and hands its parts to the QVMsgBox component. The component
 * sits on the outer object and the visible parts hang under PanelParent, so the box can be hidden
 * without switching off the component's own object.
 */
#include "menus/layout/QVMsgBoxLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/QVMsgBox.h"
#include "menus/layout/UILayout.h"

namespace menus::layout {

using engine::Vector2;
using engine::Vector3;

QVMsgBox* BuildQVMsgBox(engine::SceneObject* root) {
    auto* obj = Object(root, "QVMsgBox");
    auto* box = obj->AddComponent<QVMsgBox>();

    auto* panel = Object(obj, "PanelParent");
    panel->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::MessageBox;
    // While a box is up the screen below it is dimmed and takes no taps (behind the box's own back).
    Box(panel, "Dimmer", Vector3(0.0f, 0.0f, 0.05f), Vector2(8.0f, 12.0f),
        engine::Color(0.0f, 0.0f, 0.0f, 0.5f));
    Blocker(panel, "DimmerBlocker")->transform()->setLocalPosition(Vector3(0.0f, 0.0f, 0.05f));

    // The box and its buttons hang here but the dimmer does not, so scaling the box leaves the
    // dimmer covering the screen.
    auto* scale = Object(panel, "ScaleParent", Vector3(0.0f, 0.3f, 0.0f));
    Sprite(scale, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.4f, 3.4f));
    auto* text = Label(scale, "MainTextLabel", "", Vector3(0.0f, 0.55f, 0.0f), 0.36f);
    text->maxWidth = 4.8f;

    box->PanelParent = engine::Ref<engine::SceneObject>(panel);
    box->ScaleParent = engine::Ref<engine::SceneObject>(scale);
    box->MainTextLabel = engine::Ref<engine::UILabel>(text);
    const Vector2 size(2.1f, 0.8f);
    box->ButtonYes =
        Button(scale, "ButtonYes", "btn_green", Vector3(-1.25f, -0.85f, 0.0f), size, "YES", 0.34f);
    box->ButtonNo = Button(scale, "ButtonNo", "btn_red", Vector3(1.25f, -0.85f, 0.0f), size, "NO", 0.34f);
    // OK spans x -1.05 to 1.05 and overlaps both YES and NO, so it must not be shown together with
    // them.
    box->ButtonOk = Button(scale, "ButtonOk", "btn_blue", Vector3(0.0f, -0.85f, 0.0f), size, "OK", 0.34f);
    panel->SetActive(false);
    return box;
}

}  // namespace menus::layout
