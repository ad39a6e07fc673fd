// The message box: its queue, the answers of buttons and Escape, callbacks that
// queue more boxes, the box that cannot be shown, and the platform's OK request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UIItems.h"
#include "engine/ui/UIWidgets.h"
#include "menus/QVMsgBox.h"
#include "menus/layout/QVMsgBoxLayout.h"
#include "tests/support/TestSupport.h"

namespace {

using R = QVMsgBoxResponse;
using T = QVMsgBoxType;

// Queues requests through the static Show(), steps a frame so the box puts up the first one,
// answers it by tap or Escape, and compares the answers recorded in order. Only a box that is idle
// waits for a frame: once a request is answered, the next one appears in the same step. The
// callbacks write to the fixture's list through this helper, which reads anything other than YES
// or NO as OK. A box with a missing part answers inside Show() instead, without showing anything.
const char* Name(R r) {
    return r == R::YES ? "YES" : r == R::NO ? "NO" : "OK";
}

class QVMsgBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // Uses the real layout, so every part the box checks for is present until a test removes
        // one. The frame step lets the box start before any request arrives.
        box = menus::layout::BuildQVMsgBox(engine::SceneObject::Create("Menus"));
        test::StepFrames(1);
    }

    // A callback that records "<tag>:<answer>" and whether a box counted as showing meanwhile.
    QVMsgBoxHandler Record(std::string tag) {
        return [this, tag = std::move(tag)](R r) {
            // The showing state is read while the callback runs. A plain "first:YES" therefore
            // also proves that the box still counted as showing, and the suffix marks an answer
            // given without a box on screen.
            answers.push_back(tag + ":" + Name(r) + (QVMsgBox::IsShowingDialog() ? "" : " (not showing)"));
        };
    }
    // Requires the button to be visible, so a test cannot answer through a hidden one. A failed
    // check here leaves only this helper; the test itself goes on.
    static void Tap(engine::UIItem* item) {
        ASSERT_TRUE(item->sceneObject()->activeInHierarchy()) << item->sceneObject()->name();
        item->Press();
        item->Release(true);
    }
    // Press and release each get a frame, so a second call is seen as a new key press.
    void PressEscape() {
        engine::Input::QueueKeyDown(engine::KeyCode::Escape);
        test::StepFrames(1);
        engine::Input::QueueKeyUp(engine::KeyCode::Escape);
        test::StepFrames(1);
    }
    std::string Shown() const { return box->MainTextLabel->text(); }
    bool PanelUp() const { return box->PanelParent->activeSelf(); }

    QVMsgBox* box = nullptr;
    std::vector<std::string> answers;
};

TEST_F(QVMsgBoxTest, RequestsShowOneAtATimeAndTheNextReplacesAnAnsweredOneAtOnce) {
    QVMsgBox::Show("Main Menu", "return to the title screen?", T::YES_NO, Record("first"));
    QVMsgBox::Show("Video Advert", "No Video Available", T::OK, Record("second"));
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());  // shown at the box's next frame step
    test::StepFrames(1);
    ASSERT_TRUE(QVMsgBox::IsShowingDialog());
    EXPECT_TRUE(PanelUp());
    EXPECT_EQ(Shown(), "return to the title screen?");
    EXPECT_EQ(box->current()->Title, "MAIN MENU");  // kept upper-cased, never drawn
    EXPECT_TRUE(box->ButtonYes->sceneObject()->activeSelf());
    EXPECT_TRUE(box->ButtonNo->sceneObject()->activeSelf());
    EXPECT_FALSE(box->ButtonOk->sceneObject()->activeSelf());
    // Pops in from a quarter size over 0.3 s.
    EXPECT_FLOAT_EQ(box->ScaleParent->transform()->localScale().x, 0.25f);
    // 20 frames at 60 a second are about 0.33 s, just past the 0.3 s of the pop.
    test::StepFrames(20);
    EXPECT_FLOAT_EQ(box->ScaleParent->transform()->localScale().x, 1.0f);

    Tap(box->ButtonYes.get());
    // The second request is on screen in the same step, not a frame later.
    EXPECT_EQ(answers, std::vector<std::string>{"first:YES"});
    EXPECT_EQ(Shown(), "No Video Available");
    EXPECT_FALSE(box->ButtonYes->sceneObject()->activeSelf());
    EXPECT_TRUE(box->ButtonOk->sceneObject()->activeSelf());

    Tap(box->ButtonOk.get());
    EXPECT_EQ(answers, (std::vector<std::string>{"first:YES", "second:OK"}));
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
    EXPECT_FALSE(PanelUp());
}

TEST_F(QVMsgBoxTest, EscapeAnswersNoToAQuestionAndOkToANotice) {
    for (auto [type, expected] : {std::pair{T::YES_NO, "box:NO"}, std::pair{T::OK, "box:OK"}}) {
        answers.clear();
        QVMsgBox::Show("t", "m", type, Record("box"));
        // The request has to be on screen before the key, as Escape with no box showing answers
        // nothing.
        test::StepFrames(1);
        PressEscape();
        EXPECT_EQ(answers, std::vector<std::string>{expected});
        EXPECT_FALSE(QVMsgBox::IsShowingDialog());
        // PressEscape() steps another frame for the release, so the flag from the press must have
        // cleared by now.
        EXPECT_FALSE(QVMsgBox::TookBackKeyThisFrame());  // a frame later
    }
    // Escape with nothing on screen answers nothing.
    PressEscape();
    // The list is cleared at the start of each pass, so the one entry left is from the last pass
    // and this press added none.
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(QVMsgBoxTest, ACallbackThatQueuesABoxStillCountsAsShowingAndItsBoxComesAfterTheWaitingOnes) {
    QVMsgBox::Show("a", "first", T::YES_NO, [this](R r) {
        // Builds a recorder and calls it at once, to log the answer together with the showing
        // state inside this callback.
        Record("first")(r);
        // "second" is already waiting when this is queued, so the order becomes second, then
        // third.
        QVMsgBox::Show("c", "queued by the answer", T::OK, Record("third"));
    });
    QVMsgBox::Show("b", "second", T::OK, Record("second"));
    test::StepFrames(1);
    Tap(box->ButtonNo.get());
    EXPECT_EQ(Shown(), "second");
    Tap(box->ButtonOk.get());
    EXPECT_EQ(Shown(), "queued by the answer");
    Tap(box->ButtonOk.get());
    EXPECT_EQ(answers, (std::vector<std::string>{"first:NO", "second:OK", "third:OK"}));
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
}

TEST_F(QVMsgBoxTest, ABoxMissingAPartAnswersAtOnceAndNeverSaysYesForThePlayer) {
    struct Case {
        const char* missing;
        std::function<void(QVMsgBox&)> remove;
    };
    // Every part is needed for every type: losing the OK button also stops a yes/no question, and
    // losing the Yes button also stops a notice.
    const Case cases[] = {
        {"PanelParent", [](QVMsgBox& b) { b.PanelParent.reset(); }},
        {"ScaleParent", [](QVMsgBox& b) { b.ScaleParent.reset(); }},
        {"MainTextLabel",
         [](QVMsgBox& b) { engine::World::DestroyImmediate(b.MainTextLabel->sceneObject()); }},
        {"ButtonYes", [](QVMsgBox& b) { b.ButtonYes.reset(); }},
        {"ButtonNo", [](QVMsgBox& b) { b.ButtonNo.reset(); }},
        {"ButtonOk", [](QVMsgBox& b) { b.ButtonOk.reset(); }},
    };
    for (const Case& c : cases) {
        // Clears the previous pass's world, so that SetUp() builds a complete box from which
        // exactly one part is then removed.
        test::ResetAll();
        SetUp();
        c.remove(*box);
        // A new capture on each pass, so a warning from an earlier case cannot satisfy this one.
        engine::LogCapture log;
        answers.clear();
        QVMsgBox::Show("Main Menu", "return to the title screen?", T::YES_NO, Record("question"));
        QVMsgBox::Show("Video Advert", "No Video Available", T::OK, Record("notice"));
        QVMsgBox::Show("no callback", "dropped", T::YES_NO);
        // No frame has been stepped, so both answers came from inside Show(). The question falls
        // back to NO and the notice to OK, while the request without a callback adds nothing.
        EXPECT_EQ(answers, (std::vector<std::string>{"question:NO (not showing)", "notice:OK (not showing)"}))
            << c.missing;
        EXPECT_TRUE(
            log.Contains(std::string("QVMsgBox: ") + c.missing + " is null", engine::LogType::Warning));
        EXPECT_TRUE(log.Contains("QVMsgBox: Show() - Could not show message box so invoking function"));
        test::StepFrames(2);
        EXPECT_FALSE(QVMsgBox::IsShowingDialog()) << c.missing;
        EXPECT_TRUE(box->queue().empty());
    }
}

TEST_F(QVMsgBoxTest, WithoutABoxARequestIsLostAndItsCallbackNeverRuns) {
    // The fixture's box pointer dangles from here on, so the rest of the test uses only the static
    // functions.
    engine::World::DestroyImmediate(box->sceneObject());
    ASSERT_EQ(QVMsgBox::Instance(), nullptr);
    engine::LogCapture log;
    QVMsgBox::Show("t", "m", T::YES_NO, Record("lost"));
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(log.Contains("QVMsgBox: Show() - _Instance is null!!!", engine::LogType::Warning));
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
}

// Differs from a part already missing at Show(): this request was accepted into the queue, so when
// it fails at the frame step it is dropped and its callback is not run.
TEST_F(QVMsgBoxTest, APartLostWhileARequestWaitsDropsItWithoutLeavingTheBoxShowing) {
    QVMsgBox::Show("t", "waiting", T::OK, Record("dropped"));
    box->ButtonOk.reset();
    test::StepFrames(1);
    EXPECT_FALSE(QVMsgBox::IsShowingDialog());
    EXPECT_FALSE(PanelUp());
    EXPECT_TRUE(answers.empty());
}

TEST_F(QVMsgBoxTest, PlatformRequestsShowTheTextAfterTheFirstHash) {
    // A null second value means nothing may be shown. Text after a second hash is cut off too, so
    // "Store#second#third" shows only "second".
    const std::pair<const char*, const char*> cases[] = {
        {"Store#Purchase complete", "Purchase complete"},
        {"Store#second#third", "second"},
        {"no separator", nullptr},
    };
    for (auto [request, shown] : cases) {
        box->ShowOkDialogFromExternalRequest(request);
        test::StepFrames(1);
        EXPECT_EQ(QVMsgBox::IsShowingDialog(), shown != nullptr) << request;
        if (!shown) continue;
        EXPECT_EQ(Shown(), shown);
        EXPECT_TRUE(box->ButtonOk->sceneObject()->activeSelf());
        // Answers the notice so that the box is free for the next case.
        Tap(box->ButtonOk.get());
    }
}

TEST_F(QVMsgBoxTest, TheDialogShortcutShowsANoticeAndItsPlatformAnswerRemovesIt) {
    QVDialogBox::showConfirmBox("Store", "Thank you");
    // Neither shows a box nor runs its callback; the queue is empty once the first notice is up.
    QVDialogBox::CreateYesNoBox("Store", "never shown", [this](bool) { answers.push_back("called"); });
    test::StepFrames(1);
    EXPECT_EQ(Shown(), "Thank you");
    EXPECT_TRUE(box->queue().empty());

    auto* dialog = engine::SceneObject::Create("Dialog")->AddComponent<QVDialogBox>();
    // The Ref turns false when its object is destroyed, which a raw pointer could not show; the
    // destruction is checked after a frame step.
    engine::Ref<engine::SceneObject> obj(dialog->sceneObject());
    dialog->YesNoCallback("true");
    test::StepFrames(1);
    EXPECT_FALSE(obj);
    EXPECT_TRUE(answers.empty());
}

}  // namespace
