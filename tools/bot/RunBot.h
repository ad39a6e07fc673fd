#pragma once
// A test bot for long headless runs, never part of the game itself: it looks down the track ahead of
// the cat with ray casts and swipes to stay alive (up over low obstacles, down under high ones,
// sideways round whatever fills the lane). Its swipes are touch strokes, the same input a player gives.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/maths/Maths.h"

namespace bot {

enum class Move { None, Left, Right, Jump, Slide, Shield };  // Shield: a double tap

// Where the cat is: its feet, the way it runs, its right hand and its lane (-1 left, 0 middle, 1 right).
struct View {
    engine::Vector3 position{0.0f};
    engine::Vector3 forward{0.0f, 0.0f, 1.0f};
    engine::Vector3 right{1.0f, 0.0f, 0.0f};
    int lane = 0;
    float speed = 0.0f;          // units a second along the track
    bool grounded = true;        // jumps and slides are given from the ground only (in the air they queue)
    float groundHeight = 0.0f;   // the height of the ground under the cat
    float verticalSpeed = 0.0f;  // units a second, up positive
    // The move the tutorial waits for on this cell, if any: given before anything else.
    Move asked = Move::None;
    // How much farther the cat runs before a move given now reaches it than the settings allow for.
    float lead = 0.0f;
};

struct BotSettings {
    float laneWidth = 1.5f;
    float lookAhead = 8.0f;          // how far ahead a closed lane makes it change lanes
    float actDistance = 3.0f;        // how close a low or high obstacle comes before it jumps or slides
    float actTime = 0.3f;            // or how soon it is reached, when that is farther
    float jumpSpeed = 5.15f;         // the runner's rise at the start of a jump, units a second
    float gravity = 12.47f;          // and how fast that falls off, units a second squared
    float jumpEarliest = 0.7f;       // the share of the jump's length by which an obstacle must be passed
    float obstacleDepth = 0.7f;      // how deep a jumped obstacle may be, along the track
    float edgeOffset = 0.75f;        // where the lane's edges are looked along, from its middle
    float wallMargin = 4.0f;         // a lane whose wall stands this much farther off is worth the change
    float lowHeight = 0.3f;          // a ray at knee height sees what must be jumped
    float highHeight = 1.1f;         // a ray at head height sees what must be slid under
    int layerMask = -1;              // what counts as an obstacle
    int slideUnderLayer = -1;        // obstacles on this layer are passed sliding, however high they reach
    std::string waterTag = "Water";  // ground that drowns the cat: jumped
    float waterStep = 0.25f;         // how finely the lane ahead is looked down at for water
    float waterJumpDistance = 1.0f;  // how close water comes before the jump over it
    float strokePixels = 200.0f;
    float coolDown = 0.3f;       // seconds between moves, so a lane change ends before the next look
    float quickCoolDown = 0.1f;  // after a jump or a slide
    // The distances above were tuned at 60 frames a second, where a stroke reaches the runner
    // strokeFrames frames after the bot decides. In longer frames it arrives later, and the bot acts
    // that much earlier (View::lead).
    float tunedFrameTime = 1.0f / 60.0f;
    int strokeFrames = 2;
};

// What to do now, from ray casts along the cat's lane and the lanes beside it. Triggers (coins,
// pick-ups, zones) are not obstacles.
Move Decide(const View& view, const BotSettings& settings);

class RunBot : public engine::Behaviour {
public:
    // Tells the bot where the cat is; nothing while no run is on.
    std::function<std::optional<View>()> source;
    BotSettings settings;

    void Update() override;
    Move lastMove() const { return lastMove_; }
    int moves() const { return moves_; }

private:
    void Stroke(Move m);

    Move lastMove_ = Move::None;
    int moves_ = 0;
    float sinceMove_ = 1e9f;
    // The stroke being played: finger down, then moved, then lifted, one frame each.
    int strokeFrame_ = 0;
    // The double tap being played: down, lifted, down, lifted, one frame each.
    int tapStep_ = 0;
    engine::Vector2 strokeFrom_{0.0f}, strokeTo_{0.0f};
};

}  // namespace bot
