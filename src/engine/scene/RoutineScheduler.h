// Runs the routines of one world: keeps them by what they wait for and resumes them at the
// points of the frame the world calls. Internal to the world; components use StartRoutine.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace starlane {

class Log;
class Time;

class RoutineScheduler {
public:
    RoutineScheduler(const Time& worldTime, Log& worldLog) : time(worldTime), log(worldLog) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine owned by `owner` and runs it to its first wait.
    std::shared_ptr<RoutineState> Start(Component& owner, Routine routine);
    /// Stops a routine; its frame is destroyed now, or when it next suspends if it is running.
    void Stop(const std::shared_ptr<RoutineState>& state);

    /// Resumes the routines waiting for the frame, for game seconds, real seconds or a condition.
    void ResumeFrameWaits();
    /// Resumes the routines waiting for the fixed step.
    void ResumeFixedStepWaits();
    /// Resumes the routines waiting for the end of the frame.
    void ResumeEndOfFrameWaits();
    /// Routines waiting now (for benchmarks and tests).
    std::size_t WaitingCount() const;

    // Called by the awaitables.
    void WaitNextFrame(RoutineState& state);
    void WaitSeconds(RoutineState& state, double seconds, bool realtime);
    void WaitFixedStep(RoutineState& state);
    void WaitEndOfFrame(RoutineState& state);
    void WaitCondition(RoutineState& state, std::function<bool()> condition);
    void WaitRoutine(RoutineState& state, const std::shared_ptr<RoutineState>& other);
    /// Logs an exception that escaped a routine; the routine ends.
    void ReportException(RoutineState& state);

private:
    using List = std::vector<std::shared_ptr<RoutineState>>;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    std::shared_ptr<RoutineState> Shared(RoutineState& state) const;
    // Resumes every routine of `list`; `spare` lends the buffer the list gets meanwhile.
    void ResumeList(List& list, List& spare);
    // Kept buffers, so a frame's passes reuse their vectors instead of allocating: Borrow takes a
    // spare's buffer (empty, or a fresh one when a nested pass holds it), GiveBack returns it
    // emptied, keeping the larger of the two.
    static List Borrow(List& spare);
    static void GiveBack(List& spare, List& used);

    const Time& time;
    Log& log;
    List nextFrame;
    List timed;
    List fixedStep;
    List endOfFrame;
    List pending;  // waiting for another routine; kept alive here
    // Kept buffers, empty between passes: each list trades its buffer with its own spare.
    List spareNextFrame, spareFixedStep, spareEndOfFrame, spareTimedBefore, spareDue, spareWaiting;
    std::shared_ptr<RoutineState> current;  // the routine running now
};

}  // namespace starlane
