// What a run shows on the track, in a real window (under Xvfb in the suite), checked on the
// picture's pixels: a daily-word letter ahead of the cat. Kept beside the build (track-*.png).
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "player/DailyTaskManager.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "tests/support/GameScreenshot.h"

namespace {

class TrackScreenshot : public test::GameScreenshot {
protected:
    TrackScreenshot() { options.autoplay = true; }
    // Under way, past the camera's move down behind the cat.
    void Running() {
        ASSERT_TRUE(StepUntil([] { return TempData::GameState == GameState::Playing; }, 600));
        Step(90);
        ASSERT_TRUE(GamePlayer::m_GamePlayer &&
                    GamePlayer::m_GamePlayer->currentPlayerState == PlayerState::Running);
    }
    // The screen point of a world point, in the picture's pixels (bottom row first).
    static engine::Vector2 OnPicture(const engine::Vector3& world) {
        engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};

TEST_F(TrackScreenshot, ADailyLetterAheadOfTheCatShows) {
    Running();
    ASSERT_TRUE(DailyTaskManager::Manager && DailyTaskManager::WordAvailable());
    const std::string word = DailyTaskManager::Manager->GetCurrentWord();
    ASSERT_FALSE(word.empty());
    // In the cat's lane, a few metres ahead, where the track places letters.
    const engine::Vector3 cat = GamePlayer::m_GamePlayer->PlayerTransform->position();
    DailyTaskManager::Manager->SpawnLetter(TempData::PlayerCurrentCell, {0.0f, 0.5f, cat.z + 9.0f});
    ASSERT_TRUE(DailyTaskManager::LetterObject);
    Step(1);
    const engine::Vector3 letter = DailyTaskManager::LetterObject->transform()->position();
    engine::Texture2D shot = Shot("track-letter");

    // The letter's gold disc around the point it stands at: unlit, so its exact colour (a lit coin's
    // gold never has this much blue to its green).
    const engine::Vector2 at = OnPicture(letter);
    const engine::Vector2 edge = OnPicture(letter + engine::Vector3(0.3f, 0.0f, 0.0f));
    const float r = std::max(4.0f, std::fabs(edge.x - at.x));
    auto gold = [](engine::Color c) {
        return std::fabs(c.r - 1.0f) < 0.02f && std::fabs(c.g - 206 / 255.0f) < 0.02f &&
               std::fabs(c.b - 48 / 255.0f) < 0.02f;
    };
    const int disc = test::CountPixels(shot, engine::Rect(at.x - r, at.y - r, 2 * r, 2 * r), gold);
    EXPECT_GT(disc, static_cast<int>(r * r)) << disc << " gold pixels of the letter " << word[0] << " at "
                                             << at.x << ", " << at.y << " (radius " << r << " px)";

    // The runner reads it from its front, not mirrored as from behind.
    engine::SceneObject* obj = DailyTaskManager::LetterObject->gameObject();
    auto* filter = obj->GetComponentInChildren<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    const auto& v = filter->sharedMesh()->vertices();
    const auto& t = filter->sharedMesh()->triangles(0);
    ASSERT_GE(t.size(), 3u);
    engine::Transform* face = filter->transform();
    const engine::Vector3 a = face->TransformPoint(v[static_cast<size_t>(t[0])]),
                          b = face->TransformPoint(v[static_cast<size_t>(t[1])]),
                          c = face->TransformPoint(v[static_cast<size_t>(t[2])]);
    const engine::Vector3 toCamera = engine::Camera::main()->transform()->position() - a;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), toCamera), 0.0f) << "the letter shows its back";
}

}  // namespace
