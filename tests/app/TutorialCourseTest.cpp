// The tutorial course played by a new player in whole headless games: every prompt answered with its
// gesture the moment it shows clears its lesson, at 20, 30 and 60 frames a second; a prompt left
// unanswered stops the cat on a slow lesson and crashes it on the others; a crash inside the course
// and the free revive send the cat round the course again, shield lesson included, and only the
// coin sprint after the last lesson completes the tutorial.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menus/MenuPlay.h"
#include "menus/NMenuManager.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "run/stCell.h"
#include "tests/app/HeadlessRun.h"

namespace {

const std::vector<std::string> kLessons = {
    "Tutorial Slow Swipe Left", "Tutorial Slow Swipe Right", "Tutorial Swipe Right",
    "Tutorial Swipe Left 2",    "Tutorial Slow Jumping",     "Tutorial Jumping 2",
    "Tutorial Slow Sliding",    "Tutorial Sliding 2",        "Tutorial Invincibility"};

std::string TileName() {
    const auto& cell = TempData::PlayerCurrentCell;
    return cell && cell->TileDefinition ? cell->TileDefinition->Name : "";
}

// The gesture a prompt's text asks for, as the input script gives it.
std::string GestureFor(const std::string& text) {
    if (text.rfind("Swipe Left", 0) == 0) return "swipe left";
    if (text.rfind("Swipe Right", 0) == 0) return "swipe right";
    if (text.rfind("Swipe Up", 0) == 0) return "swipe up";
    if (text.rfind("Swipe Down", 0) == 0) return "swipe down";
    if (text.rfind("Double Tap", 0) == 0) return "doubletap 320 480";
    return "";
}

// A new player: the frame after a prompt shows, the gesture it asks for (once per prompt on a cell),
// except on the lessons it leaves unanswered. Free revives are taken.
class NewPlayer {
public:
    explicit NewPlayer(std::set<std::string> unanswered = {}) : unanswered_(std::move(unanswered)) {}

    void Step(headless::Game& game) {
        game.Step();
        GamePlayer* runner = GamePlayer::m_GamePlayer.get();
        if (runner && runner->m_IsInResurrectionMenu) {
            if (++offerFrames_ == game.fps()) game.Tap("ButtonSaveMeBig");  // a second to read it
            return;
        }
        offerFrames_ = 0;
        if (!runner || runner->currentPlayerState != PlayerState::Running) return;
        const std::string tile = TileName();
        if (tile.rfind("Tutorial", 0) == 0 && (reached.empty() || reached.back() != tile))
            reached.push_back(tile);
        MenuPlay* hud = game.hud();
        const auto* cell = TempData::PlayerCurrentCell.get();
        if (!hud->tutorial->activeInHierarchy() || !cell || cell == answeredOn_ ||
            tile.rfind("Tutorial", 0) != 0)
            return;
        const std::string gesture = GestureFor(hud->tutorialText->text());
        if (gesture.empty()) return;
        answeredOn_ = cell;
        prompted.push_back(tile);
        if (unanswered_.count(tile)) return;
        game.Script("1 " + gesture);
    }

    std::vector<std::string> reached, prompted;

private:
    std::set<std::string> unanswered_;
    const stCell* answeredOn_ = nullptr;
    int offerFrames_ = 0;
};

void NewProfile() {
    SaveData::SetCompletedTutorial(false);
    SaveData::SetCompletedResTutorial(false);
}

class TutorialAtRate : public testing::TestWithParam<int> {};

TEST_P(TutorialAtRate, EveryPromptAnsweredTheMomentItShowsClearsItsLesson) {
    headless::Game game(false, NewProfile, GetParam());
    NewPlayer player;
    for (int f = 0; f < 120 * GetParam() && !SaveData::CompletedTutorial(); ++f) player.Step(game);
    EXPECT_TRUE(SaveData::CompletedTutorial()) << "passed within two minutes";
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 0);
    EXPECT_EQ(player.reached, kLessons) << "every lesson, in order, before the sprint ends the tutorial";
    EXPECT_EQ(player.prompted, kLessons);
}

INSTANTIATE_TEST_SUITE_P(Rates, TutorialAtRate, testing::Values(60, 30, 20),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::to_string(i.param) + "fps";
                         });

// A prompt left unanswered: on a slow lesson the cat stands and waits with the prompt up; on the
// others it runs into the lesson's obstacle.
TEST(TutorialCourse, AnUnansweredPromptStopsTheCatOrCrashesItOnItsLesson) {
    for (const std::string& lesson : kLessons) {
        SCOPED_TRACE(lesson);
        test::ResetAll();
        headless::Game game(false, NewProfile);
        NewPlayer player({lesson});
        bool stood = false;
        for (int f = 0; f < 60 * 60 && GamePlayer::CrashesThisProcess == 0 && !stood; ++f) {
            player.Step(game);
            // Five seconds on the lesson's tile, the prompt up, without getting on.
            if (TileName() != lesson || !game.hud()->tutorial->activeInHierarchy() ||
                TempData::PlayerRunSpeed > 0.01f)
                continue;
            const float z = TempData::PlayerPosition.z;
            game.Step(5 * 60);
            stood = TileName() == lesson && game.hud()->tutorial->activeInHierarchy() &&
                    TempData::PlayerPosition.z - z < 0.05f;
        }
        const bool slow = lesson.rfind("Tutorial Slow", 0) == 0;
        if (slow) {
            EXPECT_TRUE(stood) << "the cat waits for the answer";
            EXPECT_EQ(GamePlayer::CrashesThisProcess, 0);
        } else {
            EXPECT_EQ(GamePlayer::CrashesThisProcess, 1) << "the cat runs into the lesson's obstacle";
            EXPECT_EQ(TileName(), lesson);
        }
        EXPECT_FALSE(SaveData::CompletedTutorial());
    }
}

// The Parts' course after a crash inside it: the free revive lays fresh cells of the tutorial area,
// whose segment starts the course again at its first lesson; the count towards the coin sprint is
// kept, and the lessons add nothing to it, so the shield lesson comes again before the sprint.
TEST(TutorialCourse, ACrashAndTheFreeReviveSendTheCatRoundTheCourseAgainShieldLessonIncluded) {
    headless::Game game(false, NewProfile);
    NewPlayer player({"Tutorial Invincibility"});
    for (int f = 0; f < 60 * 60 && GamePlayer::CrashesThisProcess == 0; ++f) player.Step(game);
    ASSERT_EQ(GamePlayer::CrashesThisProcess, 1);
    ASSERT_EQ(TileName(), "Tutorial Invincibility") << "the unanswered shield lesson";
    NewPlayer again;  // from now on every prompt is answered
    for (int f = 0; f < 120 * 60 && !SaveData::CompletedTutorial(); ++f) again.Step(game);
    EXPECT_EQ(GamePlayer::RevivalsThisProcess, 1) << "the free revive";
    EXPECT_TRUE(SaveData::CompletedTutorial());
    EXPECT_EQ(GamePlayer::CrashesThisProcess, 1);
    EXPECT_EQ(again.prompted, kLessons) << "every lesson prompts again, the shield lesson included";
}

}  // namespace
