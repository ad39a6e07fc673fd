#include "tools/bot/RunBot.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace bot {

namespace {
using engine::Vector3;

// Distance to the nearest obstacle along the ray, or infinity.
float Nearest(const Vector3& from, const Vector3& forward, const BotSettings& s) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, forward, s.lookAhead, s.layerMask, hit, engine::QueryTriggers::Ignore))
        return hit.distance;
    return engine::Physics::kInfinity;
}

struct Lane {
    float low = engine::Physics::kInfinity, high = engine::Physics::kInfinity;
    bool clear() const { return low == engine::Physics::kInfinity && high == engine::Physics::kInfinity; }
};

Lane Look(const View& v, float offset, const BotSettings& s) {
    Vector3 base = v.position + v.right * offset;
    return {Nearest(base + Vector3(0.0f, s.lowHeight, 0.0f), v.forward, s),
            Nearest(base + Vector3(0.0f, s.highHeight, 0.0f), v.forward, s)};
}

// Whether the way across to the next lane is open (nothing standing right beside the cat).
bool CanStep(const View& v, float side, const BotSettings& s) {
    engine::RaycastHit hit;
    Vector3 dir = v.right * side;
    return !engine::Physics::Raycast(v.position + Vector3(0.0f, s.lowHeight, 0.0f), dir, s.laneWidth,
                                     s.layerMask, hit, engine::QueryTriggers::Ignore);
}
}  // namespace

Move Decide(const View& v, const BotSettings& s) {
    Lane here = Look(v, 0.0f, s);
    if (here.clear()) return Move::None;
    // What stands only low is jumped, what hangs only high is slid under, both when close enough;
    // the nearer of the two counts first.
    constexpr float kSameObstacle = 1.0f;
    if (here.low + kSameObstacle < here.high) return here.low <= s.actDistance ? Move::Jump : Move::None;
    if (here.high + kSameObstacle < here.low) return here.high <= s.actDistance ? Move::Slide : Move::None;
    // The lane is closed top to bottom: go round, to the left first when both sides are open.
    for (int side : {-1, 1}) {
        if (v.lane + side < -1 || v.lane + side > 1) continue;
        if (CanStep(v, static_cast<float>(side), s) &&
            Look(v, s.laneWidth * static_cast<float>(side), s).clear())
            return side < 0 ? Move::Left : Move::Right;
    }
    // Nowhere to go: a jump at the last moment is the only chance left.
    return std::min(here.low, here.high) <= s.actDistance ? Move::Jump : Move::None;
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
    if (!source || sinceMove_ < settings.coolDown) return;
    auto view = source();
    if (!view) return;
    Move m = view->asked != Move::None ? view->asked : Decide(*view, settings);
    if (m != Move::None) Stroke(m);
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
        case Move::None:
            return;
    }
    strokeFrom_ = centre;
    strokeTo_ = centre + d;
    engine::Input::TouchDown(0, strokeFrom_);
    strokeFrame_ = 1;
    lastMove_ = m;
    ++moves_;
    sinceMove_ = 0.0f;
}

}  // namespace bot
