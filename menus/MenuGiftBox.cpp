/*
 * Opens gift boxes: a tap rolls the reward, pays it and grows its model out of the box. The base
 * class supplies the slides, the guard against a second opening and the model building; one menu
 * adds a single reward, the jackpot and the sale of boxes, the other three rewards side by side.
 * Show must run before each opening, since it re-arms the box, drops the old models and rewinds
 * the animation. TapClick pays before a model is made, so payment never waits for the visuals.
 */
#include "menus/MenuGiftBox.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIParticles.h"
#include "foundation/utility/QVUtility.h"
#include "menus/MenuObjects.h"
#include "menus/NMenuManager.h"
#include "menus/RunHooks.h"
#include "player/Mission.h"
#include "player/SaveData.h"

namespace {
void Pop() {
    if (NMenuManager::Manager) NMenuManager::Manager->PopMenu();
}
// Empties the slot even if its object is already gone, so a reused menu starts with no stale
// model.
void Drop(engine::Ref<engine::SceneObject>& slot) {
    if (engine::SceneObject* o = slot.get()) engine::World::Destroy(o);
    slot = {};
}
}  // namespace

void GiftBoxMenuBase::Start() {
    // Must be read before the first slide: both slides are measured from this place, and a
    // position taken in mid-slide would shift the panel's rest for good.
    if (mainPanel) origMainPanelPos = mainPanel->transform()->localPosition();
    if (tapBtn) tapBtn->onClick.Add([this] { TapClick(); }, this);
    if (continueBtn) continueBtn->onClick.Add([this] { ContinueClick(); }, this);
}

void GiftBoxMenuBase::Show() {
    IMenu::Show();
    engine::Analytics::Get().LogEvent("Page_View", "Giftbox", 0LL);
    // Re-arms the box, undoing both things BeginOpening does: the flag and the disabled collider.
    opened = false;
    if (tapBtn)
        if (auto* c = tapBtn->collider()) c->setEnabled(true);
}

// The flag is the real guard and works without a tap button; switching off the collider only stops
// further taps from arriving.
bool GiftBoxMenuBase::BeginOpening() {
    if (opened) return false;
    opened = true;
    if (tapBtn)
        if (auto* c = tapBtn->collider()) c->setEnabled(false);
    return true;
}

TokenGroups GiftBoxMenuBase::Groups() const {
    return CurrentTokenGroups(RefreshRegionalFlag());
}

void GiftBoxMenuBase::RewindAndPlay(engine::Animation* animation) {
    if (!animation) return;
    if (auto* state = animation->GetState(kBaseStack)) state->setTime(0.0f);
    animation->Play(kBaseStack);
}

// Waits one frame before stopping, so the rewound clip has a frame in which to put the box in its
// first pose. The box then rests until TapClick plays the clip again.
engine::Routine GiftBoxMenuBase::StopAnim(engine::Animation* a, engine::Animation* b) {
    co_await engine::NextFrame();
    if (a) a->Stop();
    if (b) b->Stop();
}

engine::Routine GiftBoxMenuBase::AnimatedShow() {
    if (!mainPanel) co_return;
    // Placed on the right explicitly because an earlier AnimatedHide leaves the panel on the left,
    // and the slide in would otherwise start from there.
    mainPanel->transform()->setLocalPosition(origMainPanelPos + RightOffset);
    QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
}

void GiftBoxMenuBase::OnBackButtonPressed() {
    if (ConsentFormShowing()) return;
    BackButtonOnClick();
}

// The lock matters because each AnimatedHide ends in a pop: two quick presses would take two
// entries off the stack.
void GiftBoxMenuBase::BackButtonOnClick() {
    if (m_Animating) return;
    StartRoutine(AnimatedHide(Pop));
}

// Pops at once, without the slide of the back key, so the next box on the stack is uncovered
// immediately.
void GiftBoxMenuBase::ContinueClick() {
    Pop();
}

engine::Routine GiftBoxMenuBase::AnimatedHide(std::function<void()> finishAction) {
    m_Animating = true;
    if (mainPanel)
        QVUtility::TweenPositionEaseInOut(mainPanel, TWEEN_POSITION_TIME, origMainPanelPos + LeftOffset);
    co_await engine::Seconds(TWEEN_POSITION_TIME);
    // Cleared first: popping hides the panel this routine's menu draws.
    m_Animating = false;
    finishAction();
}

// There is no default case, so a compiler can warn when a new reward is left out; the last return
// covers values outside the enum.
engine::SceneObject* GiftBoxMenuBase::Template(GiftReward reward) const {
    switch (reward) {
        case GiftReward::TokenOne:
            return TokenOnePrefab;
        case GiftReward::TokenTwo:
            return TokenTwoPrefab;
        case GiftReward::TokenThree:
            return TokenThreePrefab;
        case GiftReward::SmallCoins:
            return SmallCoinPrefab;
        case GiftReward::BigCoins:
            return BigCoinPrefab;
        case GiftReward::Gem:
            return GemPrefab;
        case GiftReward::Shield:
            return ShieldPrefab;
        case GiftReward::HeadStart:
            return HeadStartPrefab;
        case GiftReward::Jackpot:
            return nullptr;
    }
    return nullptr;
}

// Returns null when the reward has no template or there is no BoxHolder. Callers store that as an
// empty slot, and the reward is paid regardless.
engine::SceneObject* GiftBoxMenuBase::MakeModel(GiftReward reward, engine::Vector3 place) {
    engine::SceneObject* original = Template(reward);
    if (!original || !BoxHolder) return nullptr;
    engine::SceneObject* model = engine::Instantiate(original, BoxHolder->transform()).get();
    if (!model) return nullptr;
    model->SetActive(true);
    // Scale zero hides the model during the tween's 0.5 s delay; otherwise it would stand there at
    // full size before it starts to grow.
    model->transform()->setLocalScale(engine::Vector3(0.0f));
    // Lifts the model by 0.35 above the given place: the left reward of the mega box, asked for at
    // (-0.5, 0, 0), sits at (-0.5, 0.35, 0).
    model->transform()->setLocalPosition(place + engine::Vector3(0.0f, 0.35f, 0.0f));
    auto* grow = engine::TweenScale::Begin(model, 1.0f, engine::Vector3(1.0f));
    grow->from = engine::Vector3(0.0f);
    grow->delay = 0.5f;
    grow->ease = engine::TweenEase::EaseInOut;
    return model;
}

// ---------------------------------------------------------------- one box

bool MenuGiftBox::BuyBox() {
    // A balance equal to the price is enough and ends at 0; with one coin less nothing changes.
    if (SaveData::Coins() < SaveData::GiftBoxCost) return false;
    SaveData::SetCoins(SaveData::Coins() - SaveData::GiftBoxCost);
    // Saved with the payment, so neither leaving the box menu unopened nor a kill during the
    // slide loses it.
    SaveData::SetUnopenedBoxes(SaveData::UnopenedBoxes() + 1);
    // One purchase advances two kinds of mission, one by a single box and the other by the coins
    // spent.
    Mission::AddProgressToMissions(MissionType::BuyGiftBox, 1.0f);
    Mission::AddProgressToMissions(MissionType::SpendCoins, static_cast<float>(SaveData::GiftBoxCost));
    SaveData::SaveCoins();
    SaveData::SaveAll();
    return true;
}

void MenuGiftBox::OpenBoughtBox() {
    NMenuManager* menus = NMenuManager::Manager;
    if (!menus) return;
    // Set before the menu is displayed, so TapClick knows that this box has to come off the saved
    // count. Show leaves the flag alone.
    if (menus->m_MenuGiftBox) menus->m_MenuGiftBox->m_ShowsBoughtBox = true;
    menus->DisplayGiftBoxMenu();
}

void MenuGiftBox::Hide() {
    // Left unopened: the box stays in the saved count for the next run end.
    m_ShowsBoughtBox = false;
    GiftBoxMenuBase::Hide();
}

void MenuGiftBox::Show() {
    GiftBoxMenuBase::Show();
    // Undoes what a jackpot leaves behind, when the ordinary box is hidden and the jackpot's is
    // on.
    SetActive(boxAnimation, true);
    SetActive(jackpotAnimation, false);
    Drop(reward);
    RewindAndPlay(boxAnimation);
    RewindAndPlay(jackpotAnimation);
    StartRoutine(StopAnim(boxAnimation, jackpotAnimation));
    StartRoutine(AnimatedShow());
    SetActive(tapText, true);
    SetActive(youWon, false);
    SetActive(continueBtn, false);
}

void MenuGiftBox::TapClick() {
    if (!BeginOpening()) return;
    SetActive(jackpotAnimation, false);
    SetActive(boxAnimation, true);
    SetActive(tapText, false);
    if (boxAnimation) boxAnimation->Play(kBaseStack);
    // Started before the jackpot branch returns, so the continue button comes up after 1 s
    // whatever the reward is.
    StartRoutine(ShowContinue());
    PlayCue(MenuCue::OpenGiftBox);

    lastReward = RollGiftBox(Groups(), RandomDraw());
    engine::Log::Info(std::string("MenuGiftBox: ") + GiftRewardName(lastReward));
    PayGiftReward(lastReward);
    // A bought box waits in the saved count until it pays; once paid it is no longer owed, or
    // the next run end would open it a second time.
    if (m_ShowsBoughtBox && SaveData::UnopenedBoxes() > 0)
        SaveData::SetUnopenedBoxes(SaveData::UnopenedBoxes() - 1);
    m_ShowsBoughtBox = false;
    // The prize and the box it came out of reach the disk together.
    SaveData::SaveCoins();
    SaveData::SaveAll();
    // The jackpot has no model template. Its own animation replaces the box, and the early return
    // skips both the model and the "you won" text.
    if (lastReward == GiftReward::Jackpot) {
        SetActive(boxAnimation, false);
        SetActive(jackpotAnimation, true);
        if (jackpotAnimation) jackpotAnimation->Play(kBaseStack);
        return;
    }
    reward = engine::Ref<engine::SceneObject>(MakeModel(lastReward, engine::Vector3(0.0f)));
    StartRoutine(ShowYouWon());
}

engine::Routine MenuGiftBox::ShowContinue() {
    co_await engine::Seconds(1.0f);
    SetActive(continueBtn, true);
}

engine::Routine MenuGiftBox::ShowYouWon() {
    // Equal to the growth delay in MakeModel, so the text appears just as the model begins to
    // grow.
    co_await engine::Seconds(0.5f);
    SetActive(youWon, true);
}

// ---------------------------------------------------------------- the mega box

void MenuMegaGiftBox::Show() {
    GiftBoxMenuBase::Show();
    SetActive(starburst, false);
    Drop(reward1);
    Drop(reward2);
    Drop(reward3);
    RewindAndPlay(boxAnimation);
    StartRoutine(StopAnim(boxAnimation, nullptr));
    StartRoutine(AnimatedShow());
    SetActive(tapText, true);
    SetActive(youWon, false);
    SetActive(continueBtn, false);
}

void MenuMegaGiftBox::TapClick() {
    if (!BeginOpening()) return;
    SetActive(boxAnimation, true);
    SetActive(starburst, true);
    if (starburst)
        if (auto* burst = starburst->GetComponent<engine::UIParticles>()) burst->Play();
    SetActive(tapText, false);
    if (boxAnimation) boxAnimation->Play(kBaseStack);
    SetActive(continueBtn, true);
    PlayCue(MenuCue::OpenGiftBox);
    // Fetched once, so that all three rolls of this box work from the same groups.
    const TokenGroups groups = Groups();
    AddReward(engine::Vector3(-0.5f, 0.0f, 0.0f), reward1, groups, 0);
    AddReward(engine::Vector3(0.0f, 0.0f, 0.0f), reward2, groups, 1);
    AddReward(engine::Vector3(0.5f, 0.0f, 0.0f), reward3, groups, 2);
}

// The index must be 0 to 2, as it goes into a three-element array unchecked. Each call makes its
// own draw and passes nothing on to the next.
void MenuMegaGiftBox::AddReward(engine::Vector3 location, engine::Ref<engine::SceneObject>& slot,
                                const TokenGroups& groups, int index) {
    const GiftReward r = RollMegaReward(groups, RandomDraw());
    lastRewards[static_cast<size_t>(index)] = r;
    engine::Log::Info(std::string("MenuMegaGiftBox: ") + GiftRewardName(r));
    slot = {};
    PayGiftReward(r);
    slot = engine::Ref<engine::SceneObject>(MakeModel(r, location));
    StartRoutine(ShowYouWon());
}

// Runs three times side by side, once per reward. The copies share the same delays, so they only
// repeat the same switches: text on at 0.5 s, starburst off at 1 s.
engine::Routine MenuMegaGiftBox::ShowYouWon() {
    co_await engine::Seconds(0.5f);
    SetActive(youWon, true);
    co_await engine::Seconds(0.5f);
    SetActive(starburst, false);
}
