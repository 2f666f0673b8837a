#include "game/gadgets/BonusLevelShooter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gadgets/BonusLevelTrigger.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// A gun at (5, 0, 100) with tTimer 2 and a pool of plain objects: which child goes active, when,
// and where.
struct Range {
    explicit Range(int poolSize, float tTimer = 2.0f) : world(testing::QuietSettings()) {
        GameObject& pool = world.CreateObject(BonusLevelShooter::PoolName);
        for (int i = 0; i < poolSize; ++i) {
            GameObject& child = world.CreateObject("Missile" + std::to_string(i), &pool.GetTransform());
            child.SetActive(false);
            children.push_back(&child);
        }
        GameObject& carrier = world.CreateObject("Carrier");
        carrier.GetTransform().SetPosition(Gun);
        gun = &carrier.AddComponent<BonusLevelShooter>();
        gun->tTimer = tTimer;
        world.Frame(0.0);  // started; no time passes
    }
    /// Frames of 0.25 s (exact in binary, so sums are too) until `seconds` have passed.
    void RunTo(double seconds) {
        while (world.GetTime().Seconds() < seconds - 1e-6) world.Frame(0.25);
    }
    int ActiveCount() const {
        int count = 0;
        for (GameObject* child : children) count += child->ActiveSelf() ? 1 : 0;
        return count;
    }

    static constexpr Vec3 Gun{5.0f, 0.0f, 100.0f};
    World world;
    std::vector<GameObject*> children;
    BonusLevelShooter* gun = nullptr;
};

TEST(BonusLevelShooter, FirstShotAfterFiveAndAHalfSecondsThenEveryTTimer) {
    Range range(4);
    ASSERT_EQ(range.gun->misilPool.Get(), range.world.Find(BonusLevelShooter::PoolName));
    range.RunTo(5.5);
    EXPECT_EQ(range.ActiveCount(), 0) << "t must exceed 5.5 s";
    range.RunTo(5.75);
    EXPECT_TRUE(range.children[0]->ActiveSelf());
    EXPECT_EQ(range.gun->i, 1);
    EXPECT_FLOAT_EQ(range.gun->timer, 2.0f);
    range.RunTo(7.75);
    EXPECT_FALSE(range.children[1]->ActiveSelf()) << "the next shot waits more than tTimer";
    range.RunTo(8.0);
    EXPECT_TRUE(range.children[1]->ActiveSelf());
    range.RunTo(10.25);
    EXPECT_TRUE(range.children[2]->ActiveSelf());
    EXPECT_FALSE(range.children[3]->ActiveSelf());
}

// Each shot starts 10 ahead of the gun, on the left (-3) for even children, on the right (+3)
// for odd ones; a pool of three wraps to child 0 and fires twice on the left.
TEST(BonusLevelShooter, AlternatesSidesByChildIndexAndWraps) {
    Range range(3, 1.0f);
    struct Shot {
        int child;
        int x;
    };
    const std::vector<Shot> shots = {{0, -3}, {1, 3}, {2, -3}, {0, -3}, {1, 3}};
    for (const Shot& shot : shots) {
        range.gun->ShootFromPool();
        range.gun->i += 1;
        EXPECT_EQ(range.gun->x, shot.x) << "child " << shot.child;
        EXPECT_EQ(range.children[static_cast<std::size_t>(shot.child)]->GetTransform().Position(),
                  Range::Gun + Vec3(static_cast<float>(shot.x), 0.0f, 10.0f))
            << "child " << shot.child;
    }
}

// A missile still out when its turn comes again is taken back (made inactive) and sent again from
// the gun: its enabling restarts its flight.
TEST(BonusLevelShooter, TakesBackAMissileStillFlying) {
    Range range(1);
    int enablings = 0;
    struct Counter : Component {
        int* count = nullptr;
        void OnEnable() override { ++*count; }
    };
    range.children[0]->AddComponent<Counter>().count = &enablings;
    range.gun->ShootFromPool();
    range.children[0]->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 900.0f));  // flown off
    range.gun->i += 1;
    range.gun->ShootFromPool();
    EXPECT_EQ(range.gun->i, 0);
    EXPECT_EQ(enablings, 2);
    EXPECT_EQ(range.children[0]->GetTransform().Position(), Range::Gun + Vec3(-3.0f, 0.0f, 10.0f));
}

// The stop trigger disables the gun of an object that carries one and leaves every other object
// (and the missiles already out) alone.
TEST(BonusLevelTrigger, StopsOnlyTheObjectCarryingTheGun) {
    for (const bool carriesGun : {true, false}) {
        Range range(2, 1.0f);
        GameObject& stop = range.world.CreateObject("Stop");
        stop.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 120.0f));
        stop.AddComponent<BoxCollider>(Vec3(50.0f, 50.0f, 2.0f)).SetTrigger(true);
        stop.AddComponent<BonusLevelTrigger>();
        GameObject& runner = carriesGun ? range.gun->GetGameObject() : range.world.CreateObject("Passer");
        runner.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 110.0f));
        runner.AddComponent<BoxCollider>(Vec3(2.0f));
        Rigidbody& body = runner.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity(Vec3(0.0f, 0.0f, 50.0f));
        range.RunTo(1.0);
        ASSERT_GT(runner.GetTransform().Position().z, 125.0f) << "it passed the trigger";
        EXPECT_EQ(range.gun->Enabled(), !carriesGun) << (carriesGun ? "the carrier" : "another object");
        const int before = range.ActiveCount();
        range.RunTo(7.0);
        EXPECT_EQ(range.ActiveCount() > before, !carriesGun) << "a stopped gun fires no more";
    }
}

}  // namespace
}  // namespace starlane
