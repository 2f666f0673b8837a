#include "game/content/BonusLevelScene.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/SceneIndex.h"
#include "game/gadgets/BonusLevelShooter.h"
#include "game/gadgets/BonusLevelTrigger.h"
#include "game/gadgets/GadgetManager.h"
#include "game/gadgets/Misil.h"
#include "game/race/RaceFixture.h"
#include "game/race/SpaceArea.h"

namespace starlane {
namespace {

// The bonus level on the straight test track, built at build index 1 as the game builds it.
struct BonusFixture {
    BonusFixture() : world(testing::ShipFixture::Settings(3)) {
        world.Scenes().Register(SceneIndex::BonusLevel, "bonus", [this](World& w) {
            scene = BonusLevelScene::Build(w, testing::RaceLevel(), testing::TestNames);
        });
        world.LoadScene(SceneIndex::BonusLevel);
        world.Frame();
    }
    Misil& PoolMissile(int i) {
        return *scene.misilPool->GetTransform().GetChild(i).GetGameObject().GetComponent<Misil>();
    }
    World world;
    BonusLevelScene scene;
};

TEST(BonusLevelScene, PoolMissilesReportToTheLevelsManagerAndTheGunRidesThePlayersShip) {
    BonusFixture fixture;
    ASSERT_EQ(fixture.world.Find(BonusLevelShooter::PoolName), fixture.scene.misilPool.Get());
    ASSERT_EQ(fixture.scene.misilPool->GetTransform().ChildCount(), BonusLevelScene::PoolSize);
    for (int i = 0; i < BonusLevelScene::PoolSize; ++i) {
        Misil& missile = fixture.PoolMissile(i);
        EXPECT_TRUE(missile.bonusLevel);
        EXPECT_EQ(missile.gadgetManager.Get(), fixture.scene.level.gadgets.manager.Get());
        EXPECT_FALSE(missile.GetGameObject().ActiveSelf()) << "in the pool until fired";
    }
    fixture.scene.level.race->StartRaceFunc();
    fixture.world.Frame();
    BonusLevelShooter* gun = fixture.scene.level.race->spacePlayer->GetComponent<BonusLevelShooter>();
    ASSERT_TRUE(gun);
    EXPECT_FLOAT_EQ(gun->tTimer, BonusLevelScene::ShotSeconds);
    EXPECT_EQ(fixture.world.FindObjectsOfType<BonusLevelShooter>().size(), 1u) << "opponents carry no gun";
}

// A pool missile that explodes goes back to the pool, inactive but kept, and its next enabling
// sends it off again; the stop trigger stands across the track at StopShare of its length.
TEST(BonusLevelScene, PoolMissileReturnsToThePoolAfterExploding) {
    BonusFixture fixture;
    GameObject& block = fixture.world.CreateObject("Block");
    block.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 300.0f));
    block.AddComponent<BoxCollider>(Vec3(30.0f, 30.0f, 4.0f));
    Misil& missile = fixture.PoolMissile(0);
    missile.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 250.0f));
    missile.GetGameObject().SetActive(true);
    ASSERT_TRUE(fixture.world.RunUntil([&] { return !missile.GetGameObject().ActiveSelf(); }, 60));
    fixture.world.RunFrames(300);  // far past the flight limit of a plain missile
    ASSERT_EQ(fixture.scene.misilPool->GetTransform().ChildCount(), BonusLevelScene::PoolSize) << "never removed";
    EXPECT_EQ(&fixture.PoolMissile(0), &missile);
    missile.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    missile.GetGameObject().SetActive(true);
    fixture.world.Frame();
    EXPECT_GT(missile.rb->Velocity().z, 0.0f) << "flies again";

    const float end = testing::RaceLevel().waypoints.back().position.z;
    EXPECT_FLOAT_EQ(fixture.scene.stop->GetTransform().Position().z, end * BonusLevelScene::StopShare);
}

}  // namespace
}  // namespace starlane
