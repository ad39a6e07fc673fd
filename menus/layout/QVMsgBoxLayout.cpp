#include "menus/layout/QVMsgBoxLayout.h"

#include <string>

#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/QVMsgBox.h"

namespace menus {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// Depth of the box's panel: over every menu, the top bar and the overlays.
constexpr int kMessageBoxDepth = 500;

SceneObject* Child(SceneObject* parent, const std::string& name, Vector3 at = Vector3(0.0f)) {
    SceneObject* obj = SceneObject::Create(name, parent->transform());
    obj->transform()->setLocalPosition(at);
    return obj;
}

engine::UISprite* Box(SceneObject* obj, Vector2 size, Color color) {
    auto* sprite = obj->AddComponent<engine::UISprite>();
    sprite->size = size;
    sprite->color = color;
    return sprite;
}

engine::UILabel* Label(SceneObject* obj, const std::string& text, float fontSize, Color color) {
    auto* label = obj->AddComponent<engine::UILabel>(text);
    label->fontSize = fontSize;
    label->color = color;
    return label;
}

engine::UIButton* Button(SceneObject* parent, const std::string& name, Vector3 at, Color color,
                         const std::string& text) {
    SceneObject* obj = Child(parent, name, at);
    Box(obj, Vector2(2.1f, 0.8f), color);
    obj->AddComponent<engine::UICollider>();
    auto* button = obj->AddComponent<engine::UIButton>();
    button->usePressedColor = true;
    Label(Child(obj, name + "Text"), text, 0.36f, Color::White());
    return button;
}

}  // namespace

QVMsgBox* BuildMessageBox(SceneObject* root) {
    SceneObject* obj = Child(root, "QVMsgBox");
    auto* box = obj->AddComponent<QVMsgBox>();

    SceneObject* panel = Child(obj, "PanelParent");
    panel->AddComponent<engine::UIPanel>()->depth = kMessageBoxDepth;
    // Covers the whole screen: while a box is up, taps reach nothing below it.
    SceneObject* dimmer = Child(panel, "Dimmer");
    Box(dimmer, Vector2(6.4f, 9.6f), Color(0.0f, 0.0f, 0.0f, 0.55f));
    dimmer->AddComponent<engine::UICollider>();
    dimmer->AddComponent<engine::UIItem>();

    SceneObject* scale = Child(panel, "ScaleParent");
    Box(Child(scale, "Background"), Vector2(5.4f, 3.4f), Color(0.98f, 0.95f, 0.88f, 1.0f));
    Box(Child(scale, "Frame", Vector3(0.0f, 1.55f, 0.0f)), Vector2(5.4f, 0.3f), Color(0.95f, 0.55f, 0.2f, 1.0f));
    auto* text = Label(Child(scale, "MainTextLabel", Vector3(0.0f, 0.45f, 0.0f)), "", 0.36f,
                       Color(0.2f, 0.15f, 0.1f, 1.0f));
    text->maxWidth = 4.8f;

    box->PanelParent = engine::Ref<SceneObject>(panel);
    box->ScaleParent = engine::Ref<SceneObject>(scale);
    box->MainTextLabel = engine::Ref<engine::UILabel>(text);
    box->ButtonYes = Button(scale, "ButtonYes", Vector3(-1.25f, -0.9f, 0.0f), Color(0.3f, 0.7f, 0.3f, 1.0f), "YES");
    box->ButtonNo = Button(scale, "ButtonNo", Vector3(1.25f, -0.9f, 0.0f), Color(0.85f, 0.3f, 0.25f, 1.0f), "NO");
    box->ButtonOk = Button(scale, "ButtonOk", Vector3(0.0f, -0.9f, 0.0f), Color(0.3f, 0.55f, 0.85f, 1.0f), "OK");
    panel->SetActive(false);
    return box;
}

}  // namespace menus
