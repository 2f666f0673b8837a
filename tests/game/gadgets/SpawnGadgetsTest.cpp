/*
 * Placement is tested first: the placer spawns a pack and strewn pickups, and the tests read its
 * public lists to check counts, positions, scales and cleanup. The obstacle spawner is then built
 * by hand and checked through the names and positions of its copies. The last two tests call
 * trigger handlers directly instead of flying ships through them. Destroyed objects are checked
 * after a world frame, through references that turn false when their object is gone.
 */
#include <gtest/gtest.h>

#include <set>

#include "GadgetFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Tags.h"
#include "game/gadgets/AgentGadgetActivator.h"
#include "game/gadgets/ObstacleSpawner.h"
#include "game/gadgets/PresentBox.h"

namespace starlane {
namespace {

using testing::GadgetFixture;

// The sublevel picks the pack; one past the last gets a random pack. The strewn copies: between
// min and max of each template, at ground height inside the box, scaled alike on all three axes.
TEST(SpawnGadgets, PackBySublevelAndStrewnPickups) {
    GadgetFixture fixture;
    SpawnGadgets& placer = *fixture.scene.gadgets.placer;
    const int packs = static_cast<int>(placer.ObstaclePack.size());
    ASSERT_GE(packs, 3) << "one pack per race of a level";
    for (int sublevel = 0; sublevel < packs; ++sublevel) {
        placer.Spawn(sublevel);
        ASSERT_TRUE(placer.obstacles);
        // The pack is recognised by name, which works because a copy keeps the name of its
        // template.
        EXPECT_EQ(placer.obstacles->Name(), placer.ObstaclePack[static_cast<std::size_t>(sublevel)]->Name());
        EXPECT_TRUE(placer.obstacles->ActiveInHierarchy());
        placer.DestroyAllGadgets();
        // The frame lets the removal take effect before the next pack is spawned.
        fixture.world.Frame();
    }
    std::set<std::string> drawn;
    for (int i = 0; i < 30; ++i) {
        // With three packs this asks for sublevel 8, well outside the valid indices 0 to 2.
        placer.Spawn(packs + 5);
        drawn.insert(placer.obstacles->Name());
        placer.DestroyAllGadgets();
        fixture.world.Frame();
    }
    // Were three packs equally likely, thirty equal draws would have a chance of about 1 in 3^29,
    // so a single name means that the draw is not random.
    EXPECT_GE(drawn.size(), 2u) << "a sublevel past the packs draws one at random";

    placer.Spawn(0);
    std::map<std::string, int> perTemplate;
    const Vec3 lo = placer.bounds.Min();
    const Vec3 hi = placer.bounds.Max();
    for (const Ref<GameObject>& gadget : placer.Gadgets) {
        ASSERT_TRUE(gadget);
        // Counting by name needs distinct template names; two templates sharing one would merge
        // here and fail the size check below.
        ++perTemplate[gadget->Name()];
        const Transform& t = gadget->GetTransform();
        EXPECT_EQ(t.LocalPosition().y, placer.groundY);
        EXPECT_GE(t.LocalPosition().x, lo.x);
        EXPECT_LE(t.LocalPosition().x, hi.x);
        EXPECT_GE(t.LocalPosition().z, lo.z);
        EXPECT_LE(t.LocalPosition().z, hi.z);
        EXPECT_EQ(t.LocalScale().x, t.LocalScale().y);
        EXPECT_EQ(t.LocalScale().x, t.LocalScale().z);
    }
    // A template with no copies has no entry in the map, so the minimum check below would miss it;
    // this comparison catches it.
    EXPECT_EQ(perTemplate.size(), placer.prefabs.size());
    for (const auto& [name, n] : perTemplate) {
        EXPECT_GE(n, placer.minPerPrefab) << name;
        EXPECT_LE(n, placer.maxPerPrefab) << name;
    }
    for (const Ref<GameObject>& prefab : placer.prefabs) {
        // The scale range multiplies the template's own scale. For a template of scale 2 and a
        // minimum of 0.5, a copy must be at least 1, less a thousandth for rounding.
        const float own = prefab->GetTransform().LocalScale().x;
        for (const Ref<GameObject>& gadget : placer.Gadgets) {
            if (gadget->Name() != prefab->Name()) continue;
            EXPECT_GE(gadget->GetTransform().LocalScale().x, placer.minScale * own * 0.999f);
            EXPECT_LE(gadget->GetTransform().LocalScale().x, placer.maxScale * own * 1.001f);
        }
    }
}

TEST(SpawnGadgets, FreePlacementFillsTheShellAroundThePlacer) {
    GadgetFixture fixture;
    SpawnGadgets& placer = *fixture.scene.gadgets.placer;
    // Has to be set before Spawn, which places the pickups.
    placer.spawnOnGround = false;
    placer.Spawn(0);
    bool below = false, behind = false;
    for (const Ref<GameObject>& gadget : placer.Gadgets) {
        const Vec3 p = gadget->GetTransform().LocalPosition();
        EXPECT_GE(glm::length(p), placer.minDistance - 0.01f);
        EXPECT_LE(glm::length(p), placer.maxDistance + 0.01f);
        below = below || p.y < 0.0f;
        behind = behind || p.z < 0.0f;
    }
    // One pickup below and one behind are enough to show that the shell is not limited to the
    // upper or forward half.
    EXPECT_TRUE(below && behind);
}

// A won race removes the pack and every pickup; a lost one leaves them to the next scene load.
TEST(SpawnGadgets, WinRemovesThePackAndThePickups) {
    GadgetFixture fixture;
    SpawnGadgets& placer = *fixture.scene.gadgets.placer;
    placer.Spawn(1);
    Ref<GameObject> pack = placer.obstacles;
    // A copy of the list, so the pickups can still be checked whatever the win does to the
    // placer's own list.
    const std::vector<Ref<GameObject>> pickups = placer.Gadgets;
    ASSERT_FALSE(pickups.empty());
    fixture.world.Destroy(*pickups.front());  // taken in the race
    fixture.world.Frame();
    fixture.Race().FinishAnimation(fixture.Ship());
    fixture.world.Frame();
    EXPECT_FALSE(pack);
    for (const Ref<GameObject>& pickup : pickups) EXPECT_FALSE(pickup);
    // The placed count still includes the pickup destroyed before the win, and the taken count
    // covers that one alone: removals by the win itself do not count as taken.
    EXPECT_EQ(placer.PlacedCount(), static_cast<int>(pickups.size()));
    EXPECT_EQ(placer.TakenCount(), 1);
}

// The obstacle spawner: one copy per point when the asset says 0; more copies than points reuse
// the points in turn, and names count on from instanceNumber. Its copies go with it.
TEST(ObstacleSpawner, CopiesOntoItsPointsInTurn) {
    struct Case {
        int number, points, startNumber;
        std::vector<std::string> names;
    };
    for (const Case& c :
         {Case{0, 3, 1, {"Rock1", "Rock2", "Rock3"}}, Case{5, 2, 7, {"Rock7", "Rock8", "Rock9", "Rock10", "Rock11"}}}) {
        GadgetFixture fixture;
        World& world = fixture.world;
        GameObject& original = world.CreateTemplate("Original");
        GameObject& object = world.CreateObject("Spawner");
        // Kept inactive while the template, the count and the points are filled in, so the spawner
        // does not start with empty fields.
        object.SetActive(false);
        ObstacleSpawner& spawner = object.AddComponent<ObstacleSpawner>();
        spawner.obstacleToSpawn = &original;
        spawner.obstacleValues.numberOfObstacles = c.number;
        spawner.obstacleValues.prefabName = "Rock";
        spawner.instanceNumber = c.startNumber;
        for (int k = 0; k < c.points; ++k) {
            GameObject& point = world.CreateObject("Point", &object.GetTransform());
            // Points stand 100 apart along z, so a copy's z tells which point it was put on.
            point.GetTransform().SetPosition(Vec3(0, 0, 100.0f * k));
            spawner.spawnPointsObject.emplace_back(&point);
        }
        object.SetActive(true);
        world.Frame();
        std::vector<Ref<GameObject>> made;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            GameObject* copy = world.Find(c.names[i]);
            ASSERT_NE(copy, nullptr) << c.names[i];
            // In the second case Rock10 is copy 3 of two points: 3 % 2 = 1, so it stands at z =
            // 100.
            EXPECT_EQ(copy->GetTransform().Position().z, 100.0f * static_cast<float>(i % c.points));
            // Without a parent the copies are not removed along with the spawner's children; the
            // spawner has to destroy them itself, which the end of the loop checks.
            EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
            made.emplace_back(copy);
        }
        // The number is left at the next free one: 7 + 5 copies gives 12.
        EXPECT_EQ(spawner.instanceNumber, c.startNumber + static_cast<int>(c.names.size()));
        world.Destroy(object);
        // Two frames, one for the spawner to go and one for the copies whose destruction follows
        // from it.
        world.Frame();
        world.Frame();
        for (const Ref<GameObject>& copy : made) EXPECT_FALSE(copy);
    }
}

// The player's ship takes a gift box (slot machine, box gone); an opponent makes only the burst.
TEST(PresentBox, PlayerTakesTheBoxOpponentLeavesIt) {
    GadgetFixture fixture;
    SpawnGadgets& placer = *fixture.scene.gadgets.placer;
    const GameObject* boxTemplate = nullptr;
    for (const Ref<GameObject>& prefab : placer.prefabs)
        if (prefab->CompareTag(Tags::Present)) boxTemplate = prefab.Get();
    ASSERT_NE(boxTemplate, nullptr);
    GameObject& box = fixture.world.Instantiate(*boxTemplate, Vec3(0, 100, 0), Math::Identity());
    box.SetActive(true);
    fixture.world.Frame();
    Ref<GameObject> ref(&box);
    Collider& trigger = *box.GetComponent<Collider>();
    // The opponent goes first because the box must survive it; after the player's turn there would
    // be no box left to test.
    fixture.Opponent(0).OnTriggerEnter(trigger);
    fixture.world.Frame();
    EXPECT_TRUE(ref);
    EXPECT_FALSE(fixture.Manager().inSlot);
    fixture.Ship().OnTriggerEnter(trigger);
    fixture.world.Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fixture.Manager().inSlot);
    EXPECT_TRUE(fixture.Button().GetGameObject().ActiveInHierarchy());
}

// A gadget checkpoint gives its gadget to the first opponent through, once; the player's ship
// passing does not use it up.
TEST(AgentGadgetActivator, FirstOpponentThroughGetsTheGadgetOnce) {
    GadgetFixture fixture;
    GameObject& gate = fixture.world.CreateObject("GadgetGate");
    Collider& trigger = gate.AddComponent<BoxCollider>(Vec3(40, 30, 2));
    trigger.SetTrigger(true);
    AgentGadgetActivator& activator = gate.AddComponent<AgentGadgetActivator>();
    activator.gadgetManger = &fixture.Manager();
    // Selects the gadget this gate hands out, which is why a fever result and an active boost are
    // expected below.
    activator.fever = true;
    // The ship passes before any opponent, so `triggered` staying false shows that the gate is
    // still unused.
    activator.OnTriggerEnter(*fixture.Ship().GetComponent<Collider>());
    EXPECT_FALSE(activator.triggered);
    SpaceAgent& first = fixture.Opponent(0);
    SpaceAgent& second = fixture.Opponent(1);
    activator.OnTriggerEnter(*first.GetComponent<Collider>());
    activator.OnTriggerEnter(*second.GetComponent<Collider>());
    EXPECT_TRUE(activator.triggered);
    EXPECT_EQ(first.gadgetsDrawn, std::vector<int>{GadgetManager::FeverResult});
    // The second opponent went through the same gate, but `triggered` was already set by the
    // first.
    EXPECT_TRUE(second.gadgetsDrawn.empty());
    EXPECT_TRUE(first.boost);
}

}  // namespace
}  // namespace starlane
