/*
 * Drives a truck along a fixed path ahead of the runner while it throws trash behind it.
 * CreateDumper builds the path from a cell, and the truck waits until the runner enters that cell.
 * From then on each update moves the truck, starts a throw when the last pause is over, and
 * advances the thrown items. One frame after the last node is reached, _Release recycles
 * everything and resets the state for the next truck. The static calls forward to m_Instance and
 * do nothing without it.
 */
#include "run/KDTrashDumperManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/LineDrawer.h"
#include "run/KDObstacle.h"
#include "run/PoolingManager.h"
#include "run/TempData.h"
#include "run/stCell.h"

using engine::Vector3;

engine::Ref<KDTrashDumperManager> KDTrashDumperManager::m_Instance;

namespace {
constexpr float kCellLength = 39.99f;
constexpr float kTurnIn = kCellLength / 7.0f;
constexpr int kNodeCount = 7;
}  // namespace

void KDTrashDumperManager::CreateDumper(const std::shared_ptr<stCell>& cell) {
    if (KDTrashDumperManager* m = m_Instance.get()) m->CreateInternalDumper(cell);
}

void KDTrashDumperManager::OnUpdate() {
    if (KDTrashDumperManager* m = m_Instance.get()) m->OnInternalUpdate();
}

void KDTrashDumperManager::Release() {
    if (KDTrashDumperManager* m = m_Instance.get()) m->_Release();
}

Vector3 KDTrashDumperManager::ReOrient(const Vector3& v) const {
    return KDObstacle::ReOrient(m_Heading, v);
}
Vector3 KDTrashDumperManager::RotReOrient(const Vector3& v) const {
    return KDObstacle::RotReOrient(m_Heading, v);
}

void KDTrashDumperManager::CreateInternalDumper(const std::shared_ptr<stCell>& cell) {
    if (!cell) {
        engine::Log::Warning("KDTrashDumperManager: no cell to start a truck on");
        return;
    }
    // Set before the nodes are built, because both ReOrient helpers read it.
    m_Heading = cell->CellDirection;
    m_DumperGameObject = PoolingManager::Create(DumperPrefab.get(), cell->CellPosition);
    m_HasHitPlayerCell = false;
    if (engine::Transform* t = m_DumperGameObject ? m_DumperGameObject->transform() : nullptr) {
        m_AnimationPosition = t->position();
        m_AnimationRotation = t->eulerAngles();
    }
    m_StartCell = cell;

    PositionNodes.assign(kNodeCount, Vector3(0.0f));
    PositionNodes[0] = cell->CellPosition;
    for (int i = 1; i <= 4; ++i)
        PositionNodes[i] = PositionNodes[i - 1] + ReOrient({0.0f, 0.0f, kCellLength});
    // Node 4 is pulled back to leave room for the turn. Facing north from the origin, it lies at z
    // 154.25 instead of 159.96; node 5 is at x 3.999, z 159.96, and node 6 one cell length further
    // along x.
    PositionNodes[4] -= ReOrient({0.0f, 0.0f, kTurnIn});
    PositionNodes[5] = PositionNodes[4] + ReOrient({3.999f, 0.0f, kTurnIn});
    PositionNodes[6] = PositionNodes[5] + ReOrient({kCellLength, 0.0f, 0.0f});

    RotationNodes.assign(kNodeCount, Vector3(0.0f));
    // A small random roll at each node makes the truck sway on the straight; the two nodes after
    // it yaw it 60 and then 120 degrees into the turn.
    for (int i = 0; i <= 4; ++i)
        RotationNodes[i] = RotReOrient({0.0f, 0.0f, static_cast<float>(engine::Random::Range(-5, 5))});
    RotationNodes[5] = RotReOrient({0.0f, 60.0f, 0.0f});
    RotationNodes[6] = RotReOrient({0.0f, 120.0f, 0.0f});

    m_ObstacleObjects.clear();
}

void KDTrashDumperManager::OnInternalUpdate() {
    if (!m_DumperGameObject) return;
    if (!m_HasHitPlayerCell) {
        std::shared_ptr<stCell> start = m_StartCell.lock();
        // The check is passed once and then remembered, so the truck keeps driving after the
        // runner leaves the start cell. If that cell is gone before then, the truck stays where it
        // is.
        if (!start || TempData::PlayerCurrentCell != start) return;
        m_HasHitPlayerCell = true;
    }
    OnUpdateDumper();
    for (auto& item : m_ObstacleObjects) item->Update();
}

void KDTrashDumperManager::OnUpdateDumper() {
    // Releasing also empties the item list, so the loop that follows in OnInternalUpdate has
    // nothing to visit.
    if (m_CurrentNode >= kNodeCount) {
        _Release();
        return;
    }
    float dt = engine::Time::deltaTime();
    const Vector3& node = PositionNodes[static_cast<size_t>(m_CurrentNode)];
    const Vector3& rot = RotationNodes[static_cast<size_t>(m_CurrentNode)];
    Vector3 toNode = node - m_AnimationPosition;
    Vector3 step = engine::math::Normalize(toNode) * TempData::PlayerRunSpeed * Speed * dt;
    if (engine::math::SqrMagnitude(step) >= engine::math::SqrMagnitude(toNode) || toNode == Vector3(0.0f)) {
        m_AnimationPosition = node;
        m_AnimationRotation = rot;
        ++m_CurrentNode;
    } else {
        m_AnimationPosition += step;
        // Eases towards the node's angle: at run speed 0.4 and a 0.02 second frame it closes 0.12
        // of the gap.
        m_AnimationRotation =
            engine::math::Lerp(m_AnimationRotation, rot, TempData::PlayerRunSpeed * 15.0f * dt);
    }
    if (engine::Transform* t = m_DumperGameObject->transform()) {
        t->setPosition(m_AnimationPosition);
        t->setEulerAngles(m_AnimationRotation);
    }
    if (m_CanSpawnObstacle) StartRoutine(SpawnObstacle());
}

// Makes one throw, then waits 0.25 to 1 second before allowing the next. The flag is cleared first
// so that updates during the wait do not start another.
engine::Routine KDTrashDumperManager::SpawnObstacle() {
    m_CanSpawnObstacle = false;
    auto item = std::make_shared<TrashObstacle>();
    if (TrashItemPrefabs.empty()) {
        engine::Log::Warning("KDTrashDumperManager: no trash templates");
    } else {
        int pick = engine::Random::Range(0, static_cast<int>(TrashItemPrefabs.size()));
        item->ObstacleMesh =
            PoolingManager::Create(TrashItemPrefabs[static_cast<size_t>(pick)].get(), m_AnimationPosition);
    }
    Vector3 from = m_AnimationPosition;
    Vector3 top = from + Vector3(0.0f, engine::Random::Range(0.2f, 0.8f), 0.0f);
    float side = static_cast<float>(engine::Random::Range(-1, 2)) * 0.24f;
    float back = engine::Random::Range(0.25f, 1.0f);
    // The item starts at the truck, rises towards the middle point and lands at the starting
    // height, 0.25 to 1 unit behind along the heading.
    item->BezierControlPoints = {from, top, from - ReOrient({side, 0.0f, back})};
    item->Speed = engine::Random::Range(2.0f, 3.0f);
    float yaw = static_cast<float>(engine::Random::Range(0, 360));
    float scale = engine::Random::Range(0.75f, 1.5f);
    if (engine::Transform* t = item->ObstacleMesh ? item->ObstacleMesh->transform() : nullptr) {
        t->setEulerAngles({-90.0f, yaw, 0.0f});
        t->setLocalScale(Vector3(-5.0f, 5.0f, 5.0f) * scale);
    }
    item->DustParticles = DustParticles;
    m_ObstacleObjects.push_back(std::move(item));
    co_await engine::Seconds(engine::Random::Range(0.25f, 1.0f));
    m_CanSpawnObstacle = true;
}

void KDTrashDumperManager::_Release() {
    // A throw still waiting would otherwise let a later truck have two at once.
    StopAllRoutines();
    if (m_DumperGameObject) PoolingManager::Recycle(m_DumperGameObject);
    for (auto& item : m_ObstacleObjects) PoolingManager::Recycle(item->ObstacleMesh);
    m_ObstacleObjects.clear();
    m_AnimationPosition = m_AnimationRotation = Vector3(0.0f);
    m_DumperGameObject.reset();
    m_StartCell.reset();
    PositionNodes.clear();
    RotationNodes.clear();
    m_HasHitPlayerCell = false;
    m_CanSpawnObstacle = true;
    // Node 0 is where the truck is placed, so the next one heads for node 1.
    m_CurrentNode = 1;
}

// Moves the item along its curve until time passes 1, then sets off the dust once where the item
// last stood. At Speed 2 the flight takes about half a second. Later calls return at once, and the
// item lies there until _Release.
void KDTrashDumperManager::TrashObstacle::Update() {
    if (time > 1.0f) return;
    engine::Transform* t = ObstacleMesh ? ObstacleMesh->transform() : nullptr;
    if (t) t->setPosition(GetBezierPointForT(time));
    time += Speed * engine::Time::deltaTime();
    if (time > 1.0f) {
        if (engine::ParticleSystem* dust = DustParticles.get()) {
            if (t) dust->transform()->setPosition(t->position());
            dust->sceneObject()->SetActive(false);
            dust->sceneObject()->SetActive(true);
            dust->Emit(20);
        }
    }
}

// Blends neighbouring points repeatedly until one is left, working on a copy so the control points
// survive. For heights 0, 0.4, 0 at t 0.5, the first pass gives 0.2 and 0.2, the second 0.2: the
// curve peaks at half the middle point's height.
Vector3 KDTrashDumperManager::TrashObstacle::GetBezierPointForT(float t) const {
    if (BezierControlPoints.empty()) return Vector3(0.0f);
    std::vector<Vector3> pts = BezierControlPoints;
    for (size_t n = pts.size(); n > 1; --n)
        for (size_t i = 0; i + 1 < n; ++i) pts[i] = engine::math::LerpUnclamped(pts[i], pts[i + 1], t);
    return pts[0];
}

namespace {
void WireSphere(const Vector3& c, float r, const engine::Color& colour) {
    constexpr int kSegments = 12;
    // Three circles of 12 lines, one around each axis; the last line ends at a full turn and
    // closes the circle.
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < kSegments; ++i) {
            auto at = [&](int k) {
                float a = engine::math::kPi * 2.0f * static_cast<float>(k) / kSegments;
                float u = std::cos(a) * r, v = std::sin(a) * r;
                return axis == 0   ? c + Vector3(0, u, v)
                       : axis == 1 ? c + Vector3(u, 0, v)
                                   : c + Vector3(u, v, 0);
            };
            engine::LineDrawer::DrawLine(at(i), at(i + 1), colour);
        }
}
}  // namespace

void KDTrashDumperManager::OnDrawGizmos() const {
    const engine::Color cyan(0, 1, 1), magenta(1, 0, 1), red(1, 0, 0);
    for (size_t i = 0; i < PositionNodes.size(); ++i) {
        WireSphere(PositionNodes[i], 0.01f, cyan);
        if (i + 1 < PositionNodes.size())
            engine::LineDrawer::DrawLine(PositionNodes[i], PositionNodes[i + 1], cyan);
    }
    for (const auto& item : m_ObstacleObjects) {
        const auto& cp = item->BezierControlPoints;
        for (size_t i = 0; i + 1 < cp.size(); ++i) engine::LineDrawer::DrawLine(cp[i], cp[i + 1], magenta);
        Vector3 prev = item->GetBezierPointForT(0.0f);
        // Draws the curve as 20 straight pieces, in steps of 0.05 from 0 to 1.
        for (int k = 1; k <= 20; ++k) {
            Vector3 p = item->GetBezierPointForT(static_cast<float>(k) * 0.05f);
            engine::LineDrawer::DrawLine(prev, p, red);
            prev = p;
        }
    }
}
