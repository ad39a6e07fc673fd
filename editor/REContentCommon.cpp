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

void REBaseInstance::_OnClickedInHeirarchy() {
    REContent::QueueSelect(*this);
}

namespace REContent {

void Queue(REBaseInstance& view, std::function<void(REBaseInstance&)> act) {
    REMain* main = REMain::Instance;
    if (!main) return;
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

void DrawHierarchyRow(REBaseInstance& view, int level, bool expandable) {
    GUI::BeginHorizontal();
    GUI::Space(static_cast<float>(level * RESettings::HeirarchyTabSize));
    if (expandable &&
        GUI::Button(view._Expanded ? "-" : "+", nullptr, {engine::GUIOption::Width(20), engine::GUIOption::Height(20)}))
        view._Expanded = !view._Expanded;
    const std::string name = view._GetHeirarchyName();
    if (view._Selected) {
        engine::GUIStyle bold = engine::GUIStyle::Bold();
        GUI::Label(name, &bold);
    } else {
        REUtility::Label(name);
    }
    GUI::EndHorizontal();
    // The label's place on screen, from the last pass's control list: the n-th row of this name
    // drawn in this pass is the n-th label of that name there.
    static int frame = -1;
    static std::map<std::string, int> drawn;
    if (frame != engine::Time::frameCount()) {
        frame = engine::Time::frameCount();
        drawn.clear();
    }
    // An outlined label is drawn as several copies a pixel apart: they count as one.
    std::vector<Rect> rows;
    for (const auto& c : GUI::controls()) {
        if (c.kind != engine::GUIControl::Kind::Label || c.text != name) continue;
        bool copy = false;
        for (const Rect& r : rows) copy = copy || (std::fabs(r.x - c.rect.x) <= 2 && std::fabs(r.y - c.rect.y) <= 2);
        if (!copy) rows.push_back(c.rect);
    }
    const size_t nth = static_cast<size_t>(drawn[name]++);
    if (nth < rows.size())
        for (int button = 0; button < 3; ++button)
            if (engine::Input::GetMouseButtonDown(button) && PointerIn(rows[nth])) view._OnClickedInHeirarchy();
    if (expandable) view._DrawExpandedGUI(level + 1);
}

Rect InspectorHeaderRect() {
    const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
    const float x = W - static_cast<float>(RESettings::HierarchyWidth + RESettings::InspectorWidth);
    const float y = std::max(0.0f, H - static_cast<float>(RESettings::InspectorHeight));
    return Rect(x, y, static_cast<float>(RESettings::InspectorWidth), static_cast<float>(RESettings::WindowHeaderHeight));
}

Rect InspectorBodyRect() {
    const float H = static_cast<float>(engine::Screen::height());
    Rect header = InspectorHeaderRect();
    const float top = header.y + header.height;
    return Rect(header.x, top, header.width, std::max(0.0f, H - top));
}

void BeginInspector(REBaseInstance& view, const std::string& title, const Rect& body) {
    const engine::GUIStyle box = engine::GUIStyle::Box();
    GUI::BeginArea(InspectorHeaderRect(), &box);
    GUI::BeginHorizontal();
    engine::GUIStyle bold = engine::GUIStyle::Bold();
    GUI::Label(title, &bold);
    if (GUI::Button("_", nullptr, {engine::GUIOption::Width(24)})) QueueUnselect(view);
    GUI::EndHorizontal();
    GUI::EndArea();
    GUI::BeginArea(body, &box);
    view._InspectorScrollVector = GUI::BeginScrollView(view._InspectorScrollVector);
}

bool EndInspector(const Rect& body) {
    GUI::EndScrollView();
    GUI::EndArea();
    return PointerIn(body);
}

bool PointerIn(const Rect& r) {
    engine::Vector2 m = engine::Input::mousePosition();
    const float y = static_cast<float>(engine::Screen::height()) - m.y;
    return m.x >= r.x && y >= r.y && m.x < r.x + r.width && y < r.y + r.height;
}

std::string VectorText(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

// ------------------------------------------------------------------ fields

namespace {
// A decimal number with optional white space around it, finite.
bool TryParse(const std::string& text, float& out) {
    size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    if (*first == '+') ++first;
    float v = 0.0f;
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

float FloatField::OnDraw() {
    GUI::BeginHorizontal();
    GUI::Label(m_Name + ":");
    m_Text = GUI::TextField(m_Text, {engine::GUIOption::Width(46)});
    const bool committed = GUI::lastFieldCommitted();
    GUI::EndHorizontal();
    if (committed) {
        float v = 0.0f;
        if (TryParse(m_Text, v))
            m_Value = v;
        else
            m_Text = REUtility::JSONParsing::FloatText(m_Value);
    }
    return m_Value;
}

void FloatField::SetValue(float value) {
    m_Value = value;
    m_Text = REUtility::JSONParsing::FloatText(value);
}

void VectorField::OnDraw() {
    GUI::BeginHorizontal();
    const float x = m_X.OnDraw(), y = m_Y.OnDraw(), z = m_Z.OnDraw();
    GUI::EndHorizontal();
    const Vector3 p(x, y, z);
    if (!REUtility::JSONParsing::SameVector(p, m_Position)) {
        m_Position = p;
        if (OnPositionChanged) OnPositionChanged(p);
    }
}

void VectorField::SetPosition(const Vector3& p) {
    m_Position = p;
    m_X.SetValue(p.x);
    m_Y.SetValue(p.y);
    m_Z.SetValue(p.z);
}

int DropDown::List(const std::vector<std::string>& items) {
    if (items.empty()) return m_Selected = 0;
    m_Selected = std::clamp(m_Selected, 0, static_cast<int>(items.size()) - 1);
    if (GUI::Button(items[static_cast<size_t>(m_Selected)], nullptr, {engine::GUIOption::Width(100)}))
        m_Open = !m_Open;
    if (m_Open) {
        // One column, also inside a row.
        GUI::BeginVertical();
        for (size_t i = 0; i < items.size(); ++i)
            if (GUI::Button(items[i], nullptr, {engine::GUIOption::Width(100)})) {
                m_Selected = static_cast<int>(i);
                m_Open = false;
            }
        GUI::EndVertical();
    }
    return m_Selected;
}

// ------------------------------------------------------------------ meshes

engine::Ref<engine::SceneObject> PlaceModel(const std::string& path, engine::Transform* parent, bool colliders,
                                            bool alpha, bool semi) {
    auto model = engine::Resources::Load<engine::ModelAsset>(path);
    if (!model || !model->templateObject()) {
        engine::Log::Error("Editor: no model at " + path);
        return {};
    }
    engine::Ref<engine::SceneObject> mesh = engine::World::Instantiate(model->templateObject(), parent);
    for (engine::MeshRenderer* r : mesh->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        std::vector<std::shared_ptr<engine::Material>> flat;
        for (const auto& m : r->sharedMaterials()) {
            auto copy = m ? std::make_shared<engine::Material>(*m) : std::make_shared<engine::Material>();
            copy->shader = alpha ? engine::ShaderKind::UnlitTransparent : engine::ShaderKind::Unlit;
            if (alpha) {
                engine::Color c = copy->color();
                c.a = semi ? 0.4f : 0.8f;
                copy->setColor(c);
            }
            flat.push_back(std::move(copy));
        }
        r->setSharedMaterials(std::move(flat));
    }
    if (colliders) {
        for (engine::MeshFilter* f : mesh->GetComponentsInChildren<engine::MeshFilter>()) {
            engine::SceneObject* owner = f->sceneObject();
            if (!f->sharedMesh() || owner->GetComponent<engine::Collider>()) continue;
            owner->AddComponent<engine::MeshCollider>()->setSharedMesh(
                engine::ColliderMesh::Create(f->sharedMesh()->vertices(), f->sharedMesh()->triangles()));
        }
    }
    return mesh;
}

int TriangleCount(engine::SceneObject* go) {
    if (!go) return 0;
    int count = 0;
    for (engine::MeshFilter* f : go->GetComponentsInChildren<engine::MeshFilter>())
        if (f->sharedMesh()) count += static_cast<int>(f->sharedMesh()->triangles().size() / 3);
    return count;
}

void ColliderBounds(engine::SceneObject* go, Vector3& mn, Vector3& mx) {
    mn = Vector3(0.0f);
    mx = Vector3(0.0f);
    if (!go) return;
    for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>()) {
        engine::Bounds b = c->bounds();
        mn = glm::min(mn, b.min());
        mx = glm::max(mx, b.max());
    }
}

void ApplySelectors(engine::SceneObject* /*go*/, REBaseInstance& /*view*/) {}

void Destroy(engine::Ref<engine::SceneObject>& obj) {
    if (engine::SceneObject* o = obj.get()) engine::World::Destroy(o);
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
    const bool ctrl = REUtility::CommandControlHeld();
    if (Input::GetKey(KeyCode::W)) p.z += RESettings::ObjectMoveSpeedZ * dt;
    if (Input::GetKey(KeyCode::S)) p.z -= RESettings::ObjectMoveSpeedZ * dt;
    if (Input::GetKey(KeyCode::A)) p.x -= RESettings::ObjectMoveSpeedX * dt;
    if (Input::GetKey(KeyCode::D) && !ctrl) p.x += RESettings::ObjectMoveSpeedX * dt;
    if (Input::GetKey(KeyCode::R)) p.y += RESettings::ObjectMoveSpeedY * dt;
    if (Input::GetKey(KeyCode::F)) p.y -= RESettings::ObjectMoveSpeedY * dt;
    if (Input::GetKeyDown(KeyCode::D) && ctrl) duplicate = true;
    if (Input::GetKeyDown(KeyCode::LeftBracket)) p.x = p.x <= 0.0f ? -RESettings::LaneWidth : 0.0f;
    if (Input::GetKeyDown(KeyCode::RightBracket)) p.x = p.x >= 0.0f ? RESettings::LaneWidth : 0.0f;
    return p;
}

}  // namespace REContent
