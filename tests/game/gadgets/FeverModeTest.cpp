#include <gtest/gtest.h>

#include "GadgetFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/rig/VirtualCamera.h"
#include "game/core/Tags.h"
#include "game/gadgets/FeverMode.h"
#include "game/ships/Destructible.h"

namespace starlane {
namespace {

using testing::GadgetFixture;

// Fever mode on the player's ship: boost, fevermode and the fever camera for 4 s, then off.
TEST(FeverMode, LastsFourSecondsOnThePlayersShip) {
    GadgetFixture fixture;
    SpacePlayer& ship = fixture.Ship();
    fixture.Manager().ActivateFeverMode(false, nullptr);
    EXPECT_TRUE(ship.feverMode->ActiveInHierarchy());
    EXPECT_TRUE(ship.boost);
    EXPECT_TRUE(ship.fevermode);
    EXPECT_TRUE(fixture.Manager().feverCamera->GetGameObject().ActiveInHierarchy());
    fixture.Run(3.9);
    EXPECT_TRUE(ship.fevermode);
    fixture.Run(0.2);
    EXPECT_FALSE(ship.feverMode->ActiveInHierarchy());
    EXPECT_FALSE(ship.boost);
    EXPECT_FALSE(ship.fevermode);
    EXPECT_FALSE(fixture.Manager().feverCamera->GetGameObject().ActiveInHierarchy());
}

// The aura smashes every breakable obstacle within 100 units and pushes loose bodies, but not
// ships, missiles or gift boxes, nor anything beyond its radius.
TEST(FeverMode, AuraSmashesObstaclesAndBlowsLooseBodiesAway) {
    GadgetFixture fixture;
    SpacePlayer& ship = fixture.Ship();
    const Vec3 at = ship.GetTransform().Position();
    GameObject& rock = fixture.world.CreateObject("Rock");
    rock.GetTransform().SetPosition(at + Vec3(0, 0, 90));
    rock.AddComponent<BoxCollider>(Vec3(2.0f));
    rock.AddComponent<Destructible>();
    Ref<GameObject> rockRef(&rock);
    GameObject& farRock = fixture.world.CreateObject("FarRock");
    farRock.GetTransform().SetPosition(at + Vec3(0, 0, 130));
    farRock.AddComponent<BoxCollider>(Vec3(2.0f));
    farRock.AddComponent<Destructible>();
    Ref<GameObject> farRef(&farRock);
    Rigidbody& loose = fixture.Loose(at + Vec3(0, 0, 40));
    Rigidbody& present = fixture.Loose(at + Vec3(0, 0, -40), Tags::Present);
    Rigidbody& misil = fixture.Loose(at + Vec3(0, 20, 0), Tags::Misil);
    fixture.world.Frame();
    fixture.Manager().ActivateFeverMode(false, nullptr);
    fixture.Run(0.2);
    EXPECT_FALSE(rockRef);
    EXPECT_TRUE(farRef);
    EXPECT_GE(ship.smashed, 1);
    EXPECT_GT(loose.Velocity().z, 1.0f);
    EXPECT_EQ(present.Velocity(), Vec3(0.0f));
    EXPECT_EQ(misil.Velocity(), Vec3(0.0f));
}

// In fever mode the player's ship rams an opponent out (a kill icon flies); without it, not.
TEST(FeverMode, RamTakesTheOpponentDown) {
    for (bool fever : {true, false}) {
        GadgetFixture fixture;
        if (fever) fixture.Manager().ActivateFeverMode(false, nullptr);
        SpaceAgent& rammed = fixture.Opponent(0);
        Collision contact;
        contact.gameObject = &rammed.GetGameObject();
        fixture.Ship().OnCollisionEnter(contact);
        EXPECT_EQ(fixture.Manager().killSpriteToSpawn.front()->ActiveInHierarchy(), fever);
        EXPECT_EQ(fixture.Ship().kills, fever ? 1 : 0);
    }
}

// An opponent's fever: its ship boosts for 4 s; a second fever while it runs changes nothing and
// the first end turns it off. The finish ends the player's fever at once.
TEST(FeverMode, OpponentsFeverAndTheFinish) {
    GadgetFixture fixture;
    SpaceAgent& opponent = fixture.Opponent(0);
    fixture.Manager().ActivateFeverMode(true, &opponent);
    EXPECT_TRUE(opponent.boost);
    fixture.Run(2.0);
    fixture.Manager().ActivateFeverMode(true, &opponent);
    fixture.Run(2.1);
    EXPECT_FALSE(opponent.feverMode->ActiveInHierarchy());
    EXPECT_FALSE(opponent.boost);

    fixture.Manager().ActivateFeverMode(false, nullptr);
    fixture.Race().FinishAnimation(fixture.Ship());
    EXPECT_FALSE(fixture.Ship().fevermode);
    EXPECT_FALSE(fixture.Manager().feverCamera->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace starlane
