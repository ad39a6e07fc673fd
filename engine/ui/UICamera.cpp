#include "engine/ui/UICamera.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIRect.h"

namespace engine {

// ---------------------------------------------------------------- camera

void UICamera::Awake() {
    UISystem::EnsureInstalled();
}

Vector2 UICamera::WorldToLogical(const Vector3& w) const {
    Vector3 c = transform()->position();
    float ppu = 1.0f / unitsPerPixel();
    return {kLogicalWidth * 0.5f + (w.x - c.x) * ppu, kLogicalHeight * 0.5f + (w.y - c.y) * ppu};
}

Vector3 UICamera::LogicalToWorld(const Vector2& l, float z) const {
    Vector3 c = transform()->position();
    float upp = unitsPerPixel();
    return {c.x + (l.x - kLogicalWidth * 0.5f) * upp, c.y + (l.y - kLogicalHeight * 0.5f) * upp, z};
}

Rect UICamera::worldRect() const {
    Vector3 lo = LogicalToWorld({0.0f, 0.0f}), hi = LogicalToWorld({kLogicalWidth, kLogicalHeight});
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Rect UICamera::LetterboxViewport() {
    float w = static_cast<float>(std::max(1, Screen::width())),
          h = static_cast<float>(std::max(1, Screen::height()));
    float scale = std::min(w / kLogicalWidth, h / kLogicalHeight);
    float vw = kLogicalWidth * scale, vh = kLogicalHeight * scale;
    return Rect((w - vw) * 0.5f, (h - vh) * 0.5f, vw, vh);
}

Vector2 UICamera::LogicalToScreen(const Vector2& l) {
    Rect v = LetterboxViewport();
    return {v.x + l.x * v.width / kLogicalWidth, v.y + l.y * v.height / kLogicalHeight};
}

Vector2 UICamera::ScreenToLogical(const Vector2& s) {
    Rect v = LetterboxViewport();
    return {(s.x - v.x) * kLogicalWidth / v.width, (s.y - v.y) * kLogicalHeight / v.height};
}

namespace {

// The UI components of the loaded scenes, in scene order, found by one walk and kept until the
// hierarchy changes. Whether each is active and enabled is asked at use, so enabling, disabling and
// activating cost nothing here.
struct UIRegistry {
    uint64_t version = 0;
    std::vector<UICamera*> cameras;
    std::vector<UIRoot*> roots;
    std::vector<UIGrid*> grids;
    std::vector<UIWidget*> widgets;
    std::vector<UIItem*> items;
};

UIRegistry& Registry() {
    static UIRegistry r;
    uint64_t now = World::structureVersion();
    if (r.version != now) {
        r.version = now;
        r.cameras.clear();
        r.roots.clear();
        r.grids.clear();
        r.widgets.clear();
        r.items.clear();
        World::Get().VisitScenes(true, [&](SceneObject* o) {
            o->GetComponents(r.cameras);
            o->GetComponents(r.roots);
            o->GetComponents(r.grids);
            o->GetComponents(r.widgets);
            o->GetComponents(r.items);
            return true;
        });
    }
    return r;
}

// Active cameras by ascending depth, scene order among equals, into a buffer the caller keeps.
void Cameras(std::vector<UICamera*>& cams) {
    cams.clear();
    for (UICamera* c : Registry().cameras) {
        if (!c->isActiveAndEnabled()) continue;
        // Insertion keeps equal depths in scene order, like a stable sort, without a scratch buffer.
        auto at = std::upper_bound(cams.begin(), cams.end(), c,
                                   [](UICamera* a, UICamera* b) { return a->depth < b->depth; });
        cams.insert(at, c);
    }
}

// The first of the lowest depth (drawsFirst) or the last of the highest depth that sees the layer.
UICamera* CameraSeeing(int layer, bool drawsFirst) {
    UICamera* best = nullptr;
    for (UICamera* c : Registry().cameras) {
        if (!c->isActiveAndEnabled() || !c->Sees(layer)) continue;
        if (!best || (drawsFirst ? c->depth < best->depth : c->depth >= best->depth)) best = c;
    }
    return best;
}

}  // namespace

Rect UICamera::ScreenWorldRect(int layer) {
    if (UICamera* c = CameraSeeing(layer, true)) return c->worldRect();
    return Rect(-kLogicalWidth * 0.5f, -kLogicalHeight * 0.5f, kLogicalWidth, kLogicalHeight);
}

void UIRoot::ApplyScale() {
    if (manualHeight <= 0) return;
    float s = UICamera::ScreenWorldRect(sceneObject()->layer()).height / static_cast<float>(manualHeight);
    // A parent's scale would apply on top; the root is meant to sit at the top of the UI tree.
    // Unchanged, it is left alone, so what caches the world transforms below stays valid.
    if (transform()->localScale() != Vector3(s)) transform()->setLocalScale(Vector3(s));
}

// ---------------------------------------------------------------- system

namespace {

constexpr int kMouseFinger = -1000;
constexpr float kDragThreshold = 8.0f;  // logical pixels before a press turns into a scroll

struct Capture {
    Ref<UIItem> item;
    Ref<UIScrollArea> scroll;
    Vector2 start{0.0f};
    Vector2 last{0.0f};
    bool dragging = false;
};

// The presses held now, by finger. A flat list that keeps its storage, so a touch allocates nothing.
struct Captures {
    std::vector<std::pair<int, Capture>> held;
    Capture* Find(int finger) {
        for (auto& [f, c] : held)
            if (f == finger) return &c;
        return nullptr;
    }
    void Set(int finger, const Capture& c) {
        if (Capture* old = Find(finger))
            *old = c;
        else
            held.emplace_back(finger, c);
    }
    void Erase(int finger) {
        std::erase_if(held, [finger](const auto& e) { return e.first == finger; });
    }
    void clear() { held.clear(); }
};

struct SystemState {
    int inputHook = 0;
    int renderHook = 0;
    UIDrawList list;
    int listFrame = -1;
    int layoutFrame = -1;
    Captures captures;
    // Kept between frames so that drawing and hit tests allocate nothing once warm.
    std::vector<UICamera*> drawCameras;
    std::vector<UICamera*> hitCameras;
    std::vector<std::pair<std::tuple<int, int, float, size_t>, UIWidget*>> order;
};

SystemState& S() {
    static SystemState s;
    return s;
}

// Draw order: panel depth, widget depth, nearer to the camera later, then tree order.
using OrderKey = std::tuple<int, int, float, size_t>;

OrderKey KeyOf(const SceneObject* o, size_t index) {
    const UIWidget* w = o->GetComponent<UIWidget>();
    return {UIPanel::DepthOf(o), w ? w->depth : 0, -o->transform()->position().z, index};
}

Rect ToLogicalAabb(const UICamera& cam, const Transform* t, const Rect& r) {
    Vector2 a = cam.WorldToLogical(t->TransformPoint(Vector3(r.x, r.y, 0.0f)));
    Vector2 b = cam.WorldToLogical(t->TransformPoint(Vector3(r.xMax(), r.yMax(), 0.0f)));
    Vector2 c = cam.WorldToLogical(t->TransformPoint(Vector3(r.x, r.yMax(), 0.0f)));
    Vector2 d = cam.WorldToLogical(t->TransformPoint(Vector3(r.xMax(), r.y, 0.0f)));
    Vector2 lo = glm::min(glm::min(a, b), glm::min(c, d)), hi = glm::max(glm::max(a, b), glm::max(c, d));
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Scroll areas above an object clip it to their viewports.
Rect ClipOf(const UICamera& cam, const SceneObject* o) {
    Rect clip(0, 0, UICamera::kLogicalWidth, UICamera::kLogicalHeight);
    for (const Transform* t = o->transform()->parent(); t; t = t->parent())
        if (UIScrollArea* s = t->sceneObject()->GetComponent<UIScrollArea>())
            if (s->isActiveAndEnabled() && s->collider())
                clip = Intersect(clip, ToLogicalAabb(cam, t, s->collider()->localRect()));
    return clip;
}

bool Inside(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

UIScrollArea* ScrollAreaAt(const UICamera& cam, UIItem* hit, Vector2 p) {
    // The hit item itself, or the nearest scroll area above it whose viewport holds the point.
    if (auto* s = dynamic_cast<UIScrollArea*>(hit)) return s;
    for (const Transform* t = hit ? hit->transform()->parent() : nullptr; t; t = t->parent())
        if (UIScrollArea* s = t->sceneObject()->GetComponent<UIScrollArea>())
            if (s->isTouchable() && s->collider()->ContainsWorld(cam.LogicalToWorld(p))) return s;
    return nullptr;
}

UICamera* CameraFor(const SceneObject* o) {
    return CameraSeeing(o->layer(), false);
}

void OnPointer(int finger, TouchPhase phase, Vector2 screen) {
    SystemState& s = S();
    Vector2 p = UICamera::ScreenToLogical(screen);
    if (phase == TouchPhase::Began) {
        Capture c;
        c.start = c.last = p;
        if (UIItem* hit = UISystem::HitTest(p)) {
            c.item = hit;
            if (UICamera* cam = CameraFor(hit->sceneObject())) c.scroll = ScrollAreaAt(*cam, hit, p);
            hit->Press();
        }
        s.captures.Set(finger, c);
        return;
    }
    Capture* held = s.captures.Find(finger);
    if (!held) return;
    Capture& c = *held;
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
        if (c.scroll && !c.dragging && glm::length(p - c.start) > kDragThreshold) {
            c.dragging = true;
            // The drag belongs to the scroll area now: the pressed item gets no click.
            if (c.item && c.item != c.scroll) {
                c.item->Release(false);
                c.item = nullptr;
            }
        }
        if (c.dragging && c.scroll) {
            UICamera* cam = CameraFor(c.scroll->sceneObject());
            if (cam) {
                Transform* t = c.scroll->transform();
                Vector3 a = t->InverseTransformPoint(cam->LogicalToWorld(c.last));
                Vector3 b = t->InverseTransformPoint(cam->LogicalToWorld(p));
                c.scroll->DragBy(Vector2(b.x - a.x, b.y - a.y));
            }
        }
        c.last = p;
        return;
    }
    // Ended or cancelled: a click needs the finger to lift over the same, still touchable item.
    Ref<UIItem> item = c.item;
    bool click = false;
    if (phase == TouchPhase::Ended && item && !c.dragging) click = UISystem::HitTest(p) == item.get();
    s.captures.Erase(finger);
    if (item) item->Release(click);
}

}  // namespace

void UISystem::EnsureInstalled() {
    SystemState& s = S();
    // Input scripts tap UI items by name through the UI.
    InputScript::SetTargetResolver([](const std::string& target, Vector2& screen) {
        UIItem* item = FindItem(target);
        return item && ItemScreenPoint(*item, screen);
    });
    if (s.inputHook == 0 || !World::HasFrameHook(s.inputHook))
        s.inputHook = World::AddFrameHook(
            World::Phase::PreUpdate, [] { ProcessInput(); }, World::Subsystem::UI);
    if (s.renderHook == 0 || !World::HasFrameHook(s.renderHook))
        s.renderHook = World::AddFrameHook(
            World::Phase::Render, [] { LayOutFrame(); }, World::Subsystem::UI);
}

UIItem* UISystem::HitTest(Vector2 p) {
    std::vector<UICamera*>& cams = S().hitCameras;
    Cameras(cams);
    const std::vector<UIItem*>& items = Registry().items;
    for (auto ci = cams.rbegin(); ci != cams.rend(); ++ci) {
        UICamera& cam = **ci;
        UIItem* best = nullptr;
        OrderKey bestKey{};
        for (size_t i = 0; i < items.size(); ++i) {
            UIItem* it = items[i];
            if (!it->isTouchable() || !cam.Sees(it->sceneObject()->layer())) continue;
            if (!Inside(ClipOf(cam, it->sceneObject()), p)) continue;
            if (!it->collider()->ContainsWorld(cam.LogicalToWorld(p, it->transform()->position().z)))
                continue;
            OrderKey k = KeyOf(it->sceneObject(), i);
            if (!best || k > bestKey) {
                best = it;
                bestKey = k;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

namespace {
std::string PathOf(const SceneObject* o) {
    std::string path = o->name();
    for (const Transform* t = o->transform()->parent(); t; t = t->parent())
        path = t->sceneObject()->name() + "/" + path;
    return path;
}
}  // namespace

UIItem* UISystem::FindItem(const std::string& target) {
    if (target.empty()) return nullptr;
    bool byPath = target.find('/') != std::string::npos;
    for (UIItem* item : Registry().items) {
        if (!item->isActiveAndEnabled()) continue;
        const SceneObject* o = item->sceneObject();
        if (!byPath) {
            if (o->name() == target) return item;
            continue;
        }
        std::string path = PathOf(o);
        if (path == target || (path.size() > target.size() &&
                               path.compare(path.size() - target.size(), target.size(), target) == 0 &&
                               path[path.size() - target.size() - 1] == '/'))
            return item;
    }
    return nullptr;
}

bool UISystem::ItemScreenPoint(const UIItem& item, Vector2& screen) {
    UICollider* c = item.collider();
    UICamera* cam = CameraFor(item.sceneObject());
    if (!c || !cam) return false;
    Rect r = c->localRect();
    Vector3 world =
        item.transform()->TransformPoint(Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f));
    screen = UICamera::LogicalToScreen(cam->WorldToLogical(world));
    return true;
}

void UISystem::ProcessInput() {
    bool anyTouch = Input::touchCount() > 0;
    for (const Touch& t : Input::touches()) OnPointer(t.fingerId, t.phase, t.position);
    // The mouse acts as one more finger, unless touches are active (a desktop layer that
    // turns the mouse into touches must not click twice).
    SystemState& s = S();
    bool mouseCaptured = s.captures.Find(kMouseFinger) != nullptr;
    if (anyTouch && !mouseCaptured) return;
    Vector2 m = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // A press while one is still held means its release was missed: that one ends unclicked.
        if (mouseCaptured) OnPointer(kMouseFinger, TouchPhase::Canceled, m);
        OnPointer(kMouseFinger, TouchPhase::Began, m);
    } else if (mouseCaptured) {
        if (Input::GetMouseButtonUp(0))
            OnPointer(kMouseFinger, TouchPhase::Ended, m);
        else if (Input::GetMouseButton(0))
            OnPointer(kMouseFinger, TouchPhase::Moved, m);
        else
            OnPointer(kMouseFinger, TouchPhase::Canceled, m);
    }
}

const UIDrawList& UISystem::FrameDrawList() {
    SystemState& s = S();
    if (s.listFrame != Time::frameCount()) BuildDrawList();
    return s.list;
}

namespace {
void LayOut() {
    S().layoutFrame = Time::frameCount();
    UIRegistry& r = Registry();
    for (size_t i = 0; i < r.roots.size(); ++i)
        if (r.roots[i]->isActiveAndEnabled()) r.roots[i]->ApplyScale();
    for (size_t i = 0; i < r.grids.size(); ++i) {
        UIGrid* g = r.grids[i];
        if (g->isActiveAndEnabled()) g->Reposition();
    }
}
}  // namespace

void UISystem::LayOutFrame() {
    SystemState& s = S();
    // Items are laid out every frame, drawn or not, so taps find them where they would be seen; the
    // draw list itself is only built for whoever reads it.
    if (s.listFrame != Time::frameCount() && s.layoutFrame != Time::frameCount()) LayOut();
}

const UIDrawList& UISystem::BuildDrawList() {
    SystemState& s = S();
    s.listFrame = Time::frameCount();
    s.list.Clear();
    LayOut();
    const std::vector<UIWidget*>& widgets = Registry().widgets;
    Cameras(s.drawCameras);
    for (UICamera* cam : s.drawCameras) {
        auto& order = s.order;
        order.clear();
        for (size_t i = 0; i < widgets.size(); ++i) {
            UIWidget* w = widgets[i];
            if (w->isActiveAndEnabled() && cam->Sees(w->sceneObject()->layer()))
                order.emplace_back(KeyOf(w->sceneObject(), i), w);
        }
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        UIDrawContext ctx;
        ctx.viewCentre = Vector2(cam->transform()->position());
        ctx.screenCentre = Vector2(UICamera::kLogicalWidth, UICamera::kLogicalHeight) * 0.5f;
        ctx.pixelsPerUnit = 1.0f / cam->unitsPerPixel();
        for (auto& [key, w] : order) {
            ctx.alpha = UIPanel::EffectiveAlpha(w->sceneObject());
            ctx.clip = ClipOf(*cam, w->sceneObject());
            if (ctx.clip.width <= 0.0f || ctx.clip.height <= 0.0f) continue;
            ctx.model = w->transform()->localToWorldMatrix();
            w->AppendQuads(ctx, s.list.quads);
        }
    }
    return s.list;
}

const UIDrawList& UISystem::drawList() {
    return S().list;
}

void UISystem::Reset() {
    SystemState& s = S();
    s.captures.clear();
    s.list.Clear();
    s.listFrame = -1;
    s.layoutFrame = -1;
    s.inputHook = s.renderHook = 0;
}

}  // namespace engine
