/*
 * Plays keyframed clips on a tree of transforms and blends those that run at the same time. An
 * enabled component sits in a shared registry, whose single PostUpdate hook calls Advance on the
 * registered components. Advance moves clip times and fade weights, Sample then writes the
 * weighted pose to the transforms, and only after that are finished clips stopped. Play and
 * CrossFade merely set up state, so the pose first changes at the next Advance. Clip data is
 * shared and read-only to the component, while time, weight and cached targets belong to its
 * states.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// ---------------------------------------------------------------- clips

AnimationTrack& AnimationClip::Track(const std::string& path) {
    for (auto& t : tracks)
        if (t.path == path) return t;
    tracks.push_back(AnimationTrack{path, {}, {}, {}});
    return tracks.back();
}

// Takes the last key of each channel as its end, so keys must be in time order. Call it after
// editing keys; a clip without keys gets length 0.
void AnimationClip::RecalculateLength() {
    float end = 0.0f;
    for (const auto& t : tracks) {
        if (!t.position.empty()) end = std::max(end, t.position.back().time);
        if (!t.rotation.empty()) end = std::max(end, t.rotation.back().time);
        if (!t.scale.empty()) end = std::max(end, t.scale.back().time);
    }
    length = end;
}

namespace {

// Index of the key at or before t and the blend factor toward the next one.
template <class K>
size_t Locate(const std::vector<K>& keys, float t, float& f) {
    // Needs at least one key, sorted by time. At or beyond either end f stays 0, which tells the
    // callers not to read key i + 1; at the last key there is none.
    f = 0.0f;
    if (t <= keys.front().time) return 0;
    if (t >= keys.back().time) return keys.size() - 1;
    // Finds the first key later than t, then steps back one. With keys at 0, 1 and 3 and t = 2 it
    // finds index 2, so i = 1 and f = (2 - 1) / 2 = 0.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    size_t i = static_cast<size_t>(it - keys.begin()) - 1;
    float span = keys[i + 1].time - keys[i].time;
    f = span > 0.0f ? (t - keys[i].time) / span : 0.0f;
    return i;
}

}  // namespace

Vector3 AnimationClip::Sample(const std::vector<Keyframe<Vector3>>& keys, float t) {
    if (keys.empty()) return Vector3(0.0f);
    float f;
    size_t i = Locate(keys, t, f);
    if (f <= 0.0f) return keys[i].value;
    return math::LerpUnclamped(keys[i].value, keys[i + 1].value, f);
}

Quaternion AnimationClip::Sample(const std::vector<Keyframe<Quaternion>>& keys, float t) {
    if (keys.empty()) return math::Identity();
    float f;
    size_t i = Locate(keys, t, f);
    if (f <= 0.0f) return keys[i].value;
    return math::Slerp(keys[i].value, keys[i + 1].value, f);
}

// ---------------------------------------------------------------- states

float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0.0f ? time_ / len : 0.0f;
}

void AnimationState::setNormalizedTime(float t) {
    time_ = t * length();
}

// ---------------------------------------------------------------- registry and frame hook

struct AnimationRegistry {
    std::vector<Animation*> list;
    int hook = 0;

    // Never freed: animations still alive while statics are torn down at exit may leave it.
    static AnimationRegistry& Get() {
        static auto* r = new AnimationRegistry();
        return *r;
    }
    void Add(Animation* a) {
        // An index of 0 or more means already listed, so enabling twice cannot make a component
        // advance twice per frame.
        if (a->registryIndex_ >= 0) return;
        a->registryIndex_ = static_cast<int>(list.size());
        list.push_back(a);
        // The world drops its hooks when it is reset, which also empties this list.
        if (hook == 0)
            hook = World::AddFrameHook(World::Phase::PostUpdate, [] {
                auto& l = AnimationRegistry::Get().list;
                float dt = Time::deltaTime();
                for (size_t i = 0; i < l.size(); ++i) l[i]->Advance(dt);
            });
    }
    // keepHook: from a destructor, which runs without a disable only while the process exits.
    void Remove(Animation* a, bool keepHook = false) {
        if (a->registryIndex_ < 0) return;
        size_t i = static_cast<size_t>(a->registryIndex_);
        if (i < list.size() && list[i] == a) {
            // Fills the gap with the last entry and corrects that entry's index, which avoids
            // shifting the list. The order of components is therefore not kept.
            list[i] = list.back();
            list[i]->registryIndex_ = static_cast<int>(i);
            list.pop_back();
        }
        // Has to follow the swap: when the component is itself the last entry, the swap writes its
        // index again.
        a->registryIndex_ = -1;
        if (list.empty() && hook != 0 && !keepHook) {
            World::RemoveFrameHook(hook);
            hook = 0;
        }
    }
};

// ---------------------------------------------------------------- component

Animation::Animation(const Animation& other)
    : Cloneable<Animation, Behaviour>(other),
      wrapMode(other.wrapMode),
      playAutomatically(other.playAutomatically),
      defaultClip_(other.defaultClip_) {
    for (const auto& s : other.states_) {
        auto copy = std::make_unique<AnimationState>(*s);
        // The copy has to look up its own nodes; with the old bindings it would animate the
        // original's transforms.
        copy->bindings_.clear();  // they point into the original's tree
        states_.push_back(std::move(copy));
    }
}

Animation::~Animation() {
    // Does nothing if OnDisable has already taken the component off the list.
    AnimationRegistry::Get().Remove(this);
}

void Animation::OnEnable() {
    AnimationRegistry::Get().Add(this);
    // OnDisable leaves the states as they are, so a clip that was playing resumes where it
    // stopped; the default clip starts only when nothing is playing.
    if (playAutomatically && !defaultClip_.empty() && !isPlaying()) Play(defaultClip_);
}

void Animation::OnDisable() {
    AnimationRegistry::Get().Remove(this);
}

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
    if (!clip) {
        Log::Warning("Animation: AddClip without a clip on \"" + this->name() + "\"");
        return nullptr;
    }
    if (name.empty()) name = clip->name;
    if (name.empty()) {
        Log::Warning("Animation: AddClip of a clip without a name on \"" + this->name() + "\"");
        return nullptr;
    }
    auto state = std::make_unique<AnimationState>();
    state->name_ = name;
    state->clip_ = std::move(clip);
    // Read through the state because clip was just moved from and is empty. The mode is copied, so
    // later changes to the clip's own mode do not reach this state.
    state->wrapMode_ = state->clip_->wrapMode;
    AnimationState* raw = state.get();
    // A state of the same name is replaced and destroyed with its progress, so pointers to it
    // obtained earlier become invalid.
    auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name_ == name; });
    if (it != states_.end())
        *it = std::move(state);
    else
        states_.push_back(std::move(state));
    if (defaultClip_.empty()) defaultClip_ = name;
    return raw;
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

// Used by operations that expect the clip to exist; plain queries such as IsPlaying use GetState
// and stay silent.
AnimationState* Animation::FindOrLog(std::string_view name, const char* operation) const {
    if (name.empty()) {
        Log::Warning(std::string("Animation: ") + operation + " without a clip name on \"" + this->name() +
                     "\"");
        return nullptr;
    }
    AnimationState* s = GetState(name);
    if (!s)
        Log::Warning(std::string("Animation: ") + operation + " of a clip \"" + std::string(name) +
                     "\" that \"" + this->name() + "\" does not have");
    return s;
}

// Also rewinds and drops the weight, so the next Play starts at the beginning and the next
// CrossFade rises from 0. The transforms keep the last pose written.
void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0.0f;
    s.weight_ = 0.0f;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = FindOrLog(name, "Play");
    if (!target) return false;
    for (auto& s : states_)
        if (s.get() != target) StopState(*s);
    // The time is left alone: a clip that is already running continues from where it is, while a
    // stopped one stands at 0.
    target->enabled_ = true;
    target->weight_ = 1.0f;
    target->fading_ = false;
    target->stopWhenFaded_ = false;
    return true;
}

bool Animation::Play() {
    return Play(defaultClip_);
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = FindOrLog(name, "CrossFade");
    if (!target) return;
    // Written as a negation so that NaN is caught along with zero and negative lengths; this also
    // protects the divisions below.
    if (!(fadeLength > 0.0f)) {
        Play(name);
        return;
    }
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        s->fading_ = true;
        s->fadeTarget_ = 0.0f;
        // The rate is set from the current weight, so each fade ends after fadeLength seconds
        // wherever it started. Over 0.5 s, weight 1 falls at 2 per second, and a target at 0.4
        // rises at 1.2 per second.
        s->fadeRate_ = s->weight_ / fadeLength;
        s->stopWhenFaded_ = true;
    }
    target->enabled_ = true;
    // Cancels an earlier fade-out of the same clip, which would otherwise be free to stop it.
    target->stopWhenFaded_ = false;
    if (target->weight_ < 1.0f) {
        target->fading_ = true;
        target->fadeTarget_ = 1.0f;
        target->fadeRate_ = (1.0f - target->weight_) / fadeLength;
    } else {
        target->fading_ = false;
    }
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = FindOrLog(name, "Stop")) StopState(*s);
}

void Animation::Rewind() {
    for (auto& s : states_) s->time_ = 0.0f;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = FindOrLog(name, "Rewind")) s->time_ = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    AnimationState* s = GetState(name);
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

// The state's mode wins, then the component's; if both are Default, the clip plays once.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    WrapMode w = s.wrapMode_ == WrapMode::Default ? wrapMode : s.wrapMode_;
    return w == WrapMode::Default ? WrapMode::Once : w;
}

Transform* Animation::Bind(AnimationState& s, size_t track) {
    // A count that differs from the clip's tracks, as on first use or in a copied component,
    // resets the cache to empty entries.
    if (s.bindings_.size() != s.clip_->tracks.size())
        s.bindings_.assign(s.clip_->tracks.size(), Ref<SceneObject>());
    if (SceneObject* o = s.bindings_[track].get()) return o->transform();
    const std::string& path = s.clip_->tracks[track].path;
    // Paths are relative to this component's transform, and an empty path means that transform
    // itself. A path that is not found is not cached, so it is searched again at each sample and
    // starts working once the node exists.
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (t) s.bindings_[track] = Ref<SceneObject>(t->sceneObject());
    return t;
}

void Animation::Advance(float dt) {
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        s.time_ += dt * s.speed_;
        if (s.fading_) {
            s.weight_ = math::MoveTowards(s.weight_, s.fadeTarget_, s.fadeRate_ * dt);
            // The exact comparison relies on MoveTowards landing on the target and not passing it.
            // A state fading from weight 0 has rate 0 and is stopped here at once.
            if (s.weight_ == s.fadeTarget_) {
                s.fading_ = false;
                if (s.stopWhenFaded_ && s.fadeTarget_ == 0.0f) StopState(s);
            }
        }
    }
    Sample();
    // Clips that play once stop after their end pose has been written.
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_ || EffectiveWrap(s) != WrapMode::Once) continue;
        float len = s.length();
        // The end depends on the direction of play. A Once clip with negative speed needs its time
        // set above 0 first, for example with setNormalizedTime(1); from 0 it would stop in its
        // first Advance.
        if ((s.speed_ >= 0.0f && s.time_ >= len) || (s.speed_ < 0.0f && s.time_ <= 0.0f)) StopState(s);
    }
}

void Animation::Sample() {
    scratch_.clear();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        // States without weight are left out, so a node moved only by them keeps its present
        // transform.
        if (!s.enabled_ || s.weight_ <= 0.0f || !s.clip_) continue;
        float len = s.length();
        float t = s.time_;
        switch (EffectiveWrap(s)) {
            case WrapMode::Loop:
                t = math::Repeat(t, len);
                break;
            case WrapMode::PingPong:
                t = math::PingPong(t, len);
                break;
            // Once and the remaining modes hold the first or last pose outside the clip's range.
            default:
                t = math::Clamp(t, 0.0f, len);
                break;
        }
        float w = s.weight_;
        for (size_t i = 0; i < s.clip_->tracks.size(); ++i) {
            const AnimationTrack& track = s.clip_->tracks[i];
            Transform* target = Bind(s, i);
            if (!target) continue;
            // One entry per node gathers the contributions of all states, even when tracks of
            // different clips reach the node by different paths.
            auto it = std::find_if(scratch_.begin(), scratch_.end(),
                                   [&](const Blend& b) { return b.target == target; });
            if (it == scratch_.end()) {
                scratch_.push_back(
                    Blend{target, Vector3(0.0f), Vector4(0.0f), Vector3(0.0f), 0.0f, 0.0f, 0.0f});
                // Fetched again because push_back may invalidate the iterator.
                it = scratch_.end() - 1;
            }
            Blend& b = *it;
            if (!track.position.empty()) {
                b.position += AnimationClip::Sample(track.position, t) * w;
                b.positionWeight += w;
            }
            // A quaternion and its negative describe the same rotation, so summing them with
            // opposite signs would cancel them instead of blending.
            if (!track.rotation.empty()) {
                Quaternion q = AnimationClip::Sample(track.rotation, t);
                Vector4 v(q.x, q.y, q.z, q.w);
                // Keep every contribution in the same hemisphere as the first.
                if (b.rotationWeight > 0.0f && glm::dot(v, b.rotation) < 0.0f) v = -v;
                b.rotation += v * w;
                b.rotationWeight += w;
            }
            if (!track.scale.empty()) {
                b.scale += AnimationClip::Sample(track.scale, t) * w;
                b.scaleWeight += w;
            }
        }
    }
    // Weights are normalised per node, so a node animated by one state takes its pose fully.
    for (const Blend& b : scratch_) {
        // Each channel has its own weight sum, as a clip may animate only some of them. Weights
        // 0.8 and 0.4 with x values 0 and 3 sum to 1.2, and dividing by the total weight 1.2 gives
        // x = 1.
        if (b.positionWeight > 0.0f) b.target->setLocalPosition(b.position / b.positionWeight);
        if (b.rotationWeight > 0.0f) {
            Vector4 v = b.rotation;
            float len = glm::length(v);
            // Contributions that nearly cancel have no usable direction, so the node keeps its
            // rotation. Otherwise dividing by the length restores a unit quaternion, whose
            // constructor takes w first.
            if (len > 1e-8f)
                b.target->setLocalRotation(Quaternion(v.w / len, v.x / len, v.y / len, v.z / len));
        }
        if (b.scaleWeight > 0.0f) b.target->setLocalScale(b.scale / b.scaleWeight);
    }
}

}  // namespace engine
