/*
 * Records on a coroutine's promise what it waits for and since when, with a deadline for timed
 * waits and parent and child links for nested ones.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {
bool g_inEndOfFramePhase = false;
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; it never takes the frame down with it.
    try {
        // A bare throw raises the current exception again so that the handlers below can sort it
        // by type.
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine: ") + e.what());
    } catch (...) {
        Log::Exception("Routine: unknown exception");
    }
}

void Routine::promise_type::Suspend(WaitKind kind) {
    wait = kind;
    suspendFrame = Time::frameCount();
    suspendedAtEndOfFrame = detail::g_inEndOfFramePhase;
}

bool Routine::await_ready() {
    if (!h_) return true;
    // Runs the nested routine up to its first wait. If it ends before waiting, the caller carries
    // on without suspending.
    h_.resume();
    return h_.promise().done;
}

void Routine::await_suspend(Handle awaiting) {
    awaiting.promise().child = &h_.promise();
    h_.promise().parent = &awaiting.promise();
    awaiting.promise().Suspend(WaitKind::Child);
}

void Seconds::await_suspend(Routine::Handle h) const {
    h.promise().until = static_cast<double>(Time::time()) + seconds;
    h.promise().Suspend(WaitKind::GameSeconds);
}

void RealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().until = static_cast<double>(Time::unscaledTime()) + seconds;
    h.promise().Suspend(WaitKind::RealSeconds);
}

}  // namespace engine
