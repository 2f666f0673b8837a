/*
 * Runs coroutines cooperatively on the calling thread. A co_await reaches an await_suspend, which
 * files the routine's shared state in the list for its kind of wait; a later pass takes that list
 * and resumes its entries through Resume. `current` names the routine running now, and the Wait
 * functions rely on it. Lists, waiters and handles share ownership of a state, while its coroutine
 * frame is destroyed once, by code that then sets `handle` to null. A stopped state may stay
 * listed for a while, so the passes and Resume skip it.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace starlane {

namespace {
// Waits in seconds compare against accumulated double time; this keeps 2 s made of 120 frames of
// 1/60 s from missing its frame by rounding.
constexpr double TimeToleranceSeconds = 1e-9;
}  // namespace

// Runs while the exception is still being handled, so ReportException can rethrow it. Returning
// normally takes the coroutine to its final suspend point, and Resume then finishes it like one
// that ran to its end.
void Routine::promise_type::unhandled_exception() {
    if (state && state->scheduler) state->scheduler->ReportException(*state);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// An empty or ended handle is ready at once and never suspends, so `state` is set here and its
// routine has not ended.
void RoutineHandle::await_suspend(Routine::Handle waiter) const {
    RoutineState* self = waiter.promise().state;
    self->scheduler->WaitRoutine(*self, state);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->scheduler->WaitNextFrame(*s);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->scheduler->WaitSeconds(*s, seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->scheduler->WaitSeconds(*s, seconds, true);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->scheduler->WaitFixedStep(*s);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->scheduler->WaitEndOfFrame(*s);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    s->scheduler->WaitCondition(*s, condition);
}

RoutineScheduler::~RoutineScheduler() {
    for (List* list : {&nextFrame, &timed, &fixedStep, &endOfFrame, &pending}) {
        for (const std::shared_ptr<RoutineState>& state : *list) {
            if (state->handle && !state->running) {
                state->handle.destroy();
                state->handle = nullptr;
            }
        }
    }
}

// Takes the frame over from `routine`, whose destructor then has nothing to destroy. The promise
// needs its `state` before the first resume, because each await_suspend reads it. A routine that
// never waits is already finished when this returns.
std::shared_ptr<RoutineState> RoutineScheduler::Start(Component& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = &owner;
    state->scheduler = this;
    state->handle.promise().state = state.get();
    Resume(state);
    return state;
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished || state->stopped) return;
    state->stopped = true;
    // A routine may stop itself, and a frame cannot be destroyed while it executes; Resume does it
    // once control comes back.
    if (!state->running && state->handle) {
        state->handle.destroy();
        state->handle = nullptr;
    }
    // Whoever waited for it goes on, as for a routine that ended.
    List waiters = std::move(state->waiters);
    state->waiters.clear();
    for (const std::shared_ptr<RoutineState>& waiter : waiters) {
        // The waiter leaves `pending` before it runs: it may wait for another routine at once, and
        // a later erase would remove that new entry.
        std::erase(pending, waiter);
        if (!waiter->stopped) Resume(waiter);
    }
}

// Turns the plain reference the promise can supply into the owning pointer the lists need.
std::shared_ptr<RoutineState> RoutineScheduler::Shared(RoutineState& state) const {
    // A routine only waits while it runs, and the running one is `current`.
    assert(state.running && current.get() == &state && "a routine may only wait while it runs");
    (void)state;
    return current;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->stopped || state->finished || !state->handle) return;
    // Calls nest: when routine A starts B, B runs to its first wait inside A's resume. Restoring
    // `current` to A afterwards lets A's own next wait file A.
    std::shared_ptr<RoutineState> outer = current;
    current = state;
    state->running = true;
    state->wait = RoutineWait::None;
    state->handle.resume();
    state->running = false;
    current = outer;
    if (state->stopped) {
        if (state->handle) {
            state->handle.destroy();
            state->handle = nullptr;
        }
        return;
    }
    // If not done, the routine has already filed itself in a list. If done, it rests at its final
    // suspend point, where the frame stays allocated until Finish destroys it.
    if (state->handle.done()) Finish(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    // Set before the waiters run, so a handle they test already reports Done.
    state->finished = true;
    state->handle.destroy();
    state->handle = nullptr;
    List waiters = std::move(state->waiters);
    state->waiters.clear();
    for (const std::shared_ptr<RoutineState>& waiter : waiters) {
        std::erase(pending, waiter);
        Resume(waiter);
    }
}

void RoutineScheduler::ReportException(RoutineState& state) {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled to learn its type; with none in flight this would
        // terminate the program.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    log.Error("a routine of " + (state.owner ? state.owner->Name() : std::string("?")) +
              " ended with an exception: " + what);
}

void RoutineScheduler::WaitNextFrame(RoutineState& state) {
    state.wait = RoutineWait::NextFrame;
    nextFrame.push_back(Shared(state));
}

void RoutineScheduler::WaitSeconds(RoutineState& state, double seconds, bool realtime) {
    state.wait = realtime ? RoutineWait::RealtimeSeconds : RoutineWait::Seconds;
    // A wait of 2 s begun at 10 s gives 12; a wait of 0 s is due as soon as a pass looks at it.
    state.resumeAt = (realtime ? time.UnscaledSeconds() : time.Seconds()) + seconds;
    timed.push_back(Shared(state));
}

void RoutineScheduler::WaitFixedStep(RoutineState& state) {
    state.wait = RoutineWait::FixedStep;
    fixedStep.push_back(Shared(state));
}

void RoutineScheduler::WaitEndOfFrame(RoutineState& state) {
    state.wait = RoutineWait::EndOfFrame;
    endOfFrame.push_back(Shared(state));
}

void RoutineScheduler::WaitCondition(RoutineState& state, std::function<bool()> condition) {
    state.wait = RoutineWait::Condition;
    state.condition = std::move(condition);
    timed.push_back(Shared(state));
}

void RoutineScheduler::WaitRoutine(RoutineState& state, const std::shared_ptr<RoutineState>& other) {
    state.wait = RoutineWait::Routine;
    std::shared_ptr<RoutineState> self = Shared(state);
    // The other routine's `waiters` is what wakes this one; `pending` lets the destructor and
    // WaitingCount find it.
    other->waiters.push_back(self);
    pending.push_back(self);
}

RoutineScheduler::List RoutineScheduler::Borrow(List& spare) {
    List list = std::move(spare);
    spare.clear();
    return list;
}

void RoutineScheduler::GiveBack(List& spare, List& used) {
    used.clear();  // drops the references as the list going away did
    if (used.capacity() > spare.capacity()) spare = std::move(used);
}

void RoutineScheduler::ResumeList(List& list, List& spare) {
    if (list.empty()) return;
    // The list's waiters go on; it keeps a buffer for those that wait again meanwhile.
    List ready = Borrow(spare);
    // The loop needs a list of its own, as a resumed routine may push to `list` and reallocate it.
    ready.swap(list);
    for (const std::shared_ptr<RoutineState>& state : ready) Resume(state);
    GiveBack(spare, ready);
}

void RoutineScheduler::ResumeFrameWaits() {
    // Only waits begun before this pass count: a routine resumed here that waits again, even for
    // 0 s, goes on in a later frame.
    List timedBefore = Borrow(spareTimedBefore);
    timedBefore.swap(timed);
    ResumeList(nextFrame, spareNextFrame);
    if (timedBefore.empty()) {
        GiveBack(spareTimedBefore, timedBefore);
        return;
    }
    List due = Borrow(spareDue);
    List waiting = Borrow(spareWaiting);
    waiting.reserve(timedBefore.size() + timed.size());
    for (std::shared_ptr<RoutineState>& state : timedBefore) {
        // Stop leaves its entry in the list, and it is dropped here.
        if (state->stopped || state->finished) continue;
        bool ready = false;
        switch (state->wait) {
            case RoutineWait::Seconds:
                // With `resumeAt` at 2.0, an accumulated 1.9999999995 is due, while 1.99999 waits
                // for another pass.
                ready = time.Seconds() + TimeToleranceSeconds >= state->resumeAt;
                break;
            case RoutineWait::RealtimeSeconds:
                ready = time.UnscaledSeconds() + TimeToleranceSeconds >= state->resumeAt;
                break;
            case RoutineWait::Condition:
                ready = state->condition();
                break;
            default:
                break;
        }
        (ready ? due : waiting).push_back(std::move(state));
    }
    // Waits begun since the swap, such as those of routines resumed from `nextFrame`, join behind
    // the older ones untested.
    for (std::shared_ptr<RoutineState>& state : timed) waiting.push_back(std::move(state));
    // `timed` must be whole again before a due routine runs, so that its next wait is appended
    // there and not lost.
    timed.swap(waiting);
    for (const std::shared_ptr<RoutineState>& state : due) {
        // Releases what the condition captured; it comes before Resume because the routine may
        // store a new condition while it runs.
        state->condition = nullptr;
        Resume(state);
    }
    GiveBack(spareDue, due);
    GiveBack(spareWaiting, waiting);
    GiveBack(spareTimedBefore, timedBefore);
}

void RoutineScheduler::ResumeFixedStepWaits() { ResumeList(fixedStep, spareFixedStep); }

void RoutineScheduler::ResumeEndOfFrameWaits() { ResumeList(endOfFrame, spareEndOfFrame); }

std::size_t RoutineScheduler::WaitingCount() const {
    std::size_t count = 0;
    for (const List* list : {&nextFrame, &timed, &fixedStep, &endOfFrame, &pending}) {
        // Stopped entries linger until a pass drops them, so list sizes alone would count too
        // many.
        count += static_cast<std::size_t>(
            std::count_if(list->begin(), list->end(), [](const auto& s) { return !s->stopped && !s->finished; }));
    }
    return count;
}

}  // namespace starlane
