/*
 * Steps the registered agents in three passes: observe, decide, act. The first pass fills
 * `entries`; Decide() then turns the entries due for a decision into action values, grouping
 * agents by policy; the last pass hands the values to Act() and ends episodes that reached their
 * limit. Since the observing is finished before the first Act(), an observation cannot depend on
 * an action of the same step. Agent hooks may enable or disable agents meanwhile, so `stepping`
 * makes Remove() leave null slots instead of shifting the list.
 */
#include "engine/agents/Academy.h"

#include <algorithm>
#include <utility>

#include "engine/agents/Agent.h"
#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/DecisionRequester.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

// Ignores an agent that is already listed, which would otherwise be stepped twice. During a step
// this may reallocate the list, one reason why Step() walks it by index.
void Academy::Add(Agent& agent) {
    if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.push_back(&agent);
}

void Academy::Remove(Agent& agent) {
    const auto found = std::find(agents.begin(), agents.end(), &agent);
    if (found == agents.end()) return;
    if (stepping) {
        *found = nullptr;  // the step walks the list by index; compacted at the next step
    } else {
        agents.erase(found);
    }
}

int Academy::AgentCount() const {
    return static_cast<int>(std::count_if(agents.begin(), agents.end(), [](const Agent* a) { return a != nullptr; }));
}

void Academy::SetTrainingPolicy(std::string behaviourName, const Policy* policy) {
    trainingBehaviour = std::move(behaviourName);
    trainingPolicy = policy;
}

// The one test for who is being trained; it decides which policy is used, which steps are counted
// and which observations are recorded.
bool Academy::IsTraining(const BehaviourParameters* parameters) const {
    return trainingPolicy != nullptr && parameters != nullptr && parameters->behaviourName == trainingBehaviour &&
           parameters->behaviourType != BehaviourType::HeuristicOnly;
}

// Reads the sum and the length from the agent, so it has to run before EndEpisode() resets them.
void Academy::Record(Agent& agent) {
    const BehaviourParameters* parameters = agent.Parameters();
    completed.push_back({Ref<Agent>(agent), parameters ? parameters->behaviourName : std::string(),
                         agent.CumulativeReward(), agent.StepCount()});
}

// Chooses who decides for the agent and sets `policy` only when the answer is Policy.
// Heuristic-only agents and those without parameters skip the policy lookup. A missing or unfit
// policy falls back to the heuristic, or to zero actions for a policy-only agent.
Academy::Source Academy::Resolve(Agent& agent, BehaviourParameters* parameters, const Policy*& policy) {
    policy = nullptr;
    if (parameters == nullptr) return Source::Heuristic;
    if (parameters->behaviourType == BehaviourType::HeuristicOnly) return Source::Heuristic;
    policy = IsTraining(parameters) ? trainingPolicy : parameters->GetPolicy().get();
    if (policy != nullptr) {
        // Fits() gives the reason for a mismatch, and an empty text means the policy can be used.
        const std::string mismatch = parameters->Fits(*policy);
        if (mismatch.empty()) return Source::Policy;
        if (!agent.warnedPolicy) {
            agent.warnedPolicy = true;
            world.GetLog().Error("agent '" + agent.Name() + "': its policy does not fit and is not used: " + mismatch);
        }
        policy = nullptr;
    }
    if (parameters->behaviourType == BehaviourType::PolicyOnly) {
        // Shares its flag with the mismatch message above, so a policy-only agent whose policy
        // does not fit logs the mismatch alone.
        if (!agent.warnedPolicy) {
            agent.warnedPolicy = true;
            world.GetLog().Error("agent '" + agent.Name() +
                                 "' is policy-only but has no usable policy; its actions stay 0");
        }
        return Source::Nothing;
    }
    return Source::Heuristic;
}

void Academy::Step() {
    ++stepCount;
    lastStepBatches = 0;
    // Removes the slots emptied during the previous step. This must come before `stepping` is set
    // and the walk begins, since it shifts the indices.
    agents.erase(std::remove(agents.begin(), agents.end(), nullptr), agents.end());
    stepping = true;

    // Observe. By index and up to the count at the start: agents enabled now wait for the next step.
    entries.clear();
    const std::size_t count = agents.size();
    for (std::size_t i = 0; i < count; ++i) {
        Agent* agent = agents[i];
        if (agent == nullptr || !agent->IsActiveAndEnabled()) continue;
        if (agent->beginPending) {
            // Cleared before the call, so an episode ended inside BeginEpisode() sets it again for
            // the next step. The hook may also disable the agent, hence the second look at its
            // slot.
            agent->beginPending = false;
            agent->BeginEpisode();
            if (agents[i] == nullptr || !agent->IsActiveAndEnabled()) continue;
        }
        BehaviourParameters* parameters = agent->Parameters();
        if (parameters == nullptr && !agent->warnedParameters) {
            agent->warnedParameters = true;
            world.GetLog().Error("agent '" + agent->Name() +
                                 "' has no BehaviourParameters on its object; it observes and acts on nothing");
        }
        const auto actionSize = static_cast<std::size_t>(parameters ? parameters->actionSpec.Size() : 0);
        // A changed action size drops the last action and starts again from zeros.
        if (agent->actionValues.size() != actionSize) agent->actionValues.assign(actionSize, 0.0f);

        agent->stepReward = 0.0f;
        ++agent->stepCount;
        ++agent->stepsSinceEnable;
        if (IsTraining(parameters)) ++trainingAgentSteps;
        const DecisionRequester* requester = agent->GetComponent<DecisionRequester>();
        // At least 1, because the period is a divisor below.
        const int period = requester ? std::max(1, requester->decisionPeriod) : 1;
        // The counter was just raised to 1 on the first step, so a period of 5 decides on steps 1,
        // 6, 11 and so on. It counts from enabling, not from the episode's start, so an episode's
        // end does not shift the rhythm.
        const bool decide = agent->decisionRequested || (requester && (agent->stepsSinceEnable - 1) % period == 0);
        const bool act = decide || agent->actionRequested || (requester && requester->takeActionsBetweenDecisions);
        // Cleared before Observe() and Act() run, so a request made inside them holds for the next
        // step.
        agent->decisionRequested = false;
        agent->actionRequested = false;
        if (decide) {
            agent->observationSensor.Clear();
            agent->Observe(agent->observationSensor);
            const int expected = parameters ? parameters->vectorObservationSize : 0;
            if (agent->observationSensor.Size() != expected) {
                if (!agent->warnedObservations) {
                    agent->warnedObservations = true;
                    world.GetLog().Warning("agent '" + agent->Name() + "' gave " +
                                           std::to_string(agent->observationSensor.Size()) +
                                           " observations, its behaviour expects " + std::to_string(expected) +
                                           "; padding with zeros or cutting");
                }
                agent->observationSensor.Resize(expected);
            }
        }
        // Agents that neither decide nor act are entered too, because the last pass also checks
        // their step limit.
        entries.push_back({agent, parameters, decide, act});
    }

    Decide();

    for (const Entry& entry : entries) {
        Agent* agent = entry.agent;
        if (!agent->IsActiveAndEnabled()) continue;  // an earlier agent's action disabled it
        if (entry.act) agent->Act(agent->actionValues);
        // If Act() already ended the episode, stepCount is back at 0 and the episode is not ended
        // a second time.
        if (agent->maxStep > 0 && agent->stepCount >= agent->maxStep && agent->IsActiveAndEnabled())
            agent->EndEpisode();
    }
    stepping = false;
}

// Heuristic agents are served one by one in the first loop; the others are collected per policy
// and decided together in the second.
void Academy::Decide() {
    for (Batch& batch : batches) batch.members.clear();
    for (const Entry& entry : entries) {
        if (!entry.decide) continue;
        Agent& agent = *entry.agent;
        const Policy* policy = nullptr;
        const Source source = Resolve(agent, entry.parameters, policy);
        if (source != Source::Policy) {
            // Zeroed first, so the heuristic starts from zeros and an agent with no source keeps
            // them as its action.
            std::fill(agent.actionValues.begin(), agent.actionValues.end(), 0.0f);
            if (source == Source::Heuristic) agent.Heuristic(agent.actionValues);
            continue;
        }
        const bool training = policy == trainingPolicy && IsTraining(entry.parameters);
        const auto found =
            std::find_if(batches.begin(), batches.end(), [&](const Batch& b) { return b.policy == policy; });
        Batch& batch = found != batches.end() ? *found : batches.emplace_back(Batch{policy, false, {}});
        batch.sample = training && sampler != nullptr;
        batch.members.push_back(&agent);
        // Taken after padding or cutting, so the recorder gets the same values as the policy.
        if (training && recorder != nullptr) recorder->Add(agent.observationSensor.Values());
    }

    for (Batch& batch : batches) {
        if (batch.members.empty()) continue;
        ++lastStepBatches;
        const PolicyLayout& layout = batch.policy->Layout();
        const auto inputs = static_cast<std::size_t>(layout.inputCount);
        const std::size_t branches = layout.branchSizes.size();
        const int members = static_cast<int>(batch.members.size());
        batchObservations.resize(inputs * batch.members.size());
        batchChoices.resize(branches * batch.members.size());
        // The buffers are flat, one member after another. With 55 inputs and two branches, member
        // 2 has its observations from index 110 and its choices at 4 and 5.
        for (std::size_t m = 0; m < batch.members.size(); ++m) {
            const std::span<const float> values = batch.members[m]->observationSensor.Values();
            std::copy(values.begin(), values.end(),
                      batchObservations.begin() + static_cast<std::ptrdiff_t>(m * inputs));
        }
        if (batch.sample) {
            batch.policy->SampleBatch(batchObservations, members, batchChoices, *sampler, workspace);
        } else {
            batch.policy->DecideBatch(batchObservations, members, batchChoices, workspace);
        }
        for (std::size_t m = 0; m < batch.members.size(); ++m) {
            std::vector<float>& out = batch.members[m]->actionValues;
            std::fill(out.begin(), out.end(), 0.0f);  // continuous values stay 0 under a policy
            for (std::size_t b = 0; b < branches; ++b) out[b] = static_cast<float>(batchChoices[m * branches + b]);
        }
    }
    // Batches of policies gone from the world must not keep their pointers.
    batches.erase(std::remove_if(batches.begin(), batches.end(), [](const Batch& b) { return b.members.empty(); }),
                  batches.end());
}

}  // namespace starlane
