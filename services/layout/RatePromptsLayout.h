#pragma once
// The two rating prompts, built switched off; a prompt is shown by switching its object on.
class Rate1;

namespace engine {
class SceneObject;
}

namespace services {

// Rate1 with its star answers, and beside it the support prompt Rate2 that Rate1 refers to.
Rate1* BuildRatePromptsLayout(engine::SceneObject* menuRoot);

}  // namespace services
