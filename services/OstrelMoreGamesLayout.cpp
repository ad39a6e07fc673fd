#include "services/OstrelMoreGamesLayout.h"

#include <string>

#include "engine/ui/UIItems.h"
#include "engine/ui/UIRawImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWidgets.h"
#include "services/OstrelMoreGamesManager.h"

namespace services {
namespace {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

SceneObject* Child(SceneObject* parent, const std::string& name, Vector3 at = Vector3(0.0f)) {
    auto* obj = SceneObject::Create(name, parent->transform());
    obj->transform()->setLocalPosition(at);
    return obj;
}

engine::UISprite* Box(SceneObject* obj, Vector2 size, engine::Color color, int depth) {
    auto* sprite = obj->AddComponent<engine::UISprite>();
    sprite->size = size;
    sprite->color = color;
    sprite->depth = depth;
    return sprite;
}

engine::UILabel* Label(SceneObject* parent, const std::string& name, const std::string& text, Vector3 at,
                       float fontSize, int depth) {
    auto* label = Child(parent, name, at)->AddComponent<engine::UILabel>();
    label->setText(text);
    label->fontSize = fontSize;
    label->depth = depth;
    return label;
}

engine::UIButton* Button(SceneObject* parent, const std::string& name, const std::string& text, Vector3 at,
                         Vector2 size) {
    auto* obj = Child(parent, name, at);
    Box(obj, size, engine::Color(0.95f, 0.62f, 0.18f, 1.0f), 4);
    obj->AddComponent<engine::UICollider>();
    Label(obj, "Label", text, Vector3(0.0f), 0.36f, 5);
    return obj->AddComponent<engine::UIButton>();
}

// One entry: a card with the game's picture; a tap opens its store page.
SceneObject* EntryTemplate(const std::string& name, bool isNew) {
    auto* entry = SceneObject::CreateTemplate(name);
    Box(entry, Vector2(5.0f, 5.0f), engine::Color(1.0f, 1.0f, 1.0f, 1.0f), 2);
    entry->AddComponent<engine::UICollider>();
    entry->AddComponent<engine::UIButton>();
    auto* picture = Child(entry, "Picture")->AddComponent<engine::UIRawImage>();
    picture->size = Vector2(4.6f, 4.6f);
    picture->depth = 3;
    if (isNew) {
        auto* badge = Child(entry, "NewBadge", Vector3(1.7f, 2.1f, 0.0f));
        Box(badge, Vector2(1.6f, 0.7f), engine::Color(0.85f, 0.15f, 0.2f, 1.0f), 4);
        Label(badge, "Label", "NEW", Vector3(0.0f), 0.5f, 5);
    }
    entry->AddComponent<OstrelMoreGamesRenderer>();
    return entry;
}

}  // namespace

void BuildOstrelMoreGamesLayout(OstrelMoreGamesManager& page) {
    SceneObject* panel = page.Panel;
    if (!panel) return;
    Box(Child(panel, "Background"), Vector2(6.4f, 9.6f), engine::Color(0.13f, 0.2f, 0.38f, 1.0f), 0);
    Label(panel, "Title", "More Games", Vector3(0.0f, 4.25f, 0.0f), 0.56f, 5);
    page.Back = Button(panel, "Back", "Back", Vector3(-2.45f, 4.25f, 0.0f), Vector2(1.3f, 0.7f));
    page.UpArrow = Button(panel, "UpArrow", "Up", Vector3(2.6f, 4.25f, 0.0f), Vector2(1.0f, 0.7f));
    page.DownArrow = Button(panel, "DownArrow", "Down", Vector3(2.45f, -4.35f, 0.0f), Vector2(1.3f, 0.7f));

    auto* area = Child(panel, "Scroll", Vector3(0.0f, -0.05f, 0.0f));
    area->AddComponent<engine::UIRect>()->setSizeDelta(Vector2(6.2f, 7.8f));
    area->AddComponent<engine::UICollider>();
    page.scroll = area->AddComponent<engine::UIScrollArea>();
    // Entries are laid out in steps of 6 with x at -3 and 3: half size fits two columns.
    page.adParent = Child(area, "AdParent");
    page.adParent->transform()->setLocalScale(Vector3(0.5f, 0.5f, 1.0f));
    page.scroll->content = engine::Ref<SceneObject>(page.adParent);

    page.houseAdPrefabNew = EntryTemplate("HouseAdNew", true);
    page.houseAdPrefab = EntryTemplate("HouseAd", false);
}

}  // namespace services
