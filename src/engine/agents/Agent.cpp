/*
 * Keeps an agent's rewards and episode counters and its place in the academy: enabling resets and
 * registers it, and ending an episode records it, clears the counters and sets beginPending, which
 * the academy's next step answers with BeginEpisode().
 */
#include "engine/agents/Agent.h"

#include "engine/agents/Academy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

void Agent::OnEnable() {
    stepReward = 0.0f;
    cumulativeReward = 0.0f;
    stepCount = 0;
    completedEpisodes = 0;
    stepsSinceEnable = 0;
    decisionRequested = false;
    actionRequested = false;
    beginPending = false;
    const BehaviourParameters* parameters = Parameters();
    actionValues.assign(parameters ? static_cast<std::size_t>(parameters->actionSpec.Size()) : 0u, 0.0f);
    GetWorld().GetSystem<Academy>().Add(*this);
    InitialiseAgent();
}

void Agent::OnDisable() {
    if (Academy* academy = GetWorld().FindSystem<Academy>()) academy->Remove(*this);
}

void Agent::AddReward(float reward) {
    stepReward += reward;
    cumulativeReward += reward;
}

// With a step reward of 0.2 and a sum of 1.0, SetReward(0.5) makes the sum 1.3.
void Agent::SetReward(float reward) {
    cumulativeReward += reward - stepReward;
    stepReward = reward;
}

void Agent::EndEpisode() {
    if (ending) return;  // EndEpisode from inside EpisodeDone
    ending = true;
    // Recorded before EpisodeDone(), so rewards added in that hook are not in the record and are
    // cleared right after it.
    if (Academy* academy = GetWorld().FindSystem<Academy>()) academy->Record(*this);
    EpisodeDone();
    stepReward = 0.0f;
    cumulativeReward = 0.0f;
    stepCount = 0;
    ++completedEpisodes;
    beginPending = true;
    ending = false;
}

BehaviourParameters* Agent::Parameters() const { return GetComponent<BehaviourParameters>(); }

}  // namespace starlane
