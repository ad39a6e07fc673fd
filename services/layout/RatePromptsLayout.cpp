/*
 * Builds two prompts on a shared frame and links them: Prompt makes the panel, guard, card and
 * title, and BuildRatePromptsLayout adds the component and buttons for each. The caller receives
 * just the first; the second is reached through its rate2 field.
 */
#include "services/layout/RatePromptsLayout.h"

#include "engine/ui/UIDepth.h"
#include "menus/layout/UILayout.h"
#include "services/RatePrompts.h"

namespace services {
namespace {
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
namespace ml = menus::layout;

// A prompt's object: a panel over the menus with a shade and a tap guard behind its card.
SceneObject* Prompt(SceneObject* root, const char* name, const char* title) {
    auto* obj = ml::Object(root, name);
    obj->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::Overlays;
    // The guard has its own panel so that it sits below the card's depth, and its shade reaches
    // far past the card: 40 by 40 against 5.4 by 4.4.
    auto* guard = ml::Object(obj, "Guard");
    guard->AddComponent<engine::UIPanel>()->depth = engine::UIDepth::BlockerBelow(engine::UIDepth::Overlays);
    ml::Blocker(guard, "Blocker");
    ml::Box(guard, "Shade", Vector3(0.0f, 0.0f, 0.05f), Vector2(40.0f, 40.0f),
            engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    ml::Sprite(obj, "Back", "panel", Vector3(0.0f, 0.0f, 0.01f), Vector2(5.4f, 4.4f));
    ml::Label(obj, "Title", title, Vector3(0.0f, 1.6f, 0.0f), 0.42f);
    return obj;
}
}  // namespace

Rate1* BuildRatePromptsLayout(SceneObject* menuRoot) {
    auto* first = Prompt(menuRoot, "Rate1", "Enjoying the game?");
    auto* rate1 = first->AddComponent<Rate1>();
    // Five plain sprites, not buttons, centred on x = 0: they stand at -1.6, -0.8, 0, 0.8 and 1.6,
    // and a width of 0.7 leaves gaps of 0.1.
    for (int i = 0; i < 5; ++i)
        ml::Sprite(first, "Star" + std::to_string(i + 1), "star", Vector3(-1.6f + 0.8f * i, 0.7f, 0.0f),
                   Vector2(0.7f));
    rate1->Stars5Btn = ml::Button(first, "Stars5Btn", "btn_green", Vector3(0.0f, -0.5f, 0.0f),
                                  Vector2(4.2f, 0.8f), "5 STARS: RATE IT", 0.28f);
    rate1->Stars14Btn = ml::Button(first, "Stars14Btn", "btn_blue", Vector3(0.0f, -1.5f, 0.0f),
                                   Vector2(4.2f, 0.8f), "1 TO 4 STARS", 0.28f);

    auto* second = Prompt(menuRoot, "Rate2", "Tell us what you think");
    auto* rate2 = second->AddComponent<Rate2>();
    rate2->EmailUsBtn = ml::Button(second, "EmailUsBtn", "btn_green", Vector3(0.0f, 0.2f, 0.0f),
                                   Vector2(4.2f, 0.8f), "EMAIL US", 0.3f);
    rate2->NotNowBtn = ml::Button(second, "NotNowBtn", "btn_red", Vector3(0.0f, -1.0f, 0.0f),
                                  Vector2(4.2f, 0.8f), "NOT NOW", 0.3f);
    // rate2 takes the scene object, not the Rate2 component, as showing the prompt means switching
    // the object on.
    rate1->rate2 = second;
    first->SetActive(false);
    second->SetActive(false);
    return rate1;
}

}  // namespace services
