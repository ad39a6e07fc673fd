#include "tools/bot/RunBot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace bot {

namespace {
using engine::Vector3;

struct Hit {
    float distance = engine::Physics::kInfinity;
    int layer = -1;
};

// The nearest obstacle along the ray, or none (infinitely far).
Hit Nearest(const Vector3& from, const Vector3& forward, const BotSettings& s) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, forward, s.lookAhead, s.layerMask, hit, engine::QueryTriggers::Ignore))
        return {hit.distance, hit.sceneObject() ? hit.sceneObject()->layer() : -1};
    return {};
}

struct Lane {
    Hit low, high;
    bool clear() const {
        return low.distance == engine::Physics::kInfinity && high.distance == engine::Physics::kInfinity;
    }
    const Hit& nearest() const { return low.distance <= high.distance ? low : high; }
};

Lane Look(const View& v, float offset, const BotSettings& s) {
    // From the ground under the cat, so a cat in the air sees what it will come down on.
    Vector3 base = v.position + v.right * offset;
    base.y = v.groundHeight;
    return {Nearest(base + Vector3(0.0f, s.lowHeight, 0.0f), v.forward, s),
            Nearest(base + Vector3(0.0f, s.highHeight, 0.0f), v.forward, s)};
}

// Distance to the nearest water on the ground ahead in the cat's lane, or infinity: it lies flat,
// under the forward rays, so the bot looks down at points along the lane.
float WaterAhead(const View& v, const BotSettings& s) {
    // Every ray of the scan lies in one box along the lane: the colliders that reach into it are
    // found once, and each ray tests only those (a full ray cast each was most of a frame's work).
    const Vector3 start = v.position + Vector3(0.0f, 2.0f, 0.0f);
    const Vector3 end = start + v.forward * s.lookAhead;
    static std::vector<engine::Collider*> near;
    engine::Physics::CollidersNear(glm::min(start, end) - Vector3(0.0f, 3.0f, 0.0f), glm::max(start, end), -1,
                                   engine::QueryTriggers::Collide, near);
    // A ray's nearest hit can be water only where some collider near the lane is water.
    if (std::none_of(near.begin(), near.end(),
                     [&](const engine::Collider* c) { return c->sceneObject()->tag() == s.waterTag; }))
        return engine::Physics::kInfinity;
    engine::RaycastHit hit;
    for (float d = 0.0f; d <= s.lookAhead; d += s.waterStep) {
        const Vector3 above = v.position + v.forward * d + Vector3(0.0f, 2.0f, 0.0f);
        if (engine::Physics::Raycast(near, above, Vector3(0.0f, -1.0f, 0.0f), 3.0f, hit) &&
            hit.sceneObject() && hit.sceneObject()->tag() == s.waterTag)
            return d;
    }
    return engine::Physics::kInfinity;
}

// Whether the cat in the air has passed what it jumped: nothing stands under it or just ahead.
bool NothingBelow(const View& v, const BotSettings& s) {
    engine::RaycastHit hit;
    for (float d : {-0.5f, 0.0f, 0.5f}) {
        const Vector3 from = v.position + v.forward * d + Vector3(0.0f, 0.05f, 0.0f);
        if (engine::Physics::Raycast(from, Vector3(0.0f, -1.0f, 0.0f), 3.0f, s.layerMask, hit,
                                     engine::QueryTriggers::Ignore) &&
            hit.point.y > v.groundHeight + 0.05f)
            return false;
    }
    return true;
}

// Whether the way across to the next lane is open (nothing standing right beside the cat).
bool CanStep(const View& v, float side, const BotSettings& s) {
    engine::RaycastHit hit;
    Vector3 dir = v.right * side;
    return !engine::Physics::Raycast(v.position + Vector3(0.0f, s.lowHeight, 0.0f), dir, s.laneWidth,
                                     s.layerMask, hit, engine::QueryTriggers::Ignore);
}
}  // namespace

Move Decide(const View& v, const BotSettings& settings) {
    BotSettings s = settings;
    // A jump carries the cat jumpTime seconds along the track; its middle clears the highest
    // obstacles. It jumps as early as that allows, so it lands in time for the next one.
    const float jumpLength = v.speed * 2.0f * s.jumpSpeed / s.gravity;
    const float jumpAt = std::max(s.actDistance, jumpLength * s.jumpEarliest - s.obstacleDepth) + v.lead;
    const float slideAt = std::max(s.actDistance, v.speed * s.actTime) + v.lead;
    // Every distance it acts at is farther by the lead, lane changes too.
    const float wallAt = settings.lookAhead + v.lead;
    s.lookAhead = std::max(wallAt, jumpAt + 1.0f);
    Lane here = Look(v, 0.0f, s);
    const float water = WaterAhead(v, s);
    constexpr float kInf = engine::Physics::kInfinity;
    constexpr float kSameObstacle = 1.0f;
    // Water is jumped at the last moment, so the jump carries the cat over all of it.
    if (v.grounded && water <= s.waterJumpDistance + v.lead && water < here.nearest().distance)
        return Move::Jump;
    // What moves across the track is seen at the lane's edges before it is in the cat's way.
    if (v.grounded) {
        Vector3 base = v.position;
        base.y = v.groundHeight + s.lowHeight;
        for (float side : {-s.edgeOffset, s.edgeOffset}) {
            const Hit edge = Nearest(base + v.right * side, v.forward, s);
            if (edge.layer != s.slideUnderLayer && edge.distance <= jumpAt &&
                edge.distance + kSameObstacle < here.nearest().distance)
                return Move::Jump;
        }
    }
    if (here.clear()) return Move::None;

    // What the runner passes only when sliding is slid under, however high it reaches.
    const Hit& first = here.nearest();
    const float low = here.low.distance, high = here.high.distance;
    enum class Kind { Jump, Slide, Wall } kind;
    // Two reasons to slide, kept apart: the layer says so, or the gap is low.
    if (first.layer == s.slideUnderLayer)
        kind = Kind::Slide;  // NOLINT(bugprone-branch-clone)
    else if (low + kSameObstacle < high)
        kind = Kind::Jump;
    else if (high + kSameObstacle < low)
        kind = Kind::Slide;
    else
        kind = Kind::Wall;

    if (kind == Kind::Jump) {
        if (v.grounded) return low <= jumpAt ? Move::Jump : Move::None;
        // In the air with the next jump due: once past what it jumped, it drops (a slide in the air)
        // to be on the ground in time.
        const float h = std::max(v.position.y - v.groundHeight, 0.0f), up = v.verticalSpeed;
        const float fallTime = (up + std::sqrt(up * up + 2.0f * s.gravity * h)) / s.gravity;
        const float landsIn = v.speed * fallTime;
        return low <= jumpAt && low > landsIn && NothingBelow(v, s) ? Move::Slide : Move::None;
    }
    if (kind == Kind::Slide) return v.grounded && first.distance <= slideAt ? Move::Slide : Move::None;

    // The lane is closed top to bottom: go round, to a clear lane first (the left one when both are),
    // else to one where what comes first can be jumped or slid, or stands farther off.
    const float wall = first.distance;
    if (wall > wallAt) return Move::None;
    int fallback = 0;
    for (int side : {-1, 1}) {
        if (v.lane + side < -1 || v.lane + side > 1) continue;
        if (!CanStep(v, static_cast<float>(side), s)) continue;
        Lane there = Look(v, s.laneWidth * static_cast<float>(side), s);
        if (there.clear() || there.nearest().distance > wallAt) return side < 0 ? Move::Left : Move::Right;
        const float l = there.low.distance, h = there.high.distance;
        const bool passable =
            there.nearest().layer == s.slideUnderLayer || l + kSameObstacle < h || h + kSameObstacle < l;
        if (!fallback && (passable || there.nearest().distance > wall + s.wallMargin)) fallback = side;
    }
    if (fallback) return fallback < 0 ? Move::Left : Move::Right;
    // Nowhere to go: a jump at the last moment is the only chance left.
    return v.grounded && std::min(low, high) <= s.actDistance + v.lead && std::min(low, high) < kInf
               ? Move::Jump
               : Move::None;
}

void RunBot::Update() {
    sinceMove_ += engine::Time::deltaTime();
    if (strokeFrame_ == 1) {
        engine::Input::TouchMove(0, strokeTo_);
        strokeFrame_ = 2;
        return;
    }
    if (strokeFrame_ == 2) {
        engine::Input::TouchUp(0, strokeTo_);
        strokeFrame_ = 0;
        return;
    }
    if (tapStep_ > 0) {
        if (tapStep_ == 2)
            engine::Input::TouchDown(0, strokeFrom_);
        else
            engine::Input::TouchUp(0, strokeFrom_);
        tapStep_ = tapStep_ == 3 ? 0 : tapStep_ + 1;
        return;
    }
    // A lane change takes time; a jump or slide needs only its stroke to be played.
    const bool changedLane = lastMove_ == Move::Left || lastMove_ == Move::Right;
    if (!source || sinceMove_ < (changedLane ? settings.coolDown : settings.quickCoolDown)) return;
    auto view = source();
    if (!view) return;
    const float lag = static_cast<float>(settings.strokeFrames) *
                      std::max(engine::Time::deltaTime() - settings.tunedFrameTime, 0.0f);
    view->lead = view->speed * lag;
    Move m = view->asked != Move::None ? view->asked : Decide(*view, settings);
    if (m != Move::None) {
        Stroke(m);
    }
}

void RunBot::Stroke(Move m) {
    engine::Vector2 centre(static_cast<float>(engine::Screen::width()) * 0.5f,
                           static_cast<float>(engine::Screen::height()) * 0.5f);
    engine::Vector2 d(0.0f);
    switch (m) {
        case Move::Left:
            d = {-settings.strokePixels, 0.0f};
            break;
        case Move::Right:
            d = {settings.strokePixels, 0.0f};
            break;
        case Move::Jump:
            d = {0.0f, settings.strokePixels};
            break;  // screen y grows upwards
        case Move::Slide:
            d = {0.0f, -settings.strokePixels};
            break;
        case Move::Shield:
            break;
        case Move::None:
            return;
    }
    strokeFrom_ = centre;
    strokeTo_ = centre + d;
    engine::Input::TouchDown(0, strokeFrom_);
    if (m == Move::Shield)
        tapStep_ = 1;
    else
        strokeFrame_ = 1;
    lastMove_ = m;
    ++moves_;
    sinceMove_ = 0.0f;
}

}  // namespace bot
