/*
 * Checks when contact hooks are called, on which side, and how contacts end when colliders are
 * switched off, removed or destroyed. ContactJournal components write one line per hook, such as
 * "ship.TriggerEnter gate @12", into a list the test owns, and most tests compare those lines,
 * their order or their step numbers. A lasting contact is expected to give one enter, a stay in
 * each following step and one exit. A side that is switched off or destroyed hears no exit, while
 * the other side, if it heard the enter, hears it at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsTestWorld.h"

namespace starlane {
namespace {

// The journal lines of one object, without the step numbers.
std::vector<std::string> Of(const std::vector<std::string>& journal, const std::string& object) {
    // A match at position 0 is a starts-with test, and the dot is part of the prefix, so "ship"
    // does not match an object whose name merely begins with it. Lines where the object is the
    // other side are left out: "gate.TriggerEnter ship" belongs to the gate.
    std::vector<std::string> lines;
    for (const std::string& line : journal) {
        if (line.rfind(object + ".", 0) == 0) lines.push_back(line.substr(0, line.find(" @")));
    }
    return lines;
}

// The + 2 skips the " @" itself, so "ship.TriggerExit gate @58" gives 58. The line has to carry
// that mark and a number, since std::stoll throws on text it cannot read.
long long StepOf(const std::string& line) { return std::stoll(line.substr(line.find(" @") + 2)); }

// ---- Enter once, stay at every step, exit once ------------------------------------------------

enum class Mover { DynamicByVelocity, KinematicByTransform, DynamicByTransform };

// Moves its object 0.2 units along +z in every fixed step through the transform.
class Pusher : public Component {
public:
    // At 0.02 s a step this is 10 units per second, the same pace as the velocity of 10 in the
    // first case, so one expected count fits the three movers. Space::World keeps the path along z
    // whatever the object's rotation.
    void FixedUpdate() override { GetTransform().Translate(Vec3(0, 0, 0.2f), Space::World); }
};

class TriggerPassage : public ::testing::TestWithParam<Mover> {};

// A ship passes a gate's trigger over many frames of 1/60 s (some frames run no fixed step).
TEST_P(TriggerPassage, EnterOnceThenStayAtEveryStepThenExitOnce) {
    // The gate's half depth is 1 and the ship's is 0.5, so they overlap while the ship's z is
    // between 8.5 and 11.5. At 0.2 per step it is inside from its 43rd step (8.6) to its 57th
    // (11.4) and outside at the 58th (11.6), a span of 15 from enter to exit. The run ends at z =
    // 20, so both fall within it.
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& gate = t.Object("gate", Vec3(0, 0, 10));
    t.Box(gate, Vec3(40, 30, 2), true);
    gate.AddComponent<ContactJournal>(&journal);
    GameObject& ship = t.Object("ship", Vec3(0));
    t.Box(ship, Vec3(1.0f));
    ship.AddComponent<ContactJournal>(&journal);
    Rigidbody& body = t.Body(ship);
    switch (GetParam()) {
        case Mover::DynamicByVelocity:
            body.SetVelocity(Vec3(0, 0, 10));
            break;
        // This body and the dynamic one below get no velocity; their transforms alone move them.
        // The contact still has to go on from step to step and not end and begin again at each
        // move.
        case Mover::KinematicByTransform:
            body.SetKinematic(true);
            ship.AddComponent<Pusher>();
            break;
        case Mover::DynamicByTransform:
            ship.AddComponent<Pusher>();
            break;
    }
    t.world.RunFrames(120);  // 2 s at 60 frames per second: 100 fixed steps, 20 units

    for (const std::string& side : {std::string("gate"), std::string("ship")}) {
        std::vector<std::string> lines;
        std::vector<long long> steps;
        for (const std::string& line : journal) {
            if (line.rfind(side + ".", 0) != 0) continue;
            lines.push_back(line.substr(0, line.find(" @")));
            steps.push_back(StepOf(line));
        }
        const std::string other = side == "gate" ? "ship" : "gate";
        // An ASSERT, because front() and back() need entries and the test cannot go on without
        // them. Three is the least that holds an enter, a stay and an exit.
        ASSERT_GE(lines.size(), 3u) << side;
        EXPECT_EQ(lines.front(), side + ".TriggerEnter " + other);
        EXPECT_EQ(lines.back(), side + ".TriggerExit " + other);
        // Comparing i + 1 with the size leaves the exit out without subtracting from an unsigned
        // number.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i], side + ".TriggerStay " + other) << i;
        }
        // Consecutive numbers rule out both a skipped step and two hooks in one step. The exit is
        // included, so it has to come in the step right after the last stay.
        for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i], steps[i - 1] + 1) << "every step, " << side;
        // Overlap while the ship's centre is within 1.5 of the gate's: 3 units at 0.2 per step.
        EXPECT_NEAR(static_cast<double>(steps.back() - steps.front()), 15.0, 1.0) << side;
    }
}

// Mover is a bare enum with no name field, so these instances keep gtest's own numbered names, 0
// to 2 in the order given here.
INSTANTIATE_TEST_SUITE_P(Movers, TriggerPassage,
                         ::testing::Values(Mover::DynamicByVelocity, Mover::KinematicByTransform,
                                           Mover::DynamicByTransform));

// ---- Switching off ----------------------------------------------------------------------------

enum class SwitchOff { DisableCollider, DeactivateObject, DeactivateParent, RemoveComponent, OwnHandler, OtherHandler };

// Switches its own collider off at its third stay, or the other side's.
class Switcher : public Component {
public:
    // ownSide picks whose collider goes; deactivate picks the means, the whole object or the
    // collider alone. The test below uses two of the four combinations: its own collider disabled,
    // and the other side's object deactivated.
    Switcher(bool ownSide, bool deactivate) : own(ownSide), byDeactivation(deactivate) {}
    void OnTriggerStay(Collider& other) override {
        // Equality with 3, not a lower bound, makes it act once: a later stay would count 4 and
        // return.
        if (++stays != 3) return;
        Collider& target = own ? *GetComponent<Collider>() : other;
        if (byDeactivation) {
            target.GetGameObject().SetActive(false);
        } else {
            target.SetEnabled(false);
        }
    }
    bool own;
    bool byDeactivation;
    int stays = 0;
};

// One way to end a contact and the side it happens to. The test calls the side that is switched
// off going and the one that is left staying.
struct SwitchCase {
    const char* name;
    SwitchOff how;
    bool shipSide;  // whose collider goes off: the ship's (the body) or the gate's (static)
};

class SwitchedOff : public ::testing::TestWithParam<SwitchCase> {};

// Ship and gate share one place and do not move, so the contact would last as long as the test
// runs. Whatever ends it has to come from the switch-off, and the overlap is still there
// afterwards to tempt a new enter.
TEST_P(SwitchedOff, OtherSideGetsExitAtOnceAndNothingMoreHappens) {
    const SwitchCase& c = GetParam();
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& holder = t.Object("holder", Vec3(0));
    // The holder is made the parent of the side that will go, so deactivating it takes that side
    // down and leaves the other alone.
    GameObject& gate = t.Object("gate", Vec3(0), c.shipSide ? nullptr : &holder.GetTransform());
    t.Box(gate, Vec3(10.0f), true);
    gate.AddComponent<ContactJournal>(&journal);
    GameObject& ship = t.Object("ship", Vec3(0), c.shipSide ? &holder.GetTransform() : nullptr);
    t.Box(ship, Vec3(1.0f));
    ship.AddComponent<ContactJournal>(&journal);
    t.Body(ship);
    GameObject& going = c.shipSide ? ship : gate;
    GameObject& staying = c.shipSide ? gate : ship;
    // The Switchers are in place from the first step, so they count from the first stay. In the
    // OtherHandler case the hook runs on the staying side and deactivates its partner, so the
    // contact being delivered loses its other end halfway through.
    if (c.how == SwitchOff::OwnHandler) going.AddComponent<Switcher>(true, false);
    if (c.how == SwitchOff::OtherHandler) staying.AddComponent<Switcher>(false, true);

    // Step 1 brings the enter, steps 2 and 3 a stay each. The Switchers have counted two stays by
    // now and act in step 4, which the handler cases run below.
    t.Steps(3);
    // Right for the cases that run no further step: their exit carries the number of the step just
    // finished. The cases that run one more read the count again after it.
    long long offAt = t.world.GetTime().FixedStepCount();
    switch (c.how) {
        case SwitchOff::DisableCollider:
            going.GetComponent<Collider>()->SetEnabled(false);
            break;
        case SwitchOff::DeactivateObject:
            going.SetActive(false);
            break;
        case SwitchOff::DeactivateParent:
            holder.SetActive(false);
            break;
        case SwitchOff::RemoveComponent:
            t.world.Destroy(*going.GetComponent<Collider>());
            t.Steps(1);  // removed at the end of the frame
            offAt = t.world.GetTime().FixedStepCount();
            break;
        case SwitchOff::OwnHandler:
        case SwitchOff::OtherHandler:
            t.Steps(1);  // off at the third stay, in the step's delivery
            offAt = t.world.GetTime().FixedStepCount();
            break;
    }
    // Taken once the exit is in, so the five steps that follow must add nothing: no second exit
    // and no new enter.
    const std::size_t linesAtOff = journal.size();
    t.Steps(5);
    EXPECT_EQ(journal.size(), linesAtOff) << "nothing after the switch-off";

    const std::string goingName = going.Name();
    const std::string stayingName = staying.Name();
    std::vector<std::string> goingLines = Of(journal, goingName);
    std::vector<std::string> stayingLines = Of(journal, stayingName);
    ASSERT_FALSE(stayingLines.empty());
    EXPECT_EQ(stayingLines.back(), stayingName + ".TriggerExit " + goingName);
    EXPECT_EQ(std::count(stayingLines.begin(), stayingLines.end(), stayingName + ".TriggerExit " + goingName), 1);
    // The last line of the whole journal is the staying side's exit. Had the end been noticed a
    // step later, its number would be one higher.
    EXPECT_EQ(StepOf(journal.back()), offAt) << "the exit comes at once, in the step it was switched off";
    EXPECT_EQ(std::count(goingLines.begin(), goingLines.end(), goingName + ".TriggerExit " + stayingName), 0)
        << "the side that was switched off gets no exit";
    EXPECT_EQ(std::count(goingLines.begin(), goingLines.end(), goingName + ".TriggerEnter " + stayingName), 1);
    EXPECT_EQ(std::count(stayingLines.begin(), stayingLines.end(), stayingName + ".TriggerEnter " + goingName), 1);
    // Four is the enter, the stays of steps 2 and 3, and the exit. The handler cases run a fourth
    // step and may hold one stay more.
    EXPECT_GE(stayingLines.size(), 4u) << "enter, stays, exit";
}

// The four handler rows cross who goes with whose hook does it, so a contact is cut from either
// end, once with the moving side gone and once with the static one.
INSTANTIATE_TEST_SUITE_P(Table, SwitchedOff,
                         ::testing::Values(SwitchCase{"ShipColliderDisabled", SwitchOff::DisableCollider, true},
                                           SwitchCase{"GateColliderDisabled", SwitchOff::DisableCollider, false},
                                           SwitchCase{"ShipDeactivated", SwitchOff::DeactivateObject, true},
                                           SwitchCase{"GateDeactivated", SwitchOff::DeactivateObject, false},
                                           SwitchCase{"ShipParentDeactivated", SwitchOff::DeactivateParent, true},
                                           SwitchCase{"GateColliderRemoved", SwitchOff::RemoveComponent, false},
                                           SwitchCase{"ShipOffInItsOwnHandler", SwitchOff::OwnHandler, true},
                                           SwitchCase{"GateOffInItsOwnHandler", SwitchOff::OwnHandler, false},
                                           SwitchCase{"ShipOffInTheGatesHandler", SwitchOff::OtherHandler, true},
                                           SwitchCase{"GateOffInTheShipsHandler", SwitchOff::OtherHandler, false}),
                         CaseName());

// Steps 1 and 2 give enter and stay, the switch-off gives the exit at once, and steps 3 and 4 give
// nothing. After the collider is switched on again, step 5 finds the overlap as a new contact, so
// it brings an enter and not a resumed stay, and step 6 brings the stay.
TEST(Contacts, SwitchedBackOnEntersAgain) {
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& gate = t.Object("gate", Vec3(0));
    BoxCollider& trigger = t.Box(gate, Vec3(10.0f), true);
    GameObject& ship = t.Object("ship", Vec3(0));
    t.Box(ship, Vec3(1.0f));
    ship.AddComponent<ContactJournal>(&journal);
    t.Body(ship);
    t.Steps(2);
    trigger.SetEnabled(false);
    t.Steps(2);
    trigger.SetEnabled(true);
    t.Steps(2);
    EXPECT_EQ(Of(journal, "ship"),
              (std::vector<std::string>{"ship.TriggerEnter gate", "ship.TriggerStay gate", "ship.TriggerExit gate",
                                        "ship.TriggerEnter gate", "ship.TriggerStay gate"}));
}

// ---- Destruction ------------------------------------------------------------------------------

struct DestroyCase {
    const char* name;
    double frameAfterDestroy;  // 0.001 s runs no step: the removal at the frame's end ends the contacts
    bool destroyParent;
};

class Destroyed : public ::testing::TestWithParam<DestroyCase> {};

// Two contacts exist before the destruction: the crate resting on the floor, a collision, and the
// piece reaching 0.3 into it, a trigger contact. Destroying the piece may end just the second;
// destroying the crate takes its child along and ends both. The lines have to be the same whether
// a step or the removal comes first.
TEST_P(Destroyed, ContactsEndAndTheDestroyedSideHearsNothing) {
    const DestroyCase& c = GetParam();
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& floor = t.Object("floor", Vec3(0, -0.5f, 0));
    t.Box(floor, Vec3(20, 1, 20));
    floor.AddComponent<ContactJournal>(&journal);
    GameObject& crate = t.Object("crate", Vec3(0, 0.5f, 0));
    t.Box(crate, Vec3(1.0f));
    t.Body(crate).SetUseGravity(true);
    crate.AddComponent<ContactJournal>(&journal);
    GameObject& piece = t.Object("piece", Vec3(0, 0, 0), &crate.GetTransform());  // reaches into the floor
    t.Sphere(piece, 0.3f, true);
    piece.AddComponent<ContactJournal>(&journal);
    t.Steps(3);

    // The plain reference must not be used once the frame has removed the object. The Ref turns
    // false instead, so it can still be asked.
    Ref<GameObject> gone(piece);
    t.world.Destroy(c.destroyParent ? crate : piece);
    const std::size_t before = journal.size();
    t.world.Frame(c.frameAfterDestroy);
    EXPECT_FALSE(gone) << "removed at the end of the frame";
    t.Steps(3);

    std::vector<std::string> after(journal.begin() + static_cast<std::ptrdiff_t>(before), journal.end());
    std::vector<std::string> expected{"floor.TriggerExit piece"};
    // Just the floor's lines are listed, because the destroyed objects hear nothing. A line that
    // begins with piece, or with crate when the parent goes, makes the comparison fail.
    if (c.destroyParent) expected.insert(expected.begin(), "floor.CollisionExit crate");
    std::vector<std::string> seen;
    for (const std::string& line : after) seen.push_back(line.substr(0, line.find(" @")));
    // Both lists are sorted because the order of the two exits is left open. Duplicates survive
    // the sort, so an exit sent twice still fails.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    // Stays are dropped just when the crate lives on. With the crate destroyed, a stay that names
    // it would come from a contact that should be over, so it is left in to fail the comparison.
    if (!c.destroyParent) {
        // The crate goes on resting on the floor.
        std::erase(seen, "floor.CollisionStay crate");
        std::erase(seen, "crate.CollisionStay floor");
    }
    EXPECT_EQ(seen, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Destroyed,
                         ::testing::Values(DestroyCase{"EndedByTheRemoval", 0.001, false},
                                           DestroyCase{"EndedAtTheNextStep", Time::FixedStepSeconds, false},
                                           DestroyCase{"ParentEndedByTheRemoval", 0.001, true},
                                           DestroyCase{"ParentEndedAtTheNextStep", Time::FixedStepSeconds, true}),
                         CaseName());

// ---- What a collision tells -------------------------------------------------------------------

class CollisionRecorder : public Component {
public:
    // Keeps the details of the first enter alone, so a later touch cannot overwrite the impact,
    // while enters goes on counting. The contact points are copied into a vector of its own, so
    // the test can read them after the steps have run.
    void OnCollisionEnter(const Collision& collision) override {
        ++enters;
        if (enters > 1) return;
        other = collision.gameObject;
        otherBody = collision.rigidbody;
        self = collision.thisCollider;
        normal = collision.normal;
        relativeVelocity = collision.relativeVelocity;
        points.assign(collision.contacts.begin(), collision.contacts.end());
    }
    void OnCollisionStay(const Collision& collision) override {
        ++stays;
        // The count from the latest stay, not a sum over them.
        stayPoints = collision.contacts.size();
    }
    int enters = 0;
    int stays = 0;
    std::size_t stayPoints = 0;
    GameObject* other = nullptr;
    Rigidbody* otherBody = nullptr;
    Collider* self = nullptr;
    Vec3 normal{0.0f};
    Vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> points;
};

// The crate's underside starts 0.1 above the floor, and at speed 6 it covers 0.12 in a step, so it
// arrives within the first one. Gravity is not switched on, so it arrives at exactly the speed it
// was given.
TEST(Contacts, CollisionTellsPointsNormalAndImpactSpeed) {
    PhysicsTestWorld t;
    GameObject& floor = t.Object("floor", Vec3(0, -0.5f, 0));
    t.Box(floor, Vec3(20, 1, 20));
    CollisionRecorder& floorSide = floor.AddComponent<CollisionRecorder>();
    GameObject& crate = t.Object("crate", Vec3(0, 0.5f + 0.1f, 0));
    BoxCollider& crateCollider = t.Box(crate, Vec3(1.0f));
    Rigidbody& body = t.Body(crate);
    body.SetVelocity(Vec3(0, -6, 0));
    CollisionRecorder& crateSide = crate.AddComponent<CollisionRecorder>();
    t.Steps(30);

    EXPECT_EQ(crateSide.enters, 1);
    EXPECT_EQ(floorSide.enters, 1);
    EXPECT_GE(crateSide.stays, 3);
    EXPECT_GE(crateSide.stayPoints, 1u);
    EXPECT_EQ(crateSide.other, &floor);
    // The floor has a collider but no body, so the crate sees null here, while the floor sees the
    // crate's body.
    EXPECT_EQ(crateSide.otherBody, nullptr);
    EXPECT_EQ(crateSide.self, &crateCollider);
    EXPECT_EQ(floorSide.otherBody, &body);
    // The normal points toward the side that hears the hook, so the two sides get opposite signs.
    EXPECT_NEAR(crateSide.normal.y, 1.0f, 1e-3f) << "pushes the crate up";
    EXPECT_NEAR(floorSide.normal.y, -1.0f, 1e-3f);
    // This is the other side's velocity less the listener's own: 0 - (-6) = 6 for the crate and -6
    // - 0 = -6 for the floor. It is the speed before the impact, not what is left after it.
    EXPECT_NEAR(crateSide.relativeVelocity.y, 6.0f, 1e-3f) << "the floor comes at the crate at 6";
    EXPECT_NEAR(floorSide.relativeVelocity.y, -6.0f, 1e-3f);
    ASSERT_FALSE(crateSide.points.empty());
    // The points lie near the floor's surface at y = 0 and within the crate's half size of 0.5 in
    // x. A separation above zero is accepted up to ContactOffset, because a contact may be
    // reported slightly before the surfaces meet.
    for (const ContactPoint& point : crateSide.points) {
        EXPECT_NEAR(point.point.y, 0.0f, 0.05f);
        EXPECT_LE(point.separation, PhysicsWorld::ContactOffset);
        EXPECT_LE(std::fabs(point.point.x), 0.5f + 1e-3f);
    }
}

// ---- Who may touch ----------------------------------------------------------------------------

enum class Side { Static, Kinematic, Dynamic };

struct PairCase {
    const char* name;
    Side first;
    bool firstTrigger;
    Side second;
    bool secondTrigger;
    const char* expectedEnter;  // the first side's first hook, or "" for none
};

class WhoTouches : public ::testing::TestWithParam<PairCase> {};

TEST_P(WhoTouches, ARigidBodyOnOneSideIsNeeded) {
    const PairCase& c = GetParam();
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    // Static means no Rigidbody at all; the other two kinds get one and differ in its kinematic
    // flag.
    auto make = [&](const char* name, Side side, bool trigger, float x) -> GameObject& {
        GameObject& object = t.Object(name, Vec3(x, 0, 0));
        t.Box(object, Vec3(2.0f), trigger);
        object.AddComponent<ContactJournal>(&journal);
        if (side != Side::Static) t.Body(object).SetKinematic(side == Side::Kinematic);
        return object;
    };
    make("first", c.first, c.firstTrigger, 0.0f);
    make("second", c.second, c.secondTrigger, 1.0f);  // overlapping by one unit
    t.Steps(2);
    std::vector<std::string> lines = Of(journal, "first");
    if (std::string(c.expectedEnter).empty()) {
        // gtest evaluates the streamed part on failure alone, so front() is not called on the
        // empty list this branch expects.
        EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), std::string("first.") + c.expectedEnter + " second");
    }
}

// Read together, the rows give two rules. A pair with a trigger reports once one side has a body,
// and a kinematic one is enough. Two solids report a collision when one of them is dynamic; static
// and kinematic solids stay silent among themselves, however they overlap.
INSTANTIATE_TEST_SUITE_P(
    Table, WhoTouches,
    ::testing::Values(PairCase{"StaticStatic", Side::Static, false, Side::Static, false, ""},
                      PairCase{"StaticTriggerStatic", Side::Static, true, Side::Static, false, ""},
                      PairCase{"StaticTriggerKinematic", Side::Static, true, Side::Kinematic, false, "TriggerEnter"},
                      PairCase{"StaticKinematicSolid", Side::Static, false, Side::Kinematic, false, ""},
                      PairCase{"KinematicKinematicSolid", Side::Kinematic, false, Side::Kinematic, false, ""},
                      PairCase{"KinematicTriggerKinematic", Side::Kinematic, true, Side::Kinematic, false,
                               "TriggerEnter"},
                      PairCase{"StaticDynamic", Side::Static, false, Side::Dynamic, false, "CollisionEnter"},
                      PairCase{"KinematicDynamic", Side::Kinematic, false, Side::Dynamic, false, "CollisionEnter"},
                      PairCase{"TriggerTriggerDynamic", Side::Static, true, Side::Dynamic, true, "TriggerEnter"}),
    CaseName());

// ---- Hooks that change the world while events are delivered -----------------------------------

class Collector : public Component {
public:
    // Keeps a pointer to the test's list, which has to outlive the use of this component.
    explicit Collector(std::vector<std::string>* into) : lines(into) {}
    void OnTriggerEnter(Collider& other) override {
        // Written before the switch-off, because that brings the exit into the same list right
        // away.
        lines->push_back("enter " + other.Name());
        // Everything at once: switch the pickup off, destroy it, push, query.
        other.SetEnabled(false);
        // The removal waits for the end of the frame, so the object can still be used in this
        // hook. It is the SetEnabled above that takes the pickup out of contacts and queries at
        // once.
        GetWorld().Destroy(other.GetGameObject());
        GetComponent<Rigidbody>()->AddForce(Vec3(0, 0, 1), ForceMode::Impulse);
        // Adds up over the calls. The query runs in the middle of the delivery and has to leave
        // out the pickups already switched off, this one included.
        seen += static_cast<int>(
            GetWorld().GetSystem<PhysicsWorld>().OverlapSphere(GetTransform().Position(), 3.0f).size());
    }
    void OnTriggerExit(Collider& other) override { lines->push_back("exit " + other.Name()); }
    std::vector<std::string>* lines;
    int seen = 0;
};

// The pickups stand at x = 0, 0.3, 0.6 and 0.9 with radius 1, so the four of them overlap the ship
// in the first step and their enters are due in the same delivery. The hook for one changes the
// world while the others are still waiting.
TEST(Contacts, HooksMaySwitchOffDestroyPushAndQueryWhileEventsGoOut) {
    std::vector<std::string> lines;
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& ship = t.Object("ship", Vec3(0));
    t.Box(ship, Vec3(1.0f));
    Rigidbody& body = t.Body(ship);
    Collector& collector = ship.AddComponent<Collector>(&lines);
    for (int i = 0; i < 4; ++i) {
        GameObject& pickup = t.Object("pickup" + std::to_string(i), Vec3(0.3f * i, 0, 0));
        t.Sphere(pickup, 1.0f, true);
        pickup.AddComponent<ContactJournal>(&journal);
    }
    t.Steps(4);
    // Four enters and four exits. It is an ASSERT because the loop below reads the lines in pairs.
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t i = 0; i < lines.size(); i += 2) {
        EXPECT_EQ(lines[i].substr(0, 6), "enter ");
        // The name comes from the enter line, after the six characters of "enter ", and not from
        // the index, so the pickups may be served in any order.
        EXPECT_EQ(lines[i + 1], "exit " + lines[i].substr(6)) << "its exit comes at once";
    }
    EXPECT_TRUE(journal.empty()) << "a pickup switched off before its turn hears nothing";
    // Four impulses of 1, each adding 1 to the speed, so none given during the delivery is lost or
    // applied twice.
    EXPECT_NEAR(body.Velocity().z, 4.0f, 1e-4f);
    // The 1 in each bracket is the ship. The first hook still finds three pickups, the next two,
    // then one, then none: 4 + 3 + 2 + 1 = 10.
    EXPECT_EQ(collector.seen, (1 + 3) + (1 + 2) + (1 + 1) + (1 + 0))
        << "each query sees the ship and the pickups still on";
}

class ShipBreaker : public Component {
public:
    void OnTriggerEnter(Collider& other) override { other.GetGameObject().SetActive(false); }
};

// The three mines overlap the ship from the first step, and each would switch it off in its enter.
// The ship has no journal, so the lines are those of the mines.
TEST(Contacts, AnOtherSideSwitchedOffMidwayEndsItsOtherContacts) {
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& ship = t.Object("ship", Vec3(0));
    t.Box(ship, Vec3(1.0f));
    t.Body(ship);
    for (int i = 0; i < 3; ++i) {
        GameObject& mine = t.Object("mine" + std::to_string(i), Vec3(0.2f * i, 0, 0));
        t.Sphere(mine, 1.0f, true);
        mine.AddComponent<ContactJournal>(&journal);
        mine.AddComponent<ShipBreaker>();
    }
    t.Steps(3);
    // One mine's enter switches the ship off; the ship's contacts with the others end there.
    int enters = 0;
    int exits = 0;
    for (const std::string& line : journal) {
        // Cuts out the text between the dot and the first space. In "mine0.TriggerEnter ship" the
        // dot is at 5 and the space at 18, which gives 18 - 5 - 1 = 12 characters, "TriggerEnter".
        const std::string hook = line.substr(line.find('.') + 1, line.find(' ') - line.find('.') - 1);
        if (hook == "TriggerEnter") ++enters;
        if (hook == "TriggerExit") ++exits;
        EXPECT_TRUE(hook == "TriggerEnter" || hook == "TriggerExit") << line;
    }
    // Which mine comes first is left open, so the test counts hooks and does not name the mine.
    EXPECT_EQ(enters, 1) << "the other mines' enters were due after the ship went";
    EXPECT_EQ(exits, 1) << "only a side that heard the enter hears the exit";
}

// Both journals sit on the same object and share one contact; they differ in the enabled flag
// alone. The disabled one stays empty without holding the hooks back from its neighbour.
TEST(Contacts, DisabledComponentsGetNoHooks) {
    std::vector<std::string> journal;
    PhysicsTestWorld t;
    GameObject& gate = t.Object("gate", Vec3(0));
    t.Box(gate, Vec3(4.0f), true);
    GameObject& ship = t.Object("ship", Vec3(0));
    t.Box(ship, Vec3(1.0f));
    t.Body(ship);
    ContactJournal& off = ship.AddComponent<ContactJournal>(&journal);
    off.SetEnabled(false);
    std::vector<std::string> heard;
    ship.AddComponent<ContactJournal>(&heard);
    t.Steps(2);
    EXPECT_TRUE(journal.empty());
    // An enter from the first step and a stay from the second.
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
}  // namespace starlane
