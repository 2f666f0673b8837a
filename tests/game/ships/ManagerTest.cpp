/*
 * Checks how Manager turns touches into a steering vector and how a single instance lives on
 * across scene loads. ReadTouches takes one frame of touches at a time and remembers in
 * activeTouches where each finger began, so a case is a sequence of frames fed in order to a fresh
 * manager. The result is the finger's offset from its start divided by a fixed length.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/ships/Manager.h"
#include "game/ships/ShipFixture.h"

namespace starlane {
namespace {

Touch At(int finger, TouchPhase phase, Vec2 position) {
    Touch touch;
    touch.fingerId = finger;
    touch.phase = phase;
    touch.position = position;
    return touch;
}

// The divisor follows from the cases: 150 px gives 0.5, so a full unit is 300 px, and 600 px gives
// 2.0 because the result is not limited to 1.
TEST(Manager, DragsAsFractionsOfMaxMagni) {
    using P = TouchPhase;
    // `stored` is the number of fingers still remembered after the last frame; an ended or
    // cancelled finger is no longer among them.
    struct Case {
        const char* what;
        std::vector<std::vector<Touch>> frames;  // the last frame's result is checked
        Vec3 expected;
        std::size_t stored;
    };
    for (const Case& c : {
             Case{"no touches", {{}}, Vec3(0.0f), 0},
             Case{"150 px right", {{At(0, P::Began, {100, 100})}, {At(0, P::Moved, {250, 100})}}, Vec3(0.5f, 0, 0), 1},
             Case{"held still",
                  {{At(0, P::Began, {100, 100})}, {At(0, P::Stationary, {100, 160})}},
                  Vec3(0, 0.2f, 0),
                  1},
             Case{"not clamped", {{At(0, P::Began, {0, 0})}, {At(0, P::Moved, {600, 0})}}, Vec3(2.0f, 0, 0), 1},
             Case{"ended", {{At(0, P::Began, {0, 0})}, {At(0, P::Ended, {90, 0})}}, Vec3(0.0f), 0},
             Case{"the last finger wins",
                  {{At(0, P::Began, {0, 0}), At(1, P::Began, {500, 500})},
                   {At(0, P::Moved, {30, 0}), At(1, P::Moved, {500, 440})}},
                  Vec3(0, -0.2f, 0),
                  2},
             // The open cases: a finger id beginning again restarts its drag there; a moving
             // finger never seen to begin counts from where it is; a cancelled one reports its
             // drag once and is forgotten.
             Case{"began again",
                  {{At(0, P::Began, {0, 0})}, {At(0, P::Began, {300, 0})}, {At(0, P::Moved, {330, 0})}},
                  Vec3(0.1f, 0, 0),
                  1},
             Case{"moved without a start", {{At(3, P::Moved, {50, 50})}}, Vec3(0.0f), 1},
             Case{"moved on from an adopted start",
                  {{At(3, P::Moved, {50, 50})}, {At(3, P::Moved, {80, 50})}},
                  Vec3(0.1f, 0, 0),
                  1},
             Case{"cancelled", {{At(0, P::Began, {0, 0})}, {At(0, P::Cancelled, {0, 60})}}, Vec3(0, 0.2f, 0), 0},
         }) {
        World world(testing::ShipFixture::Settings(1));
        Manager& manager = world.CreateObject("Manager").AddComponent<Manager>();
        // A start value outside the expected results, so a result left unassigned would show.
        Vec3 result(-9.0f);
        for (const std::vector<Touch>& frame : c.frames) result = manager.ReadTouches(frame);
        EXPECT_NEAR(result.x, c.expected.x, 1e-6f) << c.what;
        EXPECT_NEAR(result.y, c.expected.y, 1e-6f) << c.what;
        EXPECT_EQ(result.z, 0.0f) << c.what;
        EXPECT_EQ(manager.activeTouches.size(), c.stored) << c.what;
    }
}

TEST(Manager, OneInstanceSurvivesSceneLoads) {
    World world(testing::ShipFixture::Settings(1));
    world.Scenes().Register(0, "a", [](World& w) { w.CreateObject("Manager").AddComponent<Manager>(); });
    world.LoadScene(0);
    Manager* first = Manager::Instance(world);
    ASSERT_NE(first, nullptr);
    // This entry marks the first instance, so its survival shows that the state was kept along
    // with the object.
    first->activeTouches[4] = Vec2(1.0f);
    world.LoadScene(0);
    // The count is taken after a full frame, once the second scene's copy has had its chance to
    // remove itself.
    world.Frame();
    EXPECT_EQ(Manager::Instance(world), first) << "the copy of the new scene destroys itself";
    EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
    EXPECT_EQ(first->activeTouches.size(), 1u);
}

}  // namespace
}  // namespace starlane
