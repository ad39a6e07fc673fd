/*
 * Draws the visible service overlays as ordinary UI objects under one root with its own camera.
 * Install registers Present as the presenter; Present compares the list it is given with the
 * overlays already built, held in one static ViewState, removes those that no longer match and has
 * Build make the new ones. EnsureRoot creates the root and camera when the first overlay is built,
 * and again after a world reset. Presses travel the other way: a button's click calls
 * ServiceOverlays::Press with the overlay's kind and the button's label.
 */
#include "engine/platform/ServiceOverlayView.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"

namespace engine {

namespace {

constexpr int kLayer = UICamera::kReservedOverlayLayer;

// One built overlay: the kind, rectangle and buttons it was made from, which Present compares with
// the incoming list, and references to its object and its message label.
struct Shown {
    ServiceOverlay::Kind kind;
    Rect rect;
    std::vector<std::string> buttons;
    Ref<SceneObject> object;
    Ref<UILabel> message;
};

struct ViewState {
    Ref<SceneObject> root;
    std::vector<Shown> shown;
};

ViewState& V() {
    static ViewState v;
    return v;
}

SceneObject* Make(const std::string& name, Transform* parent, Vector2 at = Vector2(0.0f)) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->setLayer(kLayer);
    o->transform()->setLocalPosition(Vector3(at, 0.0f));
    return o;
}

SceneObject* EnsureRoot() {
    ViewState& v = V();
    // The reference turns empty once the world has destroyed the root; the entries in shown then
    // point at lost objects too, so they are dropped before a new root is made.
    if (v.root) return v.root.get();
    v.shown.clear();
    SceneObject* root = Make("ServiceOverlays", nullptr);
    World::DontDestroyOnLoad(root);
    // One unit per logical pixel, world (0, 0) at the screen's centre.
    auto* cam = Make("ServiceOverlayCamera", root->transform())->AddComponent<UICamera>();
    cam->orthographicSize = UICamera::kLogicalHeight * 0.5f;
    cam->depth = ServiceOverlayView::kCameraDepth;
    cam->cullingMask = 1u << kLayer;
    v.root = Ref<SceneObject>(root);
    return root;
}

// The overlay's rectangle (screen pixels, origin top-left) in logical pixels, origin bottom-left.
Rect ToLogical(const Rect& r) {
    float sx = UICamera::kLogicalWidth / static_cast<float>(std::max(1, Screen::width()));
    float sy = UICamera::kLogicalHeight / static_cast<float>(std::max(1, Screen::height()));
    // The y axis flips, so the bottom edge, r.y + r.height, decides the new y. A banner that ends
    // at the last screen row gets y = 0.
    return Rect(r.x * sx, UICamera::kLogicalHeight - (r.y + r.height) * sy, r.width * sx, r.height * sy);
}

// Only the store dialog's backdrop is translucent, so the game stays visible, dimmed, behind it.
Color BackdropOf(ServiceOverlay::Kind kind) {
    switch (kind) {
        case ServiceOverlay::Kind::Banner:
            return Color(0.22f, 0.22f, 0.26f, 1.0f);
        case ServiceOverlay::Kind::Interstitial:
            return Color(0.16f, 0.10f, 0.32f, 1.0f);
        case ServiceOverlay::Kind::RewardedAd:
            return Color(0.10f, 0.22f, 0.30f, 1.0f);
        case ServiceOverlay::Kind::Video:
            return Color(0.04f, 0.04f, 0.05f, 1.0f);
        case ServiceOverlay::Kind::StoreDialog:
            return Color(0.0f, 0.0f, 0.0f, 0.7f);
    }
    return Color::Black();
}

Color ButtonColor(const std::string& label) {
    if (label == "Open" || label == "Buy") return Color(0.18f, 0.62f, 0.28f, 1.0f);
    if (label == "Cancel") return Color(0.72f, 0.24f, 0.2f, 1.0f);
    return Color(0.38f, 0.38f, 0.42f, 1.0f);
}

UILabel* MakeText(const std::string& name, Transform* parent, Vector2 at, float size, Color color) {
    auto* label = Make(name, parent, at)->AddComponent<UILabel>();
    label->fontSize = size;
    label->color = color;
    return label;
}

void MakeButton(ServiceOverlay::Kind kind, const std::string& label, Transform* parent, Vector2 at,
                Vector2 size) {
    SceneObject* o = Make(label, parent, at);
    auto* sprite = o->AddComponent<UISprite>();
    sprite->size = size;
    sprite->color = ButtonColor(label);
    sprite->depth = 1;
    auto* button = o->AddComponent<UIButton>();
    button->usePressedColor = true;
    // kind and label are captured by value, because the handler outlives this call's parameters.
    button->onClick.Add([kind, label] { ServiceOverlays::Press(kind, label); });
    UILabel* text = MakeText("Text", o->transform(), Vector2(0.0f), 30.0f, Color::White());
    text->depth = 2;
    text->setText(label);
}

Shown Build(const ServiceOverlay& overlay) {
    SceneObject* root = EnsureRoot();
    Rect r = ToLogical(overlay.rect);
    // Positions are relative to the root at the screen's centre, so half the logical size comes
    // off the rectangle's own centre. A full-screen overlay lands at (0, 0).
    Vector2 centre(r.x + r.width * 0.5f - UICamera::kLogicalWidth * 0.5f,
                   r.y + r.height * 0.5f - UICamera::kLogicalHeight * 0.5f);
    SceneObject* o = Make(ServiceOverlayKindName(overlay.kind), root->transform(), centre);
    auto* panel = o->AddComponent<UIPanel>();
    // Later kinds (videos, then the purchase dialog) stand over earlier ones.
    panel->depth = kServiceOverlayDepth + static_cast<int>(overlay.kind);

    SceneObject* blocker = Make("Blocker", o->transform());
    auto* back = blocker->AddComponent<UISprite>();
    back->size = {r.width, r.height};
    back->color = BackdropOf(overlay.kind);
    // No click handler is added: the button is there just to catch taps.
    blocker->AddComponent<UIButton>();

    Shown s{overlay.kind, overlay.rect, overlay.buttons, Ref<SceneObject>(o), {}};
    Color textColor = Color::White();
    Vector2 textAt(0.0f, overlay.fullScreen() ? r.height * 0.12f : 0.0f);
    // A banner's text follows its height within limits: a height of 60 gives 21, while 100 would
    // give 35 and is held at 26.
    float textSize = overlay.fullScreen() ? 34.0f : std::clamp(r.height * 0.35f, 12.0f, 26.0f);
    if (overlay.kind == ServiceOverlay::Kind::StoreDialog) {
        // A dialog box in the middle of the dimmed screen.
        auto* box = Make("Dialog", o->transform(), Vector2(0.0f, 20.0f))->AddComponent<UISprite>();
        box->size = {540.0f, 400.0f};
        box->color = Color(0.94f, 0.94f, 0.92f, 1.0f);
        box->depth = 1;
        textColor = Color(0.1f, 0.1f, 0.12f, 1.0f);
        textAt = Vector2(0.0f, 110.0f);
        textSize = 30.0f;
    }
    UILabel* message = MakeText("Message", o->transform(), textAt, textSize, textColor);
    message->depth = 2;
    // The text keeps 40 units free of the width and is at least 40 wide: a rectangle 300 wide
    // gives 260, and one of 560 or more gives 520, which fits the 540-wide dialog box.
    message->maxWidth = std::max(40.0f, std::min(r.width, 560.0f) - 40.0f);
    s.message = Ref<UILabel>(message);

    // The way out sits in the top-right corner, as on an advert; the other controls in a row.
    std::vector<std::string> row;
    for (const std::string& label : overlay.buttons) {
        // With a size of 150 by 70, the offsets below leave 20 units to the right edge and 25 to
        // the top.
        if (label == "Close" || label == "Skip")
            MakeButton(overlay.kind, label, o->transform(),
                       Vector2(r.width * 0.5f - 95.0f, r.height * 0.5f - 60.0f), {150.0f, 70.0f});
        else
            row.push_back(label);
    }
    const float width = 220.0f, gap = 40.0f;
    // x is the centre of the first button in a centred row. "Buy" and "Cancel" span 2 * 220 + 40 =
    // 480, so they stand at -240 + 110 = -130 and, one step of 260 further, at 130.
    float x = -(static_cast<float>(row.size()) * width + static_cast<float>(row.size() - 1) * gap) * 0.5f +
              width * 0.5f;
    float y = overlay.kind == ServiceOverlay::Kind::StoreDialog ? -90.0f : -r.height * 0.2f;
    for (const std::string& label : row) {
        MakeButton(overlay.kind, label, o->transform(), Vector2(x, y), {width, 90.0f});
        x += width + gap;
    }
    return s;
}

}  // namespace

void ServiceOverlayView::Install() {
    ServiceOverlays::SetPresenter([](const std::vector<ServiceOverlay>& visible) { Present(visible); });
}

SceneObject* ServiceOverlayView::root() {
    return V().root.get();
}

void ServiceOverlayView::Present(const std::vector<ServiceOverlay>& visible) {
    ViewState& v = V();
    if (!v.root) {
        v.shown.clear();  // a world reset took the objects
        // With nothing to show, no root is made.
        if (visible.empty()) return;
    }
    // The text is left out on purpose: a changed text is written into the existing label below,
    // without building the overlay anew. Two visible overlays alike in these three fields share
    // one object.
    auto matches = [](const Shown& s, const ServiceOverlay& o) {
        return s.kind == o.kind && s.rect == o.rect && s.buttons == o.buttons;
    };
    // What went away, or changed its shape, goes; what is new is built.
    std::erase_if(v.shown, [&](Shown& s) {
        // An entry whose object was destroyed elsewhere counts as gone, so its overlay is built
        // again below if it is still visible.
        bool keep = s.object && std::any_of(visible.begin(), visible.end(),
                                            [&](const ServiceOverlay& o) { return matches(s, o); });
        if (!keep && s.object) {
            s.object->SetActive(false);
            World::Destroy(s.object.get());
        }
        return !keep;
    });
    for (const ServiceOverlay& o : visible) {
        auto it = std::find_if(v.shown.begin(), v.shown.end(), [&](const Shown& s) { return matches(s, o); });
        if (it == v.shown.end()) {
            v.shown.push_back(Build(o));
            // push_back may move the vector's storage, so the iterator is taken afresh.
            it = v.shown.end() - 1;
        }
        if (UILabel* m = it->message.get(); m && m->text() != o.text) m->setText(o.text);
    }
}

}  // namespace engine
