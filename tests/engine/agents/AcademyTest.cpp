/*
 * Steps worlds with small hand-made agents and checks how the Academy runs a decision step:
 * gathering observations, choosing actions by policy or heuristic, and then letting the agents
 * act. What happened is read from the values the agents saw, from a journal they write to, from
 * the world's log and from the number of policy batches in the last step. Frames of 0.02 seconds
 * drive one step each. The policies are built from hand-set weights so that their choices can be
 * worked out on paper, and agents are mostly configured before they are switched on.
 */
#include "engine/agents/Academy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JournalAgent.h"
#include "engine/agents/DecisionRequester.h"

namespace starlane {
namespace {

using test::JournalAgent;
using test::MakeJournalAgent;
using test::QuietWorld;

// Observes a counter shared by all agents and bumps it when acting.
class CounterAgent : public Agent {
public:
    // The counter is borrowed, not owned, and has to stay valid for as long as the agents are
    // stepped.
    explicit CounterAgent(int* shared) : counter(shared) {}
    void Observe(VectorSensor& sensor) override { sensor.AddObservation(static_cast<float>(*counter)); }
    void Heuristic(std::span<float> actions) override { actions[0] = static_cast<float>(*counter); }
    void Act(std::span<const float> actions) override {
        // This keeps the value chosen at decision time, before the increment, so it shows what the
        // counter was when the agent decided and not when it acted.
        seen.push_back(actions[0]);
        ++*counter;
    }
    int* counter;
    std::vector<float> seen;
};

TEST(Academy, EveryAgentObservesBeforeAnyActs) {
    World world(QuietWorld());
    int counter = 0;
    std::vector<CounterAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        GameObject& object = world.CreateObject("counter");
        // The object stays inactive until its observation size, branches and agent are in place,
        // so no step can meet it half set up.
        object.SetActive(false);
        BehaviourParameters& parameters = object.AddComponent<BehaviourParameters>();
        parameters.vectorObservationSize = 1;
        parameters.actionSpec.discreteBranches = {3};
        object.AddComponent<DecisionRequester>();
        agents.push_back(&object.AddComponent<CounterAgent>(&counter));
        object.SetActive(true);
    }
    world.RunFrames(2, 0.02);
    // In the first step all three decide on 0 and then raise the counter to 3, which is what all
    // of them see in the second. If each agent decided and acted in turn, the first step would
    // give 0, 1 and 2.
    for (const CounterAgent* agent : agents) EXPECT_EQ(agent->seen, (std::vector<float>{0, 3}));
}

// A 2-input policy whose branch-0 choice is 0 below input 0's threshold and 2 above.
std::shared_ptr<const Policy> ThresholdPolicy(float threshold) {
    // Two inputs feeding three logits directly take 2 * 3 weights and 3 biases, the nine
    // parameters set below.
    Policy policy(PolicyLayout::Dense(2, {}, Activation::Linear, {3}));
    // logits: (0, -100, x0 - threshold) as weights from x0 and biases.
    std::span<float> p = policy.Parameters();
    // Weights are grouped by input. With a threshold of 0.5, an x0 of 1 gives the logits 0, -100
    // and 0.5, so choice 2 wins; an x0 of 0 gives -0.5 for the last, so choice 0 wins. Choice 1
    // stays at -100 and cannot win.
    p[0] = 0.0f;
    p[1] = 0.0f;
    p[2] = 1.0f;  // from x0
    p[3] = 0.0f;
    p[4] = 0.0f;
    p[5] = 0.0f;  // from x1
    p[6] = 0.0f;
    p[7] = -100.0f;
    p[8] = -threshold;  // biases
    return std::make_shared<const Policy>(std::move(policy));
}

TEST(Academy, WhoDecidesFollowsTheBehaviourTypeAndPolicies) {
    World world(QuietWorld());
    std::vector<std::string> journal;
    const std::shared_ptr<const Policy> low = ThresholdPolicy(0.5f);
    const std::shared_ptr<const Policy> high = ThresholdPolicy(5.0f);
    struct Case {
        const char* what;
        BehaviourType type;
        std::shared_ptr<const Policy> policy;
        float observed;  // the agent observes (observed, observed + 1)
        float expected;  // action value seen by Act at step 1
    };
    // The policies can only choose 0 or 2, so an expected 1 proves that the heuristic decided. An
    // observation of 1 lies above the low threshold and below the high one, which shows that each
    // agent uses its own policy. An agent restricted to a policy it does not have falls back to 0,
    // not to the heuristic.
    const Case cases[] = {
        {"low policy, above", BehaviourType::Default, low, 1.0f, 2.0f},
        {"low policy, below", BehaviourType::Default, low, 0.0f, 0.0f},
        {"low policy again", BehaviourType::Default, low, 3.0f, 2.0f},
        {"high policy, below", BehaviourType::Default, high, 1.0f, 0.0f},
        {"high policy, above", BehaviourType::PolicyOnly, high, 9.0f, 2.0f},
        {"no policy: heuristic", BehaviourType::Default, nullptr, 1.0f, 1.0f},
        {"heuristic only", BehaviourType::HeuristicOnly, low, 1.0f, 1.0f},
        {"policy only without one", BehaviourType::PolicyOnly, nullptr, 1.0f, 0.0f},
    };
    std::vector<JournalAgent*> agents;
    for (const Case& c : cases) {
        JournalAgent& agent = MakeJournalAgent(world, &journal, 1, 2, {3}, c.what);
        BehaviourParameters& parameters = *agent.Parameters();
        parameters.behaviourType = c.type;
        EXPECT_EQ(parameters.SetPolicy(c.policy), "");
        agent.observed = c.observed;
        agents.push_back(&agent);
        agent.GetGameObject().SetActive(true);
    }
    world.Frame(0.02);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        ASSERT_EQ(agents[i]->LastActions().size(), 1u);
        EXPECT_EQ(agents[i]->LastActions()[0], cases[i].expected) << cases[i].what;
    }
    // The agents deciding by the low policy share one batch and the two with the high policy
    // another; heuristic decisions need none.
    EXPECT_EQ(world.GetSystem<Academy>().LastStepBatches(), 2) << "one batch per distinct policy";
    EXPECT_TRUE(
        world.GetLog().Contains(LogLevel::Error, "'policy only without one' is policy-only but has no usable policy"));
}

TEST(Academy, ObservationCountsThatDoNotMatchArePaddedAndReportedOnce) {
    World world(QuietWorld());
    std::vector<std::string> journal;
    JournalAgent& agent = MakeJournalAgent(world, &journal, 1, 2, {3}, "short");
    agent.observationCount = 1;  // gives 1, the behaviour expects 2
    agent.observed = 1.0f;
    ASSERT_EQ(agent.Parameters()->SetPolicy(ThresholdPolicy(0.5f)), "");
    agent.GetGameObject().SetActive(true);
    world.RunFrames(3, 0.02);
    int warnings = 0;
    for (const LogLine& line : world.GetLog().History()) {
        // The comparison is a bool and adds 1 for a matching line and 0 otherwise. All three steps
        // have the same mismatch, yet the log may hold the warning only once.
        warnings += line.text.find("'short' gave 1 observations, its behaviour expects 2") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    // The one value given, 1.0, is above the threshold of 0.5 and leads to choice 2. The missing
    // second input has zero weights in this policy, so the padding cannot sway the result.
    EXPECT_EQ(agent.LastActions()[0], 2.0f) << "the policy still decided on the padded vector";
}

// Switches another object off when it acts.
class SwitchOffAgent : public Agent {
public:
    void Act(std::span<const float>) override {
        if (target) target->SetActive(false);
    }
    // While this is unset, acting does nothing, which lets a test run an ordinary step first.
    Ref<GameObject> target;
};

TEST(Academy, AnAgentSwitchedOffByAnEarlierOneInTheSameStepDoesNotAct) {
    World world(QuietWorld());
    std::vector<std::string> journal;
    GameObject& switcher = world.CreateObject("switcher");
    switcher.AddComponent<BehaviourParameters>().actionSpec.discreteBranches = {3};
    switcher.AddComponent<DecisionRequester>();
    SwitchOffAgent& off = switcher.AddComponent<SwitchOffAgent>();
    // The victim is made after the switcher and so comes later in the step; the test relies on
    // that order.
    JournalAgent& victim = MakeJournalAgent(world, &journal, 1, 0, {3}, "victim");
    victim.GetGameObject().SetActive(true);
    world.Frame(0.02);
    // With no target set yet the victim acts normally, so its silence later is due to being
    // switched off.
    ASSERT_EQ(test::Joined(journal), "init act1=1");

    off.target = &victim.GetGameObject();
    world.Frame(0.02);
    world.Frame(0.02);
    EXPECT_EQ(test::Joined(journal), "init act1=1") << "observed in step 2, but switched off before acting";
    // Only the switcher is left, so an inactive agent no longer counts.
    EXPECT_EQ(world.GetSystem<Academy>().AgentCount(), 1);
}

TEST(Academy, CopiesOfATemplateAreSteppedAndShareItsPolicy) {
    World world(QuietWorld());
    std::vector<std::string> journal;
    GameObject& shipTemplate = world.CreateTemplate("ship");
    BehaviourParameters& parameters = shipTemplate.AddComponent<BehaviourParameters>();
    parameters.vectorObservationSize = 2;
    parameters.actionSpec.discreteBranches = {3};
    ASSERT_EQ(parameters.SetPolicy(ThresholdPolicy(0.5f)), "");
    shipTemplate.AddComponent<DecisionRequester>();
    JournalAgent& original = shipTemplate.AddComponent<JournalAgent>(&journal);
    original.observationCount = 2;
    // The copies take this value over: 1.0 against a threshold of 0.5 gives the action 2 seen in
    // the journal.
    original.observed = 1.0f;

    GameObject& a = world.Instantiate(shipTemplate);
    GameObject& b = world.Instantiate(shipTemplate);
    world.Frame(0.02);
    EXPECT_EQ(test::Joined(journal), "init init act1=2 act1=2") << "the template itself is never stepped";
    // Both copies must report the same policy as their own, and that sharing is what lets a single
    // batch serve the two of them.
    EXPECT_EQ(a.GetComponent<BehaviourParameters>()->GetPolicy(), b.GetComponent<BehaviourParameters>()->GetPolicy());
    EXPECT_EQ(world.GetSystem<Academy>().LastStepBatches(), 1);
}

}  // namespace
}  // namespace starlane
