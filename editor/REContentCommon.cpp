/*
 * Shared helpers for the editor views: deferred selection, the inspector frame, model placing and
 * the key move tool. Selection changes are not made at once but appended to REMain's
 * PendingGUIOperations. PlaceModel builds a model with its own copies of the materials, and the
 * coin functions use it to keep a list with one handle per coin. A handle stays empty when its
 * model could not be loaded, so the code that walks the list tests each one. PlaceCoins,
 * PositionCoins and DestroyCoins are meant to be called in that order on the same list.
 */
#include "editor/REContentCommon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "editor/REBaseInstance.h"
#include "editor/REMain.h"
#include "editor/RESettings.h"
#include "editor/REUtility.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Model.h"
#include "engine/resources/Resources.h"

using engine::GUI;
using engine::KeyCode;
using engine::Rect;
using engine::Vector3;

namespace REContent {

void Queue(REBaseInstance& view, std::function<void(REBaseInstance&)> act) {
    REMain* main = REMain::Instance;
    if (!main) return;
    // A weak pointer is queued so that the waiting action does not keep the view alive; if the
    // view is gone when the queue runs, the action is dropped. Without a controller nothing is
    // queued at all.
    std::weak_ptr<REBaseInstance> weak = view.weak_from_this();
    main->PendingGUIOperations.push_back([weak, act = std::move(act)] {
        if (auto self = weak.lock()) act(*self);
    });
}

void QueueSelect(REBaseInstance& view) {
    Queue(view, [](REBaseInstance& v) {
        if (REMain::Instance) REMain::Instance->SetSelectedHeirarchyObject(v.shared_from_this());
    });
}

void QueueUnselect(REBaseInstance& view) {
    Queue(view, [](REBaseInstance& v) {
        if (REMain::Instance) REMain::Instance->UnselectObjectIfSelected(&v);
    });
}

Rect InspectorBodyRect() {
    return REBaseInstance::InspectorBodyRect();
}

// Opens an area and a scroll view that EndInspector closes in reverse order, so each call needs
// its partner in the same draw. The scroll position is kept in the view between draws.
void BeginInspector(REBaseInstance& view, const std::string& title, const Rect& body) {
    view._DrawInspectorHeader(title);
    const engine::GUIStyle box = engine::GUIStyle::Box();
    GUI::BeginArea(body, &box);
    view._InspectorScrollVector =
        GUI::BeginScrollView(view._InspectorScrollVector, {engine::GUIOption::Height(body.height - 8)});
}

bool EndInspector(const Rect& body) {
    GUI::EndScrollView();
    GUI::EndArea();
    return PointerIn(body);
}

bool PointerIn(const Rect& r) {
    engine::Vector2 m = engine::Input::mousePosition();
    // The mouse is measured from the bottom of the screen and the rectangles from the top, so y is
    // flipped: on a screen 600 high, a mouse y of 590 becomes 10.
    const float y = static_cast<float>(engine::Screen::height()) - m.y;
    // The left and top edges count as inside and the right and bottom ones do not, so two
    // rectangles that touch never both hold the pointer.
    return m.x >= r.x && y >= r.y && m.x < r.x + r.width && y < r.y + r.height;
}

std::string VectorText(const Vector3& v) {
    char buf[96];
    // Very large coordinates can exceed the buffer; snprintf then cuts the text at 95 characters
    // and still terminates it.
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

// ------------------------------------------------------------------ widgets

int List(GUIPopup& popup, const std::vector<std::string>& items) {
    const engine::GUIStyle box = engine::GUIStyle::Box();
    return popup.List(Rect(0, 0, 100, 16), items, &box, nullptr);
}

void Show(REGUIVector3Widget& widget, const Vector3& p) {
    widget.SetPosition(p);
    widget.UpdateStrings();
}

// ------------------------------------------------------------------ meshes

engine::Ref<engine::SceneObject> PlaceModel(const std::string& path, engine::Transform* parent,
                                            bool colliders, bool alpha, bool semi) {
    auto model = engine::Resources::Load<engine::ModelAsset>(path);
    // A model without a template object counts as not loaded. The caller gets an empty handle and
    // has to test it.
    if (!model || !model->templateObject()) {
        engine::Log::Error("Editor: no model at " + path);
        return {};
    }
    engine::Ref<engine::SceneObject> mesh = engine::World::Instantiate(model->templateObject(), parent);
    for (engine::MeshRenderer* r : mesh->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        std::vector<std::shared_ptr<engine::Material>> flat;
        for (const auto& m : r->sharedMaterials()) {
            // The material is copied because others may hold the same one, and changing its shader
            // or colour in place would alter them too. An empty slot gets a default material, so
            // the list keeps its length and order.
            auto copy = m ? std::make_shared<engine::Material>(*m) : std::make_shared<engine::Material>();
            copy->shader = alpha ? engine::ShaderKind::UnlitTransparent : engine::ShaderKind::Unlit;
            if (alpha) {
                engine::Color c = copy->color();
                // Only the alpha is replaced, with 0.4 for semi and 0.8 otherwise; semi has no
                // effect unless alpha is set.
                c.a = semi ? 0.4f : 0.8f;
                copy->setColor(c);
            }
            flat.push_back(std::move(copy));
        }
        r->setSharedMaterials(std::move(flat));
    }
    if (colliders) REUtility::ApplyMeshCollidersToGameObject(mesh.get());
    return mesh;
}

int TriangleCount(engine::SceneObject* go) {
    return REUtility::CalculateObjectTriangleCount(go);
}

void ColliderBounds(engine::SceneObject* go, Vector3& mn, Vector3& mx) {
    REUtility::CalculateColliderBounds(go, mn, mx);
}

void ApplySelectors(engine::SceneObject* go, REBaseInstance& view) {
    // lock gives a null pointer when no shared pointer owns the view, where shared_from_this would
    // throw.
    REUtility::ApplyMouseSelectorsToGameObject(go, view.weak_from_this().lock());
}

void Destroy(engine::Ref<engine::SceneObject>& obj) {
    if (engine::SceneObject* o = obj.get()) engine::World::Destroy(o);
    // Clearing the handle makes a second call on it do nothing.
    obj = nullptr;
}

// ------------------------------------------------------------------ keys

bool KeysActive() {
    return !GUI::textInputActive();
}

Vector3 KeyMoveTool(Vector3 p, float dt, bool& duplicate) {
    using engine::Input;
    duplicate = false;
    if (!KeysActive()) return p;
    // Ctrl or Cmd gives D a second meaning: with it held the key duplicates, without it the key
    // moves along x.
    const bool ctrl = REUtility::CommandControlHeld();
    // The speeds are multiplied by dt, so the distance depends on how long a key is held and not
    // on the frame rate. Opposite keys held together cancel out.
    if (Input::GetKey(KeyCode::W)) p.z += RESettings::ObjectMoveSpeedZ * dt;
    if (Input::GetKey(KeyCode::S)) p.z -= RESettings::ObjectMoveSpeedZ * dt;
    if (Input::GetKey(KeyCode::A)) p.x -= RESettings::ObjectMoveSpeedX * dt;
    if (Input::GetKey(KeyCode::D) && !ctrl) p.x += RESettings::ObjectMoveSpeedX * dt;
    if (Input::GetKey(KeyCode::R)) p.y += RESettings::ObjectMoveSpeedY * dt;
    if (Input::GetKey(KeyCode::F)) p.y -= RESettings::ObjectMoveSpeedY * dt;
    if (Input::GetKeyDown(KeyCode::D) && ctrl) duplicate = true;
    // Each press snaps one step left: an x of 1.2 goes to 0, the next press to -LaneWidth, and
    // further presses stay there. The right bracket mirrors this. Coming after the held keys, a
    // snap overrides their x movement in the same frame.
    if (Input::GetKeyDown(KeyCode::LeftBracket)) p.x = p.x <= 0.0f ? -RESettings::LaneWidth : 0.0f;
    if (Input::GetKeyDown(KeyCode::RightBracket)) p.x = p.x >= 0.0f ? RESettings::LaneWidth : 0.0f;
    return p;
}

int PlaceCoins(CoinModels& coins, size_t count, engine::Transform* parent, REBaseInstance& view) {
    // The old handles are overwritten without destroying their models, so DestroyCoins has to run
    // first on a list in use.
    coins.assign(count, {});
    for (auto& mesh : coins) {
        mesh = PlaceModel("Powerups/Lumak/Coin", parent, true, false, false);
        if (mesh) ApplySelectors(mesh.get(), view);
    }
    // The estimate ignores the count: a coin of 200 triangles gives 800 for 1 coin or for 50. The
    // empty test is needed because front on an empty vector is undefined.
    return coins.empty() ? 0 : 4 * TriangleCount(coins.front().get());
}

void PositionCoins(const CoinModels& coins, const std::vector<engine::Vector3>& positions) {
    // Pairs models and positions by index and stops at the shorter list, so surplus models stay
    // where they are. The positions are relative to the parent the coins were placed under.
    for (size_t i = 0; i < coins.size() && i < positions.size(); ++i)
        if (engine::SceneObject* m = coins[i].get()) m->transform()->setLocalPosition(positions[i]);
}

void DestroyCoins(CoinModels& coins) {
    for (auto& m : coins) Destroy(m);
    coins.clear();
}

engine::Vector3 CoinsCentre(const CoinModels& coins, engine::Transform* parent) {
    engine::Vector3 sum(0.0f);
    int n = 0;
    for (const auto& m : coins)
        if (engine::SceneObject* o = m.get()) {
            // World positions are summed here, unlike the local ones PositionCoins sets, and empty
            // handles are left out of both sum and count. Coins at z 0, 10 and 20 give 10; if the
            // middle one is missing, the result is still 20 / 2 = 10.
            sum += o->transform()->position();
            ++n;
        }
    if (n > 0) return sum / static_cast<float>(n);
    return parent ? parent->position() : engine::Vector3(0.0f);
}

}  // namespace REContent
