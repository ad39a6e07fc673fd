// The result box of the rewarded-video flow: a panel over the menus with the two
// text lines, the OK button (its text first, then the video icon) and two close buttons.
#include <string>

#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "services/VideoRewardHelper.h"

namespace {
using engine::SceneObject;

SceneObject* Child(SceneObject* parent, const std::string& name, float x, float y) {
    auto* obj = SceneObject::Create(name, parent ? parent->transform() : nullptr);
    obj->transform()->setLocalPosition(engine::Vector3(x, y, 0.0f));
    return obj;
}

engine::UILabel* Label(SceneObject* parent, const std::string& name, float x, float y, float fontSize) {
    auto* label = Child(parent, name, x, y)->AddComponent<engine::UILabel>();
    label->fontSize = fontSize;
    label->color = engine::Color(0.15f, 0.15f, 0.25f);
    return label;
}

engine::UIButton* Button(SceneObject* parent, const std::string& name, float x, float y, engine::Vector2 size,
                         engine::Color color) {
    auto* obj = Child(parent, name, x, y);
    auto* sprite = obj->AddComponent<engine::UISprite>();
    sprite->size = size;
    sprite->color = color;
    obj->AddComponent<engine::UICollider>();
    return obj->AddComponent<engine::UIButton>();
}
}  // namespace

VideoRewardHelper* BuildVideoRewardHelper(SceneObject* uiRoot) {
    auto* holder = Child(uiRoot, "VideoRewardHelper", 0.0f, 0.0f);
    auto* helper = holder->AddComponent<VideoRewardHelper>();

    auto* box = Child(holder, "VideoWatchedBox", 0.0f, 0.0f);
    box->AddComponent<engine::UIPanel>()->depth = 50;
    auto* shade = Child(box, "Shade", 0.0f, 0.0f)->AddComponent<engine::UISprite>();
    shade->size = engine::Vector2(2000.0f, 2000.0f);
    shade->color = engine::Color(0.0f, 0.0f, 0.0f, 0.6f);
    auto* back = Child(box, "Background", 0.0f, 0.0f)->AddComponent<engine::UISprite>();
    back->size = engine::Vector2(500.0f, 360.0f);
    back->color = engine::Color(0.98f, 0.95f, 0.85f);

    helper->videoWatchedObject = engine::Ref<SceneObject>(box);
    helper->rewardText = engine::Ref<engine::UILabel>(Label(box, "RewardText", 0.0f, 90.0f, 34.0f));
    helper->moreText = engine::Ref<engine::UILabel>(Label(box, "MoreText", 0.0f, 30.0f, 30.0f));

    auto* ok = Button(box, "OkButton", 0.0f, -80.0f, engine::Vector2(260.0f, 90.0f),
                      engine::Color(0.35f, 0.75f, 0.35f));
    Label(ok->sceneObject(), "OkText", -20.0f, 0.0f, 24.0f)->setText("OK   ");
    auto* icon = Child(ok->sceneObject(), "VidIcon", 70.0f, 0.0f);
    auto* iconSprite = icon->AddComponent<engine::UISprite>();
    iconSprite->size = engine::Vector2(40.0f, 28.0f);
    iconSprite->color = engine::Color(0.9f, 0.2f, 0.2f);
    helper->okButton = engine::Ref<engine::UIButton>(ok);
    helper->vidIcon = engine::Ref<SceneObject>(icon);

    auto* okClose = Button(box, "OkCloseButton", 0.0f, -80.0f, engine::Vector2(260.0f, 90.0f),
                           engine::Color(0.35f, 0.75f, 0.35f));
    Label(okClose->sceneObject(), "OkCloseText", 0.0f, 0.0f, 30.0f)->setText("OK");
    okClose->sceneObject()->SetActive(false);
    helper->okCloseButton = engine::Ref<engine::UIButton>(okClose);

    auto* close = Button(box, "CloseButton", 215.0f, 145.0f, engine::Vector2(56.0f, 56.0f),
                         engine::Color(0.85f, 0.3f, 0.3f));
    Label(close->sceneObject(), "CloseText", 0.0f, 0.0f, 30.0f)->setText("X");
    helper->closeButton = engine::Ref<engine::UIButton>(close);

    box->SetActive(false);
    return helper;
}
