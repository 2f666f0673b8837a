/*
 * Turns an agent's journal into one letter per step and compares it with the pattern that a
 * decision period and the repeat flag should give. The journal is enough because the agent's
 * heuristic writes the step count as the action, so every value tells which step decided it.
 */
#include "engine/agents/DecisionRequester.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JournalAgent.h"
#include "engine/agents/Academy.h"

namespace starlane {
namespace {

using test::JournalAgent;
using test::MakeJournalAgent;
using test::QuietWorld;

// One letter per step: D a fresh decision acted on, R the last decision's action repeated (it must
// be the action of the last D), - no action.
std::string Pattern(const std::vector<std::string>& journal, int steps) {
    // Steps without an act entry keep the dash. Step numbers index the string, so they must lie in
    // 1 to steps and the journal must cover a single episode.
    std::string pattern(static_cast<std::size_t>(steps), '-');
    int lastDecision = 0;
    for (const std::string& entry : journal) {
        if (entry.rfind("act", 0) != 0) continue;
        const std::size_t equals = entry.find('=');
        // For "act4=1" the equals sign is at 4, giving step 4 and value 1: a repeat if step 1 was
        // the last decision.
        const int step = std::stoi(entry.substr(3, equals - 3));
        const int value = std::stoi(entry.substr(equals + 1));
        if (value == step) {
            pattern[static_cast<std::size_t>(step - 1)] = 'D';
            lastDecision = step;
        } else {
            // A value from any other step becomes a question mark, which matches no expected
            // pattern.
            pattern[static_cast<std::size_t>(step - 1)] = value == lastDecision ? 'R' : '?';
        }
    }
    return pattern;
}

TEST(DecisionRequester, DecidesEveryPeriodAndRepeatsWhenAsked) {
    struct Case {
        int period;
        bool repeat;
        std::string expected;
    };
    // With period 3 the decisions fall on steps 1, 4 and 7; the repeat flag settles whether the
    // steps between act or stay idle.
    const Case cases[] = {
        {1, true, "DDDDDDD"}, {3, true, "DRRDRRD"}, {3, false, "D--D--D"},
        {5, true, "DRRRRDR"}, {0, true, "DDDDDDD"},  // below 1 counts as 1
    };
    for (const Case& c : cases) {
        World world(QuietWorld());
        std::vector<std::string> journal;
        JournalAgent& agent = MakeJournalAgent(world, &journal, 1);
        DecisionRequester& requester = *agent.GetComponent<DecisionRequester>();
        requester.decisionPeriod = c.period;
        requester.takeActionsBetweenDecisions = c.repeat;
        agent.GetGameObject().SetActive(true);
        world.RunFrames(7, 0.02);
        EXPECT_EQ(Pattern(journal, 7), c.expected) << "period " << c.period << ", repeat " << c.repeat;
    }
}

TEST(DecisionRequester, PeriodCountsFromTheAgentsFirstStepAfterEnabling) {
    World world(QuietWorld());
    std::vector<std::string> journal;
    JournalAgent& agent = MakeJournalAgent(world, &journal, 3);
    agent.GetComponent<DecisionRequester>()->takeActionsBetweenDecisions = false;
    Academy& academy = world.GetSystem<Academy>();
    // The agent is still inactive here, so only the academy's count advances.
    world.RunFrames(2, 0.02);
    ASSERT_EQ(academy.StepCount(), 2) << "the academy runs two steps before the agent is enabled";
    agent.GetGameObject().SetActive(true);
    world.RunFrames(4, 0.02);
    // The agent's steps 1 and 4 are the academy's 3 and 6; the pattern starts with a decision on
    // the agent's own first step.
    EXPECT_EQ(Pattern(journal, 4), "D--D");
}

}  // namespace
}  // namespace starlane
