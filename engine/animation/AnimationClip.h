#pragma once
// Animation clips: keyframed local position, rotation and scale of named nodes
// below the animated object, sampled with linear interpolation (rotations slerp).
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/Maths.h"

namespace engine {

// How a clip's time maps past its end. Default takes the animation component's mode.
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

template <class T>
struct Keyframe {
    float time = 0.0f;
    T value{};
};

// One node's curves; path is relative to the animated object ("" is the object
// itself, "Body/Head" a grandchild). An empty curve leaves that part alone.
struct AnimationTrack {
    std::string path;
    std::vector<Keyframe<Vector3>> position;
    std::vector<Keyframe<Quaternion>> rotation;
    std::vector<Keyframe<Vector3>> scale;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationTrack> tracks;

    // The track of a path, added when missing.
    AnimationTrack& Track(const std::string& path);
    // Sets length to the time of the last key of any curve.
    void RecalculateLength();

    // Curve values at time t: held before the first key and after the last.
    static Vector3 Sample(const std::vector<Keyframe<Vector3>>& keys, float t);
    static Quaternion Sample(const std::vector<Keyframe<Quaternion>>& keys, float t);
};

}  // namespace engine
