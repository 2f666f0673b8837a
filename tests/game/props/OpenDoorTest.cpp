/*
 * A ship is flown through a door's trigger and the leaf's local position is read after a set
 * number of frames. Crossing the trigger disables it and starts the slide, which closes part of
 * the remaining gap each frame and then ends. The tests check the distance covered, the hiding of
 * a nearly open leaf and which tags open the door. Frames are a fixed 0.02 s because the distance
 * depends on the frame count.
 */
#include "game/props/OpenDoor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PropsWorld.h"
#include "game/core/Tags.h"

namespace starlane {
namespace {

struct Door : testing::PropsWorld {
    explicit Door(Vec3 move) {
        GameObject& frame = world.CreateObject("Door");
        leaf = &world.CreateObject("Leaf", &frame.GetTransform());
        trigger = &frame.AddComponent<BoxCollider>(Vec3(40.0f, 40.0f, 4.0f));
        trigger->SetTrigger(true);
        door = &frame.AddComponent<OpenDoor>();
        door->objectToMove = leaf;
        door->moveVector = move;
        // Run after the fields are set, so the door works out its end position from the given move
        // vector.
        world.Frame(0.02);
    }
    // A ship tagged `tag` flying through the trigger.
    void Pass(const std::string& tag) {
        // At 100 units a second, six frames carry the ship 12 units, from z = -6 to 6, right
        // across the trigger that spans -2 to 2.
        Body("Ship-" + tag, Vec3(0.0f, 0.0f, -6.0f), tag).SetVelocity(Vec3(0.0f, 0.0f, 100.0f));
        world.RunFrames(6, 0.02);
    }
    GameObject* leaf = nullptr;
    BoxCollider* trigger = nullptr;
    OpenDoor* door = nullptr;
};

// With Δt 0.02 and fuerza 2 each frame covers 4 % of the remaining way: 1 - 0.96^60 ≈ 91 % after
// the 60 frames, and then it stays.
TEST(OpenDoor, SixtyFramesOfFourPercentOfTheRemainingWay) {
    Door door(Vec3(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(door.door->fuerza, 2);
    EXPECT_EQ(door.door->endPo, Vec3(0.0f, 50.0f, 0.0f));
    door.Pass(Tags::Player);
    EXPECT_FALSE(door.trigger->Enabled()) << "the door opens once";
    // More than the 60 frames of the slide, so the position read next is the final one.
    door.world.RunFrames(80, 0.02);
    const float covered = door.leaf->GetTransform().LocalPosition().y / 50.0f;
    EXPECT_NEAR(covered, 1.0f - std::pow(0.96f, 60.0f), 0.002f);
    EXPECT_TRUE(door.leaf->ActiveSelf()) << "4.5 units short: it stays visible";
    door.world.RunFrames(60, 0.02);
    EXPECT_NEAR(door.leaf->GetTransform().LocalPosition().y / 50.0f, covered, 1e-6f) << "no more after 60 frames";
}

TEST(OpenDoor, ALeafWithinOneUnitOfItsOpenPositionGoesInactive) {
    Door door(Vec3(10.0f, 0.0f, 0.0f));  // 9 % of 10 left: 0.9 units
    door.Pass(Tags::Agent);
    door.world.RunFrames(80, 0.02);
    EXPECT_FALSE(door.leaf->ActiveSelf());
}

// Only ships open it; a second ship through an open door's trigger does nothing more.
TEST(OpenDoor, OnlyShipsOpenItAndOnlyOnce) {
    Door door(Vec3(0.0f, 50.0f, 0.0f));
    door.Pass(Tags::Misil);
    door.world.RunFrames(20, 0.02);
    EXPECT_TRUE(door.trigger->Enabled());
    EXPECT_EQ(door.leaf->GetTransform().LocalPosition(), Vec3(0.0f));
    door.Pass(Tags::Agent);
    door.world.RunFrames(80, 0.02);
    const Vec3 settled = door.leaf->GetTransform().LocalPosition();
    EXPECT_GT(settled.y, 40.0f);
    door.Pass(Tags::Player);
    door.world.RunFrames(80, 0.02);
    // Exact equality is meant: a second opening would shift the leaf at least slightly.
    EXPECT_EQ(door.leaf->GetTransform().LocalPosition(), settled);
}

}  // namespace
}  // namespace starlane
