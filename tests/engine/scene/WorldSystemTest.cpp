/*
 * Checks that systems run by their Order() value and not by creation order, with each system
 * writing its word through one shared pointer that must be set while frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/QuietWorld.h"

namespace starlane {
namespace {

std::vector<std::string>* journal = nullptr;

struct EarlySystem : WorldSystem {
    using WorldSystem::WorldSystem;
    int Order() const override { return -10; }
    void BeforeUpdate() override { journal->push_back("early"); }
};

// Made in the middle of a pass by the system after it, it sorts before both.
struct LateSystem : WorldSystem {
    using WorldSystem::WorldSystem;
    int Order() const override { return 10; }
    void BeforeUpdate() override {
        journal->push_back("late");
        // This adds a system while the pass is under way: with order -10 it sorts ahead of the
        // current position, yet must neither run now nor make another system run twice.
        world.GetSystem<EarlySystem>();
    }
};

struct MiddleSystem : WorldSystem {
    using WorldSystem::WorldSystem;
    void BeforeUpdate() override { journal->push_back("middle"); }
};

TEST(WorldSystem, PhasesRunInOrderAndASystemMadeDuringAPassJoinsTheNext) {
    std::vector<std::string> calls;
    journal = &calls;
    {
        World world(testing::QuietSettings());
        world.GetSystem<LateSystem>();
        world.GetSystem<MiddleSystem>();
        world.Frame();
        EXPECT_EQ(calls, (std::vector<std::string>{"middle", "late"})) << "each once, by order";
        calls.clear();
        world.Frame();
        EXPECT_EQ(calls, (std::vector<std::string>{"early", "middle", "late"}));
    }
    journal = nullptr;
}

}  // namespace
}  // namespace starlane
