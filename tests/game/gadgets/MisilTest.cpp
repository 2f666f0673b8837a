/*
 * Missiles are launched through the fixture's manager, the world is stepped for simulated seconds,
 * and the tests read what the contact changed: the target's box, the ship's counters and the
 * missile's `coll` flag. The last test skips the launch and calls the explosion directly, so that
 * the push can be measured without a hit. An exploded missile stays in the world for a second, so
 * its flag has to be read within that time. Each test builds its own fixture, so no counters carry
 * over.
 */
#include <gtest/gtest.h>

#include "GadgetFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Tags.h"
#include "game/gadgets/Misil.h"
#include "game/ships/Destructible.h"

namespace starlane {
namespace {

using testing::GadgetFixture;

// The missiles on the track now.
std::vector<Misil*> Missiles(World& world) { return world.FindObjectsOfType<Misil>(); }

// A player's missile starts 2 above and 20 ahead of the ship and flies down the track; what it
// meets decides what happens.
TEST(Misil, PlayersMissileTakesDownTheOpponentItHits) {
    GadgetFixture fixture;
    SpaceAgent& target = fixture.Opponent(0);
    const Vec3 ship = fixture.Ship().GetTransform().Position();
    // The same 2 above the ship as the launch point, so a level flight meets the target: from 20
    // ahead to 80 ahead is 60 units.
    target.GetTransform().SetPosition(ship + Vec3(0, 2, 80));
    fixture.Manager().LaunchMisil(false, nullptr);
    ASSERT_EQ(Missiles(fixture.world).size(), 1u);
    EXPECT_EQ(Missiles(fixture.world)[0]->GetTransform().Position(), ship + Vec3(0, 2, 20));
    BoxCollider& box = *target.GetComponent<BoxCollider>();
    // The disabled box is the sign of the hit, so the wait ends there and the checks below see the
    // state just after contact.
    ASSERT_TRUE(fixture.RunUntil([&] { return !box.Enabled(); }, 1.0)) << "the hit disables the opponent's box";
    EXPECT_EQ(fixture.Ship().kills, 1);
    EXPECT_TRUE(fixture.Manager().killSpriteToSpawn.front()->ActiveInHierarchy());
    bool success = false;
    for (const HapticRecord& r : fixture.world.GetSystem<Haptics>().History())
        success = success || r.kind == HapticKind::Success;
    EXPECT_TRUE(success);
    EXPECT_TRUE(Missiles(fixture.world)[0]->coll);
    fixture.Run(1.2);
    EXPECT_TRUE(Missiles(fixture.world).empty()) << "removed 1 s after the explosion";
}

// The launching opponent is passed in so that the launch is recorded on it, while a second
// opponent serves as the thing hit. The ship's kill count must stay at zero.
TEST(Misil, OpponentsMissileStartsBehindThePlayerAndNeverKills) {
    GadgetFixture fixture;
    SpaceAgent& firing = fixture.Opponent(0);
    SpaceAgent& other = fixture.Opponent(1);
    const Vec3 ship = fixture.Ship().GetTransform().Position();
    // Parked 30 to the side, clear of the missile's line, until the launch position has been
    // checked.
    other.GetTransform().SetPosition(ship + Vec3(30, 0, -2));
    fixture.Manager().LaunchMisil(true, &firing);
    ASSERT_EQ(Missiles(fixture.world).size(), 1u);
    Misil& missile = *Missiles(fixture.world)[0];
    EXPECT_EQ(missile.GetTransform().Position(), ship - Vec3(0, 0, 10));
    EXPECT_TRUE(missile.fromAgent);
    // Put the opponent in its way: it explodes and pushes, but takes no one down.
    other.GetTransform().SetPosition(ship + Vec3(0, 0, -5));
    // The wait stops as soon as `coll` is set, well before the removal a second later, so the
    // `missile` reference is still valid here.
    ASSERT_TRUE(fixture.RunUntil([&] { return missile.coll; }, 1.0));
    EXPECT_TRUE(other.GetComponent<BoxCollider>()->Enabled());
    EXPECT_EQ(fixture.Ship().kills, 0);
    EXPECT_EQ(firing.gadgetsFired, std::vector<int>{GadgetManager::MisilResult});
}

TEST(Misil, SmashesObstaclesPassesWallsAndTimesOut) {
    struct Case {
        std::string tag;
        bool obstacle, explodes;
    };
    // The tag and the presence of a Destructible are varied: "enemy" explodes the missile and is
    // smashed, the two walls and another missile are passed, and an untagged block explodes it
    // without being counted as smashed.
    for (const Case& c : {Case{"enemy", true, true}, Case{Tags::Left, false, false}, Case{Tags::Bottom, false, false},
                          Case{Tags::Misil, false, false}, Case{"Untagged", false, true}}) {
        GadgetFixture fixture;
        const Vec3 ship = fixture.Ship().GetTransform().Position();
        GameObject& block = fixture.world.CreateObject("Block");
        block.SetTag(c.tag);
        block.GetTransform().SetPosition(ship + Vec3(0, 2, 70));
        // The block is 4 deep and centred at 70, so its near face is at 68, 48 units from the
        // launch point.
        block.AddComponent<BoxCollider>(Vec3(20, 20, 4));
        if (c.obstacle) block.AddComponent<Destructible>();
        fixture.Manager().LaunchMisil(false, nullptr);
        Misil& missile = *Missiles(fixture.world)[0];
        // The reference turns false once the block is destroyed, where the plain `block` would
        // dangle.
        Ref<GameObject> blockRef(&block);
        // Long enough to reach the block, yet under the second after which an exploded missile is
        // removed; `missile` is read on the next line.
        fixture.Run(0.6);
        EXPECT_EQ(missile.coll, c.explodes) << c.tag;
        if (c.obstacle) {
            EXPECT_FALSE(blockRef) << "the obstacle is smashed";
            EXPECT_EQ(fixture.Ship().smashed, 1);
        }
        if (!c.explodes) {
            // With the 0.6 s already run this makes 4.2 s of flight, just past the 4 s limit.
            fixture.Run(3.6);
            EXPECT_TRUE(Missiles(fixture.world).empty()) << c.tag << ": removed after 4 s of flight";
        }
    }
}

// The explosion pushes rigid bodies within its radius away from its centre by force x (1 - d/r);
// nothing beyond the radius moves.
TEST(Misil, ExplosionPushesNearbyBodiesAway) {
    GadgetFixture fixture;
    GameObject& misilObject = fixture.world.Instantiate(*fixture.Manager().misil, Vec3(0, 500, 0), Math::Identity());
    misilObject.SetActive(true);
    Misil& missile = *misilObject.GetComponent<Misil>();
    Rigidbody& near = fixture.Loose(Vec3(10, 500, 0));
    Rigidbody& nearer = fixture.Loose(Vec3(0, 500, -5));
    // Its nearest point is about 9 beyond the radius, so even measured to the surface it is out of
    // reach.
    Rigidbody& far = fixture.Loose(Vec3(missile.radius + 10, 500, 0));
    fixture.world.Frame();
    // Read after the frame, because the missile may have moved in it; the expected distances below
    // use this value.
    const Vec3 centre = missile.GetTransform().Position();
    missile.Explosion();
    fixture.Run(0.1);
    EXPECT_GT(near.Velocity().x, 0.1f);
    EXPECT_LT(nearer.Velocity().z, -0.1f);
    // The push falls off as 1 - d/r, d from the centre to the body's nearest point (spheres of
    // radius 1).
    const float r = missile.radius;
    const float dNear = glm::length(Vec3(10, 500, 0) - centre) - 1.0f;
    const float dNearer = glm::length(Vec3(0, 500, -5) - centre) - 1.0f;
    // Comparing the two speeds cancels the force and the mass, which are the same for both bodies.
    // With the centre at (0, 500, 0) the distances are 9 and 4, so a radius of 100 would give 0.91
    // / 0.96, about 0.95.
    EXPECT_NEAR(glm::length(near.Velocity()) / glm::length(nearer.Velocity()),
                (1.0f - dNear / r) / (1.0f - dNearer / r), 0.02f);
    EXPECT_EQ(far.Velocity(), Vec3(0.0f));
}

}  // namespace
}  // namespace starlane
