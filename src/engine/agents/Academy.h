// The academy: the world's system that steps every enabled agent once per fixed step, before the
// physics step: all agents observe, then all decisions are taken (the agents sharing one policy in
// one batch call), then all agents act. See Agent.h for one agent's step.
//
// Made by World::GetSystem<Academy>() (agents do it when first enabled) and lives with the world.
// A trainer switches it to training with SetTrainingPolicy / SetSampler / SetObservationRecorder;
// otherwise it decides with the agents' own policies, most likely choice first.
//
// Traps:
// - The pointers given to the training setters are not owned: they must outlive the stepping (the
//   trainer's SceneArena keeps them for one episode's world).
// - Agents enabled during a step are stepped from the next step on.
#pragma once

#include <string>
#include <vector>

#include "engine/agents/AgentRandom.h"
#include "engine/agents/ObservationStats.h"
#include "engine/agents/Policy.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

namespace starlane {

class Agent;
class BehaviourParameters;

/// An episode that ended, as the academy saw it.
struct CompletedEpisode {
    Ref<Agent> agent;
    std::string behaviourName;
    /// The episode's cumulative reward.
    float reward = 0.0f;
    /// Its length in fixed steps.
    int steps = 0;
};

class Academy : public WorldSystem {
public:
    explicit Academy(World& owner) : WorldSystem(owner) {}

    /// Before the physics step (SystemOrder::Academy).
    int Order() const override { return SystemOrder::Academy; }
    /// The world calls this every fixed step: one academy step.
    void FixedStep() override { Step(); }
    /// One academy step (tests and tools may call it directly).
    void Step();

    /// Academy steps run so far.
    long long StepCount() const { return stepCount; }
    /// Agents registered now (enabled ones).
    int AgentCount() const;
    /// Policy batch calls in the last step (one per distinct policy that decided).
    int LastStepBatches() const { return lastStepBatches; }

    // Training.
    /// Agents whose behaviour is `behaviourName` (and not heuristic-only) decide with `policy`
    /// instead of their own; null ends the override.
    void SetTrainingPolicy(std::string behaviourName, const Policy* policy);
    /// With a generator, the training policy's choices are sampled; null: most likely choice.
    void SetSampler(AgentRandom* random) { sampler = random; }
    /// Every observation given to the training policy is added here; null for none.
    void SetObservationRecorder(ObservationStats* stats) { recorder = stats; }
    /// Steps taken by agents of the training behaviour (one per agent per academy step).
    long long TrainingAgentSteps() const { return trainingAgentSteps; }
    /// Every episode that ended in this world, in order.
    const std::vector<CompletedEpisode>& CompletedEpisodes() const { return completed; }

private:
    friend class Agent;

    enum class Source { Policy, Heuristic, Nothing };
    struct Entry {
        Agent* agent;
        BehaviourParameters* parameters;
        bool decide;
        bool act;
    };
    struct Batch {
        const Policy* policy;
        bool sample;
        std::vector<Agent*> members;
    };

    void Add(Agent& agent);
    void Remove(Agent& agent);
    void Record(Agent& agent);
    Source Resolve(Agent& agent, BehaviourParameters* parameters, const Policy*& policy);
    bool IsTraining(const BehaviourParameters* parameters) const;
    void Decide();

    std::vector<Agent*> agents;  // null where an agent left during a step
    std::vector<Entry> entries;
    std::vector<Batch> batches;
    std::vector<float> batchObservations;
    std::vector<int> batchChoices;
    PolicyWorkspace workspace;
    std::vector<CompletedEpisode> completed;
    std::string trainingBehaviour;
    const Policy* trainingPolicy = nullptr;
    AgentRandom* sampler = nullptr;
    ObservationStats* recorder = nullptr;
    long long stepCount = 0;
    long long trainingAgentSteps = 0;
    int lastStepBatches = 0;
    bool stepping = false;
};

}  // namespace starlane
