#pragma once
// The animation component: named clip states on an object, played, cross-faded,
// stopped and rewound by name. Every frame, after the late updates, each playing
// state advances by the frame time times its speed and the weighted blend of the
// states is written to the animated nodes' local transforms.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimationState {
public:
    const std::string& name() const { return name_; }
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length : 0.0f; }

    // Seconds into the clip; keeps growing past the end while looping.
    float time() const { return time_; }
    void setTime(float t) { time_ = t; }
    float normalizedTime() const;
    void setNormalizedTime(float t);
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode w) { wrapMode_ = w; }
    float weight() const { return weight_; }
    void setWeight(float w) { weight_ = w; }
    // A state plays while enabled.
    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float weight_ = 0.0f;
    bool enabled_ = false;
    WrapMode wrapMode_ = WrapMode::Default;
    // Cross-fade in progress: weight moves toward fadeTarget_ at fadeRate_ per second.
    bool fading_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;
    bool stopWhenFaded_ = false;
    std::vector<Ref<SceneObject>> bindings_;  // per track, resolved on first use
};

class Animation : public Cloneable<Animation, Behaviour> {
public:
    Animation() = default;
    Animation(const Animation& other);
    Animation& operator=(const Animation&) = delete;
    ~Animation() override;

    // Mode for clips whose own mode is Default.
    WrapMode wrapMode = WrapMode::Once;
    // Plays the default clip whenever the component is enabled.
    bool playAutomatically = true;
    const std::string& defaultClip() const { return defaultClip_; }
    void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }

    // Adds a state for the clip under name (the clip's own name when empty);
    // a state of the same name is replaced. The first clip added becomes the default.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = "");

    // Plays the state at full weight and stops all others; a state already
    // playing goes on from where it is. False (and a log line) for an unknown name.
    bool Play(std::string_view name);
    bool Play();  // the default clip
    // Fades the state in and every other playing state out over fadeLength seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stopping rewinds.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of a clip, or none.
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    // Iteration over the states in the order they were added.
    class Iterator {
    public:
        using Inner = std::vector<std::unique_ptr<AnimationState>>::const_iterator;
        explicit Iterator(Inner it) : it_(it) {}
        AnimationState& operator*() const { return **it_; }
        AnimationState* operator->() const { return it_->get(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }
        bool operator!=(const Iterator& o) const { return it_ != o.it_; }

    private:
        Inner it_;
    };
    Iterator begin() const { return Iterator(states_.begin()); }
    Iterator end() const { return Iterator(states_.end()); }

    // Advances the states by dt seconds and writes the pose (the frame hook calls it).
    void Advance(float dt);
    // Writes the current pose without advancing time.
    void Sample();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AnimationState* FindOrLog(std::string_view name, const char* operation) const;
    void StopState(AnimationState& s);
    WrapMode EffectiveWrap(const AnimationState& s) const;
    Transform* Bind(AnimationState& s, size_t track);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::string defaultClip_;
    int registryIndex_ = -1;

    struct Blend {
        Transform* target;
        Vector3 position;
        Vector4 rotation;
        Vector3 scale;
        float positionWeight, rotationWeight, scaleWeight;
    };
    std::vector<Blend> scratch_;
    friend struct AnimationRegistry;
};

}  // namespace engine
