// Timed routines as C++20 coroutines.
//
//     Routine Blink() {
//         for (int i = 0; i < 3; ++i) {
//             light.SetActive(!light.ActiveSelf());
//             co_await wait;            // a WaitForSeconds member, made once and reused
//         }
//         co_await NextFrame{};
//     }
//     StartRoutine(Blink());
//
// A routine belongs to the component that started it and runs at once until its first wait.
// Waits: NextFrame (resumes in the next frame, after its Update hooks), WaitForSeconds
// (game time), WaitForSecondsRealtime (unscaled time), WaitForFixedUpdate (after the next physics
// step and its contact hooks), WaitForEndOfFrame (after drawing), a RoutineHandle (until that
// routine ends), and WaitUntil (a condition tested each frame).
//
// Traps:
// - A routine stops when its component's object is deactivated or destroyed, or on
//   StopAllRoutines/StopRoutine; disabling the component alone does not stop it. A stopped
//   routine's frame is destroyed: its locals go, no code after the wait runs.
// - Take parameters by value: references to temporaries dangle after the first wait.
// - Member-function routines capture `this`; that is safe because they stop with their object.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"

namespace starlane {

class Component;
class RoutineScheduler;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine that was never started is destroyed with this object.
    ~Routine();

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle(h) {}
    Handle Release() {
        Handle h = handle;
        handle = nullptr;
        return h;
    }
    Handle handle;
};

enum class RoutineWait { None, NextFrame, Seconds, RealtimeSeconds, FixedStep, EndOfFrame, Routine, Condition };

/// Book-keeping of one started routine, shared by the scheduler, its component and handles.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    double resumeAt = 0.0;
    std::function<bool()> condition;
    std::vector<std::shared_ptr<RoutineState>> waiters;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};

/// Names a started routine: to stop it or to wait for it. Empty when the start failed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    /// Whether the routine has ended, by finishing or being stopped (true for an empty handle).
    bool Done() const { return !state || state->finished || state->stopped; }
    bool await_ready() const { return Done(); }
    void await_suspend(Routine::Handle waiter) const;
    void await_resume() const {}

private:
    friend class Component;
    std::shared_ptr<RoutineState> state;
};

/// Waits until the next frame's routine pass (after its Update hooks).
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// Waits this many seconds of game time (scaled by the time scale).
struct WaitForSeconds {
    float seconds = 0.0f;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// Waits this many seconds of real time (not scaled).
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// Waits until after the next physics step and its contact hooks.
struct WaitForFixedUpdate {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// Waits until the end of this frame, after drawing.
struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

/// Waits until a condition holds, tested at each frame's routine pass.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

}  // namespace starlane
