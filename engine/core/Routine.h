#pragma once
// Resumable routines: C++20 coroutines owned by a behaviour and resumed by the
// engine once per frame. A routine body returns Routine and waits with co_await:
//   co_await NextFrame();  co_await EndOfFrame();  co_await Seconds(2.0f);
//   co_await RealSeconds(1.0f);  co_await Until([&] { return ready; });
//   co_await OtherRoutine();   // nested: waits until it ends
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        int suspendFrame = 0;
        bool suspendedAtEndOfFrame = false;
        double until = 0.0;
        std::function<bool()> condition;
        promise_type* child = nullptr;
        promise_type* parent = nullptr;
        bool done = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
        void Suspend(WaitKind kind);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.promise().done; }
    Handle handle() const { return h_; }

    // Awaiting a routine nests it: it starts at once and the caller waits until it ends.
    bool await_ready();
    void await_suspend(Handle awaiting);
    void await_resume() {}

private:
    Handle h_ = nullptr;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().Suspend(WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().Suspend(WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};
// Game (scaled) seconds.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Unscaled seconds: they pass while the game's time scale is 0.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Checked once per frame after the updates, from the frame after the wait begins.
struct Until {
    std::function<bool()> condition;
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().condition = condition;
        h.promise().Suspend(WaitKind::Until);
    }
    void await_resume() const noexcept {}
};

// A started routine, for StopRoutine. Reads as finished once the routine ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<bool> running) : running_(std::move(running)) {}
    bool running() const { return running_ && *running_; }
    explicit operator bool() const { return running(); }
    const std::shared_ptr<bool>& token() const { return running_; }

private:
    std::shared_ptr<bool> running_;
};

}  // namespace engine
