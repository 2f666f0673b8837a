// Test agent that writes its hook calls into a journal: "init", "begin", "done<steps>",
// "act<step>=<value>" and, when asked, "observe" and "heuristic". Its heuristic writes the step
// count into every action slot, so an action shows which step decided it.
#pragma once

#include <string>
#include <vector>

#include "engine/agents/Agent.h"
#include "engine/agents/DecisionRequester.h"
#include "engine/scene/World.h"

namespace starlane::test {

class JournalAgent : public Agent {
public:
    explicit JournalAgent(std::vector<std::string>* into) : journal(into) {}

    void InitialiseAgent() override {
        Note("init");
        if (maxStepOnInit > 0) SetMaxStep(maxStepOnInit);
    }
    void Observe(VectorSensor& sensor) override {
        if (noteDecisions) Note("observe");
        for (int i = 0; i < observationCount; ++i) sensor.AddObservation(observed + static_cast<float>(i));
    }
    void Act(std::span<const float> actions) override {
        Note("act" + std::to_string(StepCount()) + "=" + (actions.empty() ? "" : Format(actions[0])));
        if (rewardPerAct != 0.0f) AddReward(rewardPerAct);
        if (StepCount() == endAtStep) EndEpisode();
    }
    void Heuristic(std::span<float> actions) override {
        if (noteDecisions) Note("heuristic");
        for (float& value : actions) value = static_cast<float>(StepCount());
    }
    void BeginEpisode() override { Note("begin"); }
    void EpisodeDone() override { Note("done" + std::to_string(StepCount())); }

    std::vector<std::string>* journal;
    int maxStepOnInit = 0;
    int endAtStep = -1;
    int observationCount = 0;
    float observed = 0.0f;
    float rewardPerAct = 0.0f;
    bool noteDecisions = false;

private:
    static std::string Format(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
    void Note(const std::string& entry) { journal->push_back(entry); }
};

inline WorldSettings QuietWorld() {
    WorldSettings settings;
    settings.logToStderr = false;
    return settings;
}

// An object with BehaviourParameters (given sizes) and a JournalAgent; a DecisionRequester of
// `period` when period > 0.
inline JournalAgent& MakeJournalAgent(World& world, std::vector<std::string>* journal, int period, int observations = 0,
                                      std::vector<int> branches = {3}, const std::string& name = "agent") {
    GameObject& object = world.CreateObject(name);
    object.SetActive(false);  // the agent initialises once everything is in place
    BehaviourParameters& parameters = object.AddComponent<BehaviourParameters>();
    parameters.vectorObservationSize = observations;
    parameters.actionSpec.discreteBranches = std::move(branches);
    if (period > 0) object.AddComponent<DecisionRequester>().decisionPeriod = period;
    JournalAgent& agent = object.AddComponent<JournalAgent>(journal);
    agent.observationCount = observations;
    return agent;
}

inline std::string Joined(const std::vector<std::string>& journal) {
    std::string text;
    for (const std::string& entry : journal) text += (text.empty() ? "" : " ") + entry;
    return text;
}

}  // namespace starlane::test
