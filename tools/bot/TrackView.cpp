#include "tools/bot/TrackView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "player/SaveData.h"
#include "run/TempData.h"
#include "run/runner/GamePlayer.h"
#include "run/runner/PlayerMovement.h"
#include "run/stCell.h"

namespace bot {

namespace {
// The tutorial's tiles are named for the gesture they wait for (a double tap raises the shield).
Move TutorialAsks(const std::string& tile) {
    if (tile.rfind("Tut", 0) != 0) return Move::None;
    if (tile.ends_with("Swipe Left") || tile.ends_with("Swipe Left 2")) return Move::Left;
    if (tile.ends_with("Swipe Right")) return Move::Right;
    if (tile.ends_with("Sliding") || tile.ends_with("Sliding 2")) return Move::Slide;
    if (tile.ends_with("Jumping") || tile.ends_with("Jumping 2")) return Move::Jump;
    if (tile.ends_with("Invincibility")) return Move::Shield;
    return Move::None;
}
}  // namespace

std::optional<View> TrackView() {
    const auto& cell = TempData::PlayerCurrentCell;
    if (!cell) return std::nullopt;
    View v;
    switch (cell->CellDirection) {
        case enCellDir::East:
            v.forward = {1.0f, 0.0f, 0.0f};
            break;
        case enCellDir::West:
            v.forward = {-1.0f, 0.0f, 0.0f};
            break;
        case enCellDir::South:
            v.forward = {0.0f, 0.0f, -1.0f};
            break;
        default:
            v.forward = {0.0f, 0.0f, 1.0f};
            break;
    }
    v.right = engine::math::Cross(engine::Vector3(0.0f, 1.0f, 0.0f), v.forward);
    v.position = TempData::PlayerPosition;
    v.speed = TempData::PlayerRunSpeed * 40.0f;  // cells a second, 40 units each
    v.groundHeight = v.position.y;
    if (GamePlayer* runner = GamePlayer::m_GamePlayer.get()) {
        v.grounded = runner->IsOnGround();
        if (!v.grounded && runner->playerMovement && runner->playerMovement->m_GroundHit)
            v.groundHeight = runner->playerMovement->m_GroundRayCast.point.y;
        // The movement scales its vertical steps by 1.3 and the head start's factor.
        if (runner->playerMovement)
            v.verticalSpeed = runner->playerMovement->m_PlayerJumpVelocity * 1.3f * TempData::HelicopterMod;
    }
    float offset = engine::math::Dot(v.position - cell->CellPosition, v.right);
    // Until the cell's step is done: then the tile asks for nothing more.
    if (!SaveData::CompletedTutorial()) v.asked = TutorialAsks(cell->TutorialName());
    v.lane = std::clamp(static_cast<int>(std::lround(offset / BotSettings{}.laneWidth)), -1, 1);
    return v;
}

RunBot* Attach() {
    auto* obj = engine::SceneObject::Create("RunBot");
    engine::World::DontDestroyOnLoad(obj);
    auto* b = obj->AddComponent<RunBot>();
    b->source = &TrackView;
    // It sees as obstacles what the runner would crash into.
    b->settings.layerMask = GamePlayer::m_ForwardCollisionMask;
    b->settings.slideUnderLayer = GamePlayer::SLIDABLE_LAYER;
    return b;
}

}  // namespace bot
