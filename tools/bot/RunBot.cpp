#include "tools/bot/RunBot.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"

namespace bot {

namespace {
using engine::Vector3;

bool Blocked(const Vector3& from, const Vector3& forward, const BotSettings& s) {
    engine::RaycastHit hit;
    return engine::Physics::Raycast(from, forward, s.lookAhead, s.layerMask, hit,
                                    engine::QueryTriggers::Ignore);
}

struct Lane {
    bool low = false, high = false;
    bool clear() const { return !low && !high; }
};

Lane Look(const View& v, float offset, const BotSettings& s) {
    Vector3 base = v.position + v.right * offset;
    return {Blocked(base + Vector3(0.0f, s.lowHeight, 0.0f), v.forward, s),
            Blocked(base + Vector3(0.0f, s.highHeight, 0.0f), v.forward, s)};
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
    if (!here.high) return Move::Jump;
    if (!here.low) return Move::Slide;
    // The lane is closed top to bottom: go round, to the left first when both sides are open.
    for (int side : {-1, 1}) {
        if (v.lane + side < -1 || v.lane + side > 1) continue;
        if (CanStep(v, static_cast<float>(side), s) &&
            Look(v, s.laneWidth * static_cast<float>(side), s).clear())
            return side < 0 ? Move::Left : Move::Right;
    }
    return Move::Jump;  // nowhere to go: a jump is the only chance left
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
    Move m = Decide(*view, settings);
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
