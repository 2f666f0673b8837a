// An agent: a component that the world's Academy steps at every fixed step. It observes, gets an
// action (from a policy or its heuristic), acts, and gathers rewards over episodes.
//
// One fixed step of an agent, as the Academy runs it:
//   BeginEpisode() if the previous episode ended; StepCount() + 1; when a decision is due (see
//   DecisionRequester, RequestDecision) Observe() into a cleared VectorSensor; then, once every
//   agent has observed, the decisions (agents sharing a policy in one batch); then Act() with the
//   new or, between decisions, the last action; then the episode ends if MaxStep() is reached.
//
// Traps:
// - InitialiseAgent() runs each time the object is enabled and starts a fresh episode (step count
//   and rewards at 0) WITHOUT calling BeginEpisode(): BeginEpisode() and EpisodeDone() run only
//   when an episode ends (EndEpisode() or MaxStep()). So a game whose reset hook moves the agent
//   is not moved at the start of play.
// - Override the hooks below, not OnEnable/OnDisable (they register the agent with the academy).
// - Needs a BehaviourParameters on the same object; without one it observes nothing, has no
//   actions and the problem is logged once.
#pragma once

#include <span>
#include <vector>

#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/VectorSensor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class Academy;
class DecisionRequester;

class Agent : public Component {
public:
    // Hooks the game overrides.
    /// Each time the object is enabled, before its first step (set MaxStep, find sensors here).
    virtual void InitialiseAgent() {}
    /// Appends this decision's observations (BehaviourParameters::vectorObservationSize floats).
    virtual void Observe(VectorSensor& sensor) { (void)sensor; }
    /// Receives the action values (ActionSpec::Size() floats: chosen indices, then continuous values).
    virtual void Act(std::span<const float> actions) { (void)actions; }
    /// Writes an action when no policy decides (the values arrive zeroed).
    virtual void Heuristic(std::span<float> actions) { (void)actions; }
    /// At the first step of every episode after the first.
    virtual void BeginEpisode() {}
    /// When an episode ends, before the counters are reset.
    virtual void EpisodeDone() {}

    void OnEnable() final;
    void OnDisable() final;

    // Rewards: AddReward/SetReward act on this step's reward and on the episode's sum.
    /// Adds to the reward of this step and of the episode.
    void AddReward(float reward);
    /// Replaces the reward of this step (the episode's sum changes by the difference).
    void SetReward(float reward);
    /// The reward given since this step began.
    float Reward() const { return stepReward; }
    /// The reward of the episode so far.
    float CumulativeReward() const { return cumulativeReward; }

    /// Fixed steps of the current episode, counting the current one (0 before the first).
    int StepCount() const { return stepCount; }
    /// Steps after which an episode ends; 0 means no limit.
    int MaxStep() const { return maxStep; }
    void SetMaxStep(int steps) { maxStep = steps < 0 ? 0 : steps; }
    /// Episodes ended since the agent was enabled.
    int CompletedEpisodes() const { return completedEpisodes; }
    /// Ends the episode now: EpisodeDone(), then the counters are reset and BeginEpisode() runs
    /// at the next step. Safe to call from inside Act() and contact hooks.
    void EndEpisode();

    /// Asks for a decision at the next academy step (in addition to a DecisionRequester).
    void RequestDecision() { decisionRequested = true; }
    /// Asks for the last action to be repeated at the next academy step.
    void RequestAction() { actionRequested = true; }
    /// The action values last handed to Act (zeros before the first decision).
    std::span<const float> LastActions() const { return actionValues; }
    /// The behaviour settings on this object, or null.
    BehaviourParameters* Parameters() const;

private:
    friend class Academy;

    VectorSensor observationSensor;
    std::vector<float> actionValues;
    float stepReward = 0.0f;
    float cumulativeReward = 0.0f;
    int stepCount = 0;
    int maxStep = 0;
    int completedEpisodes = 0;
    int stepsSinceEnable = 0;
    bool decisionRequested = false;
    bool actionRequested = false;
    bool beginPending = false;
    bool ending = false;
    bool warnedObservations = false;
    bool warnedPolicy = false;
    bool warnedParameters = false;
};

}  // namespace starlane
