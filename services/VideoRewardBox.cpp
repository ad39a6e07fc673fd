// The result box of the rewarded-video flow: a pop-up over the menus (beside the stack, at
// the overlays' depth, under the message box) with the two text lines, the OK button (its
// text first, then the video icon) and two close buttons.
#include <string>

#include "engine/ui/UIDepth.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/layout/UILayout.h"
#include "services/VideoRewardHelper.h"

VideoRewardHelper* BuildVideoRewardHelper(engine::SceneObject* uiRoot) {
    namespace layout = menus::layout;
    using engine::Vector2;
    using engine::Vector3;

    auto* holder = layout::Object(uiRoot, "VideoRewardHelper");
    auto* helper = holder->AddComponent<VideoRewardHelper>();

    auto* box = layout::Object(holder, "VideoWatchedBox");
    box->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Overlays;
    // Nothing beneath takes a tap while the box is up.
    layout::Blocker(box, "Blocker");
    layout::Box(box, "Shade", Vector3(0.0f, 0.0f, 0.02f), Vector2(8.0f, 12.0f),
                engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    // An opaque panel: the page under the box must not show through its texts.
    layout::Sprite(box, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.0f, 3.6f));

    helper->videoWatchedObject = engine::Ref<engine::SceneObject>(box);
    helper->rewardText =
        engine::Ref<engine::UILabel>(layout::Label(box, "RewardText", "", Vector3(0.0f, 0.9f, 0.0f), 0.36f));
    helper->moreText =
        engine::Ref<engine::UILabel>(layout::Label(box, "MoreText", "", Vector3(0.0f, 0.3f, 0.0f), 0.3f));

    // The OK button's first child is its text, found by the helper at start.
    auto* ok = layout::Button(box, "OkButton", "btn_green", Vector3(0.0f, -0.8f, 0.0f), Vector2(2.6f, 0.9f));
    layout::Label(ok->sceneObject(), "OkText", "OK   ", Vector3(-0.2f, 0.0f, 0.0f), 0.24f, layout::Paper());
    auto* icon = layout::Sprite(ok->sceneObject(), "VidIcon", "btn_video", Vector3(0.8f, 0.0f, 0.0f),
                                Vector2(0.6f, 0.45f));
    helper->okButton = engine::Ref<engine::UIButton>(ok);
    helper->vidIcon = engine::Ref<engine::SceneObject>(icon->sceneObject());

    auto* okClose = layout::Button(box, "OkCloseButton", "btn_green", Vector3(0.0f, -0.8f, 0.0f),
                                   Vector2(2.6f, 0.9f), "OK", 0.3f);
    okClose->sceneObject()->SetActive(false);
    helper->okCloseButton = engine::Ref<engine::UIButton>(okClose);

    helper->closeButton = engine::Ref<engine::UIButton>(
        layout::Button(box, "CloseButton", "btn_close", Vector3(2.15f, 1.45f, 0.0f), Vector2(0.6f)));

    box->SetActive(false);
    return helper;
}
