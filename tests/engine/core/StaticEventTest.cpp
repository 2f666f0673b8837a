/*
 * Exercises an event whose handlers edit the subscriber list while it is being raised, then a
 * seeded random generator's ranges and repeatability. The handlers share one call log and the
 * subscription ids by reference, so a raise can be compared with an exact list of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/StaticEvent.h"

namespace starlane {
namespace {

TEST(StaticEvent, RaisesInOrderAndSurvivesChangesDuringARaise) {
    StaticEvent event;
    std::vector<std::string> calls;
    StaticEvent::SubscriptionId second = 0;
    StaticEvent::SubscriptionId late = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(second);  // removed before its turn: not called
        late = event.Subscribe([&] { calls.push_back("late"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    // The handler captures its own id by reference: the id is assigned when Subscribe returns,
    // before the raise that reads it.
    StaticEvent::SubscriptionId third = event.Subscribe([&] {
        calls.push_back("third");
        event.Unsubscribe(third);
    });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}))
        << "a handler added during a raise waits for the next";
    calls.clear();
    // With the late handler gone, one remains; the second raise adds another, so the count ends at
    // 1 + 1 = 2.
    event.Unsubscribe(late);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(event.Count(), 2u) << "first, and the late handler its second raise added";
}

TEST(Random, RangesAndRepeatability) {
    Random random(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int value = random.Range(3, 6);
        ASSERT_GE(value, 3);
        ASSERT_LT(value, 6) << "integer draws exclude max";
        sawMin = sawMin || value == 3;
        float f = random.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        Vec3 p = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty range (5, 5) and a reversed one (5, 2) both give back the minimum.
    EXPECT_EQ(random.Range(5, 2), 5);
    Random a(9);
    Random b(9);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextBits(), b.NextBits());
}

}  // namespace
}  // namespace starlane
