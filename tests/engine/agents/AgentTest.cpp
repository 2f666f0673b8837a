/*
 * Runs journal agents in a quiet world, one academy step per frame, and compares the hook calls
 * they record and their reward and episode counters with hand-worked values. MakeJournalAgent
 * returns the agent on an inactive object, so each test sets its fields first and then activates
 * the object, which is when InitialiseAgent runs. From then on the frames drive the agent, and
 * finished episodes are read back from the Academy.
 */
#include "engine/agents/Agent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JournalAgent.h"
#include "engine/agents/Academy.h"

namespace starlane {
namespace {

using test::Joined;
using test::JournalAgent;
using test::MakeJournalAgent;
using test::QuietWorld;

// 1/50 s frames: exactly one fixed step, so one academy step, per frame.
constexpr double OneFixedStep = 0.02;

TEST(Agent, MaximumStepsAndEndEpisodeEndEpisodes) {
    struct Case {
        int maxStep;
        int endAtStep;
        int steps;
        std::string expected;
    };
    // Each action value equals its step because a requester of period 1 decides on every step.
    // With a limit of 1 and three steps the journal stops at done1 with no begin after it: the
    // next episode's begin is written only when another step runs.
    const Case cases[] = {
        {0, -1, 5, "init act1=1 act2=2 act3=3 act4=4 act5=5"},
        {2, -1, 5, "init act1=1 act2=2 done2 begin act1=1 act2=2 done2 begin act1=1"},
        {1, -1, 3, "init act1=1 done1 begin act1=1 done1 begin act1=1 done1"},
        {0, 2, 5, "init act1=1 act2=2 done2 begin act1=1 act2=2 done2 begin act1=1"},
        // EndEpisode at step 2 resets the count, so the limit of 3 is never reached.
        {3, 2, 4, "init act1=1 act2=2 done2 begin act1=1 act2=2 done2"},
    };
    for (const Case& c : cases) {
        World world(QuietWorld());
        std::vector<std::string> journal;
        JournalAgent& agent = MakeJournalAgent(world, &journal, 1);
        // The limit is applied inside InitialiseAgent, so it has to be set before the object is
        // activated.
        agent.maxStepOnInit = c.maxStep;
        agent.endAtStep = c.endAtStep;
        agent.GetGameObject().SetActive(true);
        world.RunFrames(c.steps, OneFixedStep);
        EXPECT_EQ(Joined(journal), c.expected) << "max " << c.maxStep << ", end at " << c.endAtStep;
    }
}

TEST(Agent, RewardsSumOverTheEpisodeAndAreRecordedWhenItEnds) {
    World world(QuietWorld());
    std::vector<std::string> journal;
    JournalAgent& agent = MakeJournalAgent(world, &journal, 1);
    agent.maxStepOnInit = 3;
    agent.rewardPerAct = 0.25f;
    agent.GetGameObject().SetActive(true);

    world.Frame(OneFixedStep);
    agent.AddReward(1.0f);  // as a contact hook after the step would
    EXPECT_FLOAT_EQ(agent.Reward(), 1.25f);
    EXPECT_FLOAT_EQ(agent.CumulativeReward(), 1.25f);
    // SetReward replaces this step's reward and moves the total by the difference: 1.25 + (-2 -
    // 1.25) = -2.
    agent.SetReward(-2.0f);
    EXPECT_FLOAT_EQ(agent.Reward(), -2.0f);
    EXPECT_FLOAT_EQ(agent.CumulativeReward(), -2.0f);

    world.Frame(OneFixedStep);
    EXPECT_FLOAT_EQ(agent.Reward(), 0.25f) << "each step starts its own reward";
    EXPECT_FLOAT_EQ(agent.CumulativeReward(), -1.75f);
    world.Frame(OneFixedStep);  // step 3 ends the episode
    // The counters are already reset when the frame returns, so the finished total can only be
    // read from the Academy: -1.75 + 0.25 = -1.5 over 3 steps.
    EXPECT_FLOAT_EQ(agent.CumulativeReward(), 0.0f);
    EXPECT_EQ(agent.StepCount(), 0);
    EXPECT_EQ(agent.CompletedEpisodes(), 1);
    const std::vector<CompletedEpisode>& episodes = world.GetSystem<Academy>().CompletedEpisodes();
    ASSERT_EQ(episodes.size(), 1u);
    EXPECT_FLOAT_EQ(episodes[0].reward, -1.5f);
    EXPECT_EQ(episodes[0].steps, 3);
    EXPECT_EQ(episodes[0].agent.Get(), &agent);
}

TEST(Agent, EachEnableInitialisesAFreshEpisodeWithoutTheBeginHook) {
    World world(QuietWorld());
    std::vector<std::string> journal;
    JournalAgent& agent = MakeJournalAgent(world, &journal, 1);
    agent.rewardPerAct = 1.0f;
    GameObject& object = agent.GetGameObject();
    object.SetActive(true);
    world.RunFrames(2, OneFixedStep);
    object.SetActive(false);
    world.RunFrames(2, OneFixedStep);  // a disabled agent is not stepped
    EXPECT_EQ(world.GetSystem<Academy>().AgentCount(), 0);
    object.SetActive(true);
    // The reset comes with the activation itself, before any further step.
    EXPECT_EQ(agent.StepCount(), 0);
    EXPECT_FLOAT_EQ(agent.CumulativeReward(), 0.0f);
    world.Frame(OneFixedStep);
    // Disabling in mid-episode writes no done, and the second enable writes init without begin.
    EXPECT_EQ(Joined(journal), "init act1=1 act2=2 init act1=1");
}

TEST(Agent, RequestedDecisionsAndActionsWithoutARequester) {
    World world(QuietWorld());
    std::vector<std::string> journal;
    JournalAgent& agent = MakeJournalAgent(world, &journal, 0);
    agent.GetGameObject().SetActive(true);
    world.Frame(OneFixedStep);  // nothing asked: the step counts, nothing acts
    agent.RequestDecision();
    world.Frame(OneFixedStep);
    world.Frame(OneFixedStep);
    // An action without a new decision repeats the value decided at step 2, hence act4=2.
    agent.RequestAction();
    world.Frame(OneFixedStep);
    EXPECT_EQ(Joined(journal), "init act2=2 act4=2");
}

}  // namespace
}  // namespace starlane
