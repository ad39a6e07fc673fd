/*
 * Ties a decoration's position to the runner's progress through a cell. Update finds the cell
 * through the tile model the decoration hangs under, then UpdatePositionForTime maps
 * TempData::PlayerTimer to a place along or across it. The spin is separate: it follows frame time
 * and does not depend on the cell.
 */
#include "run/scenery/GameSceneryObject.h"

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "run/TempData.h"
#include "run/stCell.h"

namespace {
constexpr float kCellLength = 39.99f;
}  // namespace

void GameSceneryObject::Start() {
    PlayClip(AnimationToPlayOnStart);
    m_Transform = transform();
    if (IsMoving) UpdatePositionForTime(0.0f);
}

bool GameSceneryObject::OnRunnerModel(const stCell& runnerCell) const {
    const auto& model = runnerCell.CellModel();
    engine::SceneObject* root = model ? model->gameObject() : nullptr;
    // A cell without a model, or a model without an object, counts as no match.
    return root && transform()->IsChildOf(root->transform());
}

void GameSceneryObject::Update() {
    if (IsMoving) {
        const std::shared_ptr<stCell>& runnerCell = TempData::PlayerCurrentCell;
        // Pooled tile models move from cell to cell, so the decoration follows
        // whichever cell's model it sits on when the runner gets there.
        if (runnerCell && OnRunnerModel(*runnerCell)) CurrentCell = runnerCell;
        std::shared_ptr<stCell> cell = CurrentCell.lock();
        // Once the runner is on another cell the decoration stays where it was last placed.
        if (cell && cell == runnerCell) {
            PlayClip(AnimationToPlayOnActivate);
            UpdatePositionForTime(TempData::PlayerTimer);
        }
    }
    if (Rotation != 0.0f)
        transform()->Rotate(engine::Vector3(Rotation * engine::Time::deltaTime(), 0.0f, 0.0f));
}

void GameSceneryObject::UpdatePositionForTime(float time) {
    std::shared_ptr<stCell> cell = CurrentCell.lock();
    if (!cell) return;
    // Filled here too, so a call before Start works.
    if (!m_Transform) m_Transform = transform();
    m_Position = cell->CellPosition;
    // Runs against the progress: with a multiplier of 1, time 0 gives 19.995, 0.5 gives 0 and 1
    // gives -19.995; West and South flip the sign.
    float d = ((1.0f - time) * kCellLength - kCellLength * 0.5f) * OffsetMultiplier;
    switch (cell->CellDirection) {
        case enCellDir::North:
            (IsOnCrossroad ? m_Position.x : m_Position.z) += d;
            break;
        case enCellDir::East:
            (IsOnCrossroad ? m_Position.z : m_Position.x) += d;
            break;
        case enCellDir::West:
            (IsOnCrossroad ? m_Position.z : m_Position.x) -= d;
            break;
        case enCellDir::South:
            (IsOnCrossroad ? m_Position.x : m_Position.z) -= d;
            break;
        default:
            break;
    }
    m_Transform->setPosition(m_Position + PositionOffset);
}

void GameSceneryObject::PlayClip(const std::string& name) {
    if (name.empty()) return;
    if (auto* anim = sceneObject()->GetComponent<engine::Animation>()) anim->Play(name);
}
