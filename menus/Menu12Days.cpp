#include "menus/Menu12Days.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "foundation/utility/QVUtility.h"
#include "menus/MenuMain2.h"
#include "menus/MenuObjects.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/SaveData.h"

const engine::Vector3 Menu12Days::CatHolderShown{0.0f, -1.4f, -3.0f};

Menu12Days::Menu12Days() {
    showPlusButtons = true;
    ShouldPlayMusic = true;
}

void Menu12Days::Start() {
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    if (buyBtn) buyBtn->onClick.Add([this] { BuyClick(); }, this);
    if (closeBtn) closeBtn->onClick.Add([this] { CloseClick(); }, this);
    if (equipBtn) equipBtn->onClick.Add([this] { EquipClick(); }, this);
}

void Menu12Days::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "12_Days", 0LL);
    if (mainPanel) {
        mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos);
    }
    playedUnlock = false;
    int count = SaveData::EventDaysCompleted();
    if (count < kDays) {
        for (size_t i = 0; i < ticks.size(); ++i) SetActive(ticks[i], static_cast<int>(i) < count);
        // The title's key: its sparkles show while today's stamp is still to come.
        std::string key = MenuMain2::EventDayKey();
        std::string saved = SaveData::PrevEventDate();
        engine::Log::Info("current = " + key);
        engine::Log::Info("PrevEventDate = " + saved);
        if (key != saved) {
            ++count;
            SaveData::SetEventDaysCompleted(count);
            SaveData::SetPrevEventDate(key);
            GiveStamp(count - 1);
            if (count >= kDays) StartRoutine(CompletionAnimation());
        }
        SetActive(equipBtn, false);
    } else {
        // A full card shows all its stamps and none of its numbers, in this process or a later one.
        for (auto* t : ticks) {
            SetActive(t, true);
            if (t) {
                t->color.a = 1.0f;
                t->sceneObject()->transform()->setLocalScale(engine::Vector3(1.0f));
            }
        }
        for (auto* n : numbers)
            if (n) n->SetActive(false);
        if (catHolder) catHolder->transform()->setLocalPosition(CatHolderShown);
        SetActive(buyBtn, false);
        SetActive(equipBtn, true);
    }
    if (daysLeftTxt) daysLeftTxt->setText(std::to_string(kDays - count));
}

void Menu12Days::GiveStamp(int pos) {
    if (pos < 0 || pos >= static_cast<int>(ticks.size()) || !ticks[static_cast<size_t>(pos)]) return;
    StartRoutine(StampAnimation(ticks[static_cast<size_t>(pos)]));
}

engine::Routine Menu12Days::StampAnimation(engine::UISprite* stamp) {
    engine::Ref<engine::UISprite> ref(stamp);
    co_await engine::Seconds(0.3f);
    auto* s = ref.get();
    if (!s) co_return;
    s->sceneObject()->SetActive(true);
    s->color.a = 0.0f;
    s->sceneObject()->transform()->setLocalScale(engine::Vector3(3.0f, 3.0f, 1.0f));
    // Shrinks from three times its size to its size while it fades in, over half a second.
    float t = 0.0f;
    while (true) {
        t += engine::Time::deltaTime() * 2.0f;
        s = ref.get();
        if (!s) co_return;
        float k = std::min(t, 1.0f);
        s->color.a = k;
        float size = (1.0f - k) * 2.0f + 1.0f;
        s->sceneObject()->transform()->setLocalScale(engine::Vector3(size, size, 1.0f));
        if (t >= 1.0f) break;
        co_await engine::EndOfFrame();
    }
    s->color.a = 1.0f;
    s->sceneObject()->transform()->setLocalScale(engine::Vector3(1.0f));
}

engine::Routine Menu12Days::CompletionAnimation() {
    for (auto* n : numbers) {
        co_await engine::Seconds(0.2f);
        if (n) n->SetActive(false);
    }
    if (catHolder) {
        engine::Vector3 p = catHolder->transform()->localPosition();
        engine::TweenPosition::Begin(catHolder, 1.0f, engine::Vector3(0.0f, CatHolderShown.y, p.z));
    }
    SetActive(buyBtn, false);
    SetActive(equipBtn, true);
    playedUnlock = true;
}

void Menu12Days::EquipClick() {
    auto* manager = NMenuManager::Manager;
    if (!manager) return;
    manager->PopMenu();
    manager->PlayGame();
}

void Menu12Days::CloseClick() {
    OnBackButtonPressed();
}

void Menu12Days::OnBackButtonPressed() {
    BackButtonOnClick();
}

void Menu12Days::BackButtonOnClick() {
    if (m_Animating) return;
    StartRoutine(SlideAway());
}

engine::Routine Menu12Days::SlideAway() {
    PlayCue(MenuCue::MenuBack);
    m_Animating = true;
    if (mainPanel)
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    PlayCue(MenuCue::MenuBack);
    m_Animating = false;
    if (auto* manager = NMenuManager::Manager) manager->PopMenu();
}
