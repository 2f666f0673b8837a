#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

// Expected values are worked out by hand with the engine's conventions: left-handed, y up, z forward;
// a turn of +90 degrees about y takes +z to +x, about x takes +z to -y, about z takes +x to +y; Euler
// angles apply z first, then x, then y. A point under a parent is scaled, then rotated, then moved.
namespace starlane {
namespace {

constexpr float Tolerance = 1e-4f;
constexpr float DegreesTolerance = 1e-3f;

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float tolerance = Tolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Euler angles compared component by component, and each in [0, 360).
::testing::AssertionResult SameAngles(const Vec3& actual, const Vec3& expected) {
    for (int i = 0; i < 3; ++i) {
        if (!(actual[i] >= 0.0f && actual[i] < 360.0f)) {
            return ::testing::AssertionFailure() << "axis " << i << " reads " << actual[i] << ", outside [0, 360)";
        }
    }
    return Near(actual, expected, DegreesTolerance);
}

Transform& Place(World& world, const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale,
                 Transform* parent = nullptr, const std::string& name = "object") {
    Transform& transform = world.CreateObject(name, parent).GetTransform();
    transform.SetLocalPosition(position);
    transform.SetLocalEulerAngles(eulerDegrees);
    transform.SetLocalScale(scale);
    return transform;
}

TEST(Transform, WorldPositionUnderTurnedAndScaledParent) {
    struct Case {
        const char* name;
        Vec3 parentPosition, parentEuler, parentScale, localPosition;
        Vec3 worldPosition;
    };
    const Case cases[] = {
        {"quarter turn about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {"moved, turned about y, scaled unevenly", {10, 0, 0}, {0, 90, 0}, {2, 3, 4}, {1, 1, 1}, {14, 3, -2}},
        {"pitched down, scaled evenly", {0, 5, 0}, {90, 0, 0}, {2, 2, 2}, {0, 0, 3}, {0, -1, 0}},
        {"rolled about z, stretched along y", {0, 0, 0}, {0, 0, 90}, {1, 2, 1}, {1, 1, 0}, {-2, 1, 0}},
        // x before y: pitching +z down to -y first, the yaw then leaves it there.
        {"pitch then yaw", {0, 0, 0}, {90, 90, 0}, {1, 1, 3}, {0, 0, 1}, {0, -3, 0}},
        // z before y: rolling +x up to +y first, the yaw then leaves it there.
        {"roll then yaw", {1, 2, 3}, {0, 90, 90}, {2, 1, 1}, {1, 0, 0}, {1, 4, 3}},
    };
    World world(testing::QuietSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = Place(world, c.parentPosition, c.parentEuler, c.parentScale);
        Transform& child = Place(world, c.localPosition, {0, 0, 0}, {1, 1, 1}, &parent);
        EXPECT_TRUE(Near(child.Position(), c.worldPosition));
        EXPECT_TRUE(Near(parent.TransformPoint(c.localPosition), c.worldPosition));

        // The way back: a world position set under the parent becomes the local one.
        Transform& placed = world.CreateObject("placed", &parent).GetTransform();
        placed.SetPosition(c.worldPosition);
        EXPECT_TRUE(Near(placed.LocalPosition(), c.localPosition));
        EXPECT_TRUE(Near(parent.InverseTransformPoint(c.worldPosition), c.localPosition));
    }
}

// The inverse is kept between reads: every move of the object or of a parent above it must reach it.
TEST(Transform, WorldToLocalFollowsEveryMoveAbove) {
    World world(testing::QuietSettings());
    Transform& top = Place(world, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, nullptr, "top");
    Transform& parent = Place(world, {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, &top, "parent");
    Transform& child = world.CreateObject("child", &parent).GetTransform();
    const Vec3 target(3, 4, 5);
    struct Move {
        const char* name;
        void (*apply)(Transform& top, Transform& parent);
    };
    const Move moves[] = {
        {"as placed", [](Transform&, Transform&) {}},
        {"parent moved",
         [](Transform&, Transform& p) {
             p.SetLocalPosition({-4, 2, 1});
         }},
        {"parent turned",
         [](Transform&, Transform& p) {
             p.SetLocalEulerAngles({30, 0, 60});
         }},
        {"parent scaled",
         [](Transform&, Transform& p) {
             p.SetLocalScale({1, 3, 0.5f});
         }},
        {"top moved",
         [](Transform& t, Transform&) {
             t.SetPosition({0, 7, 0});
         }},
        {"top turned",
         [](Transform& t, Transform&) {
             t.SetEulerAngles({0, 0, 90});
         }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        move.apply(top, parent);
        child.SetPosition(target);
        EXPECT_TRUE(Near(child.Position(), target));
        EXPECT_TRUE(Near(parent.TransformPoint(parent.InverseTransformPoint(target)), target));
        const Mat4 product = parent.WorldToLocalMatrix() * parent.LocalToWorldMatrix();
        for (int column = 0; column < 4; ++column) {
            EXPECT_TRUE(Near(Vec3(product[column]), Vec3(Mat4(1.0f)[column]))) << "column " << column;
        }
    }
}

// Physics results depend on every bit of the world matrices: they must be glm's composition
// (translate * rotate * scale, under the parent's matrix) exactly, signed zeros included.
TEST(Transform, MatrixIsGlmsCompositionBitForBit) {
    World world(testing::QuietSettings());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> span(-50.0f, 50.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float odd[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, 3e7f};
    auto pick = [&](int i) { return i % 3 == 0 ? odd[(i / 3) % 6] : span(random); };
    Transform* parent = nullptr;
    Mat4 parentExpected(1.0f);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        Transform& transform = world.CreateObject("object", parent).GetTransform();
        const Vec3 position(pick(i), pick(i + 1), pick(i + 2));
        const Quat rotation = glm::normalize(Quat(unit(random), unit(random), unit(random), unit(random)));
        const Vec3 scale(pick(i + 1) * 0.1f, 1.0f, i % 2 ? -2.0f : 0.5f);
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        transform.SetLocalScale(scale);
        const Mat4 local = glm::translate(Mat4(1.0f), transform.LocalPosition()) *
                           glm::mat4_cast(transform.LocalRotation()) * glm::scale(Mat4(1.0f), scale);
        const Mat4 expected = parent ? parentExpected * local : local;
        EXPECT_EQ(std::memcmp(&transform.LocalToWorldMatrix(), &expected, sizeof(Mat4)), 0);
        // Chains of up to four, then a new root.
        parent = i % 4 == 3 ? nullptr : &transform;
        parentExpected = expected;
    }
}

TEST(Transform, ChainOfParentsComposesAndFollowsItsTop) {
    World world(testing::QuietSettings());
    Transform& top = Place(world, {0, 0, 10}, {0, 90, 0}, {2, 2, 2});
    Transform& middle = Place(world, {1, 0, 0}, {90, 0, 0}, {1, 1, 3}, &top);
    Transform& leaf = Place(world, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, &middle);

    // In the middle's space (0,0,1) -> scaled (0,0,3) -> pitched (0,-3,0) -> moved (1,-3,0);
    // in the top's: scaled (2,-6,0) -> turned (0,-6,-2) -> moved (0,-6,8).
    EXPECT_TRUE(Near(leaf.Position(), {0, -6, 8}));
    // World rotation is yaw 90 after pitch 90; scale does not bend it.
    EXPECT_TRUE(Near(leaf.Forward(), {0, -1, 0}));
    EXPECT_TRUE(Near(leaf.Up(), {1, 0, 0}));
    EXPECT_TRUE(Near(leaf.Right(), {0, 0, -1}));
    EXPECT_TRUE(Near(leaf.LossyScale(), {2, 2, 6}));

    top.SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(leaf.Position(), {0, -6, -2})) << "a moved top carries the whole chain";
    top.SetLocalScale({1, 1, 1});
    EXPECT_TRUE(Near(leaf.Position(), {0, -3, -1}));
}

TEST(Transform, SetParentKeepsTheWorldPlacementUnderTurnedScaledParent) {
    World world(testing::QuietSettings());
    Transform& parent = Place(world, {10, 0, 0}, {0, 90, 0}, {2, 3, 4}, nullptr, "parent");
    Transform& child = Place(world, {14, 3, -2}, {0, 180, 0}, {4, 6, 8}, nullptr, "child");

    child.SetParent(&parent);
    // (14,3,-2) - (10,0,0) = (4,3,-2), turned back a quarter about y (2,3,4), divided by the scale.
    EXPECT_TRUE(Near(child.LocalPosition(), {1, 1, 1}));
    EXPECT_TRUE(SameAngles(child.LocalEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(child.LocalScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.Position(), {14, 3, -2}));
    EXPECT_TRUE(SameAngles(child.EulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(child.LossyScale(), {4, 6, 8}));
    EXPECT_EQ(child.Parent(), &parent);
    ASSERT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(&parent.GetChild(0), &child);

    // Back to the root: the world values become the local ones.
    child.SetParent(nullptr);
    EXPECT_EQ(parent.ChildCount(), 0);
    EXPECT_TRUE(Near(child.LocalPosition(), {14, 3, -2}));
    EXPECT_TRUE(SameAngles(child.LocalEulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(child.LocalScale(), {4, 6, 8}));
}

TEST(Transform, SetParentWithoutKeepingTheWorldPlacementKeepsTheLocalValues) {
    World world(testing::QuietSettings());
    Transform& parent = Place(world, {10, 0, 0}, {0, 90, 0}, {2, 3, 4}, nullptr, "parent");
    Transform& other = Place(world, {0, 0, -5}, {0, 0, 0}, {1, 1, 1}, nullptr, "other");
    Transform& child = Place(world, {1, 1, 1}, {0, 90, 0}, {1, 2, 1}, nullptr, "child");

    child.SetParent(&parent, false);
    EXPECT_TRUE(Near(child.LocalPosition(), {1, 1, 1}));
    EXPECT_TRUE(Near(child.Position(), {14, 3, -2}));
    EXPECT_TRUE(SameAngles(child.EulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 6, 4}));

    child.SetParent(&other, false);
    EXPECT_TRUE(Near(child.Position(), {1, 1, -4}));
    EXPECT_TRUE(SameAngles(child.EulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(child.LossyScale(), {1, 2, 1}));
    EXPECT_EQ(parent.ChildCount(), 0);
}

TEST(Transform, RotateTurnsAboutLocalOrWorldAxes) {
    // Self turns about the object's own axes (applied after its rotation), World about the world's
    // (applied before it, whatever the parent).
    struct Case {
        const char* name;
        Vec3 parentEuler, startEuler;
        Vec3 axis;
        Space space;
        Vec3 forward, up;
    };
    const Case cases[] = {
        {"self pitch after a yaw", {0, 0, 0}, {0, 90, 0}, {1, 0, 0}, Space::Self, {0, -1, 0}, {1, 0, 0}},
        {"world pitch after a yaw", {0, 0, 0}, {0, 90, 0}, {1, 0, 0}, Space::World, {1, 0, 0}, {0, 0, 1}},
        {"self roll after a yaw", {0, 0, 0}, {0, 90, 0}, {0, 0, 1}, Space::Self, {1, 0, 0}, {0, 0, 1}},
        {"world roll after a yaw", {0, 0, 0}, {0, 90, 0}, {0, 0, 1}, Space::World, {0, 1, 0}, {-1, 0, 0}},
        {"self pitch under a yawed parent", {0, 90, 0}, {0, 0, 0}, {1, 0, 0}, Space::Self, {0, -1, 0}, {1, 0, 0}},
        {"world pitch under a yawed parent", {0, 90, 0}, {0, 0, 0}, {1, 0, 0}, Space::World, {1, 0, 0}, {0, 0, 1}},
    };
    World world(testing::QuietSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = Place(world, {0, 0, 0}, c.parentEuler, {1, 1, 1});
        // The same quarter turn through both overloads: Euler angles and axis with angle.
        Transform& byEuler = Place(world, {0, 0, 0}, c.startEuler, {1, 1, 1}, &parent);
        byEuler.Rotate(c.axis * 90.0f, c.space);
        Transform& byAxis = Place(world, {0, 0, 0}, c.startEuler, {1, 1, 1}, &parent);
        byAxis.Rotate(c.axis, 90.0f, c.space);
        for (const Transform* turned : {&byEuler, &byAxis}) {
            EXPECT_TRUE(Near(turned->Forward(), c.forward));
            EXPECT_TRUE(Near(turned->Up(), c.up));
        }
    }
}

TEST(Transform, WorldTurnsStackBeforeSelfTurnsStackAfter) {
    // Rotation y40 * x30 * z20 is Euler (30, 40, 20): world turns reach it applied z, x, y; self
    // turns applied y, x, z.
    World world(testing::QuietSettings());
    Transform& worldTurns = world.CreateObject("world turns").GetTransform();
    worldTurns.Rotate(Vec3(0, 0, 20), Space::World);
    worldTurns.Rotate(Vec3(30, 0, 0), Space::World);
    worldTurns.Rotate(Vec3(0, 40, 0), Space::World);
    EXPECT_TRUE(SameAngles(worldTurns.EulerAngles(), {30, 40, 20}));

    Transform& selfTurns = world.CreateObject("self turns").GetTransform();
    selfTurns.Rotate(Vec3(0, 40, 0), Space::Self);
    selfTurns.Rotate(Vec3(30, 0, 0), Space::Self);
    selfTurns.Rotate(Vec3(0, 0, 20), Space::Self);
    EXPECT_TRUE(SameAngles(selfTurns.EulerAngles(), {30, 40, 20}));

    Transform& once = world.CreateObject("one turn").GetTransform();
    once.Rotate(Vec3(30, 40, 20));
    EXPECT_TRUE(SameAngles(once.EulerAngles(), {30, 40, 20})) << "one Euler turn applies z, then x, then y";
}

TEST(Transform, RotateAroundMovesAndTurns) {
    struct Case {
        const char* name;
        Vec3 startPosition, startEuler, point, axis;
        float degrees;
        Vec3 position, forward, up;
    };
    const Case cases[] = {
        {"quarter turn about y", {5, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 90, {1, 0, -4}, {1, 0, 0}, {0, 1, 0}},
        {"about x, axis not of unit length",
         {0, 2, 3},
         {0, 0, 0},
         {0, 2, 0},
         {2, 0, 0},
         90,
         {0, -1, 0},
         {0, -1, 0},
         {0, 0, 1}},
        {"about -y, half turn", {3, 0, 4}, {0, 0, 0}, {0, 0, 0}, {0, -1, 0}, 180, {-3, 0, -4}, {0, 0, -1}, {0, 1, 0}},
        // The turn comes before the object's own rotation, as a world-space Rotate.
        {"a yawed object pitched about x",
         {0, 0, 2},
         {0, 90, 0},
         {0, 0, 0},
         {1, 0, 0},
         90,
         {0, -2, 0},
         {1, 0, 0},
         {0, 0, 1}},
        {"about its own position", {2, 2, 2}, {0, 0, 0}, {2, 2, 2}, {0, 0, 1}, 90, {2, 2, 2}, {0, 0, 1}, {-1, 0, 0}},
    };
    World world(testing::QuietSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& turned = Place(world, c.startPosition, c.startEuler, {1, 1, 1});
        turned.RotateAround(c.point, c.axis, c.degrees);
        EXPECT_TRUE(Near(turned.Position(), c.position));
        EXPECT_TRUE(Near(turned.Forward(), c.forward));
        EXPECT_TRUE(Near(turned.Up(), c.up));
    }
}

TEST(Transform, RotateAroundWorksInWorldSpaceUnderScaledParent) {
    World world(testing::QuietSettings());
    Transform& parent = Place(world, {10, 0, 0}, {0, 90, 0}, {2, 2, 2});
    Transform& child = Place(world, {1, 0, 0}, {0, 0, 0}, {1, 1, 1}, &parent);
    ASSERT_TRUE(Near(child.Position(), {10, 0, -2}));

    child.RotateAround({10, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(child.Position(), {8, 0, 0}));
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 0, -1}));
    EXPECT_TRUE(Near(child.Forward(), {0, 0, -1}));
    EXPECT_TRUE(SameAngles(child.LocalEulerAngles(), {0, 90, 0}));
}

TEST(Transform, SetParentRefusesItsOwnSubtree) {
    // A chain a -> b -> c; each move puts an object under itself or one of its descendants.
    struct Case {
        int mover, newParent;  // 0 a, 1 b, 2 c
    };
    const Case cases[] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}};
    const char* names[] = {"a", "b", "c"};
    // Keeping the local values first: should the guard ever let a cycle through, that path
    // reports it, where keeping the world placement would walk up the cycle for ever.
    for (const Case& move : cases) {
        for (bool keepWorld : {false, true}) {
            std::string refusal = std::string("\"") + names[move.mover] + "\" under \"" + names[move.newParent] + "\"";
            SCOPED_TRACE(refusal + (keepWorld ? ", keeping the world placement" : ", keeping the local values"));
            World world(testing::QuietSettings());
            Transform& a = Place(world, {1, 0, 0}, {0, 90, 0}, {2, 2, 2}, nullptr, "a");
            Transform& b = Place(world, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, &a, "b");
            Transform& c = Place(world, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, &b, "c");
            Transform* chain[] = {&a, &b, &c};

            chain[move.mover]->SetParent(chain[move.newParent], keepWorld);
            ASSERT_EQ(a.Parent(), nullptr);
            ASSERT_EQ(b.Parent(), &a);
            ASSERT_EQ(c.Parent(), &b);
            EXPECT_EQ(a.Children(), std::vector<Transform*>{&b});
            EXPECT_EQ(b.Children(), std::vector<Transform*>{&c});
            EXPECT_TRUE(c.Children().empty());
            EXPECT_TRUE(Near(c.Position(), {5, 0, 0}));
            EXPECT_TRUE(Near(c.LocalPosition(), {0, 0, 1}));
            EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, refusal));
        }
    }

    // Outside its own subtree a move is allowed: c under a, beside b.
    World world(testing::QuietSettings());
    Transform& a = Place(world, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, nullptr, "a");
    Transform& b = Place(world, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, &a, "b");
    Transform& c = Place(world, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, &b, "c");
    c.SetParent(&a);
    EXPECT_EQ(a.Children(), (std::vector<Transform*>{&b, &c}));
    EXPECT_TRUE(b.Children().empty());
    EXPECT_FALSE(world.GetLog().Contains(LogLevel::Error, "under"));
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        const char* name;
        Vec3 parentEuler, localEuler;
        Vec3 worldRead, localRead;
    };
    const Case cases[] = {
        {"negative angles wrap", {0, 0, 0}, {-60, -45, -10}, {300, 315, 350}, {300, 315, 350}},
        // Looking straight up, a roll turns about the same world axis as a yaw and reads as one:
        // x -90 * z -10 is y -10 * x -90.
        {"roll folds into yaw looking straight up", {0, 0, 0}, {-90, -45, -10}, {270, 305, 0}, {270, 305, 0}},
        {"whole turns drop", {0, 0, 0}, {370, 725, -360}, {10, 5, 0}, {10, 5, 0}},
        // Pitch beyond 90 reads as the same rotation with pitch in range: y 30 * x 100 is
        // y 210 * x 80 * z 180.
        {"pitch past the vertical", {0, 0, 0}, {100, 30, 0}, {80, 210, 180}, {80, 210, 180}},
        {"yaws add up past a turn", {0, 270, 0}, {0, 180, 0}, {0, 90, 0}, {0, 180, 0}},
        // The parent's yaw comes last in z, x, y order, so it lands in the world y angle alone.
        {"parent yaw over pitch and roll", {0, 40, 0}, {30, 0, 20}, {30, 40, 20}, {30, 0, 20}},
        {"the same, all negative", {0, -40, 0}, {-30, 0, -20}, {330, 320, 340}, {330, 0, 340}},
    };
    World world(testing::QuietSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& parent = Place(world, {0, 0, 0}, c.parentEuler, {1, 1, 1});
        Transform& child = Place(world, {0, 0, 0}, c.localEuler, {1, 1, 1}, &parent);
        EXPECT_TRUE(SameAngles(child.EulerAngles(), c.worldRead));
        EXPECT_TRUE(SameAngles(child.LocalEulerAngles(), c.localRead));

        // Set in world space, the same angles read back.
        Transform& set = world.CreateObject("set", &parent).GetTransform();
        set.SetEulerAngles(c.worldRead);
        EXPECT_TRUE(SameAngles(set.EulerAngles(), c.worldRead));
        EXPECT_TRUE(SameAngles(set.LocalEulerAngles(), c.localRead));
    }
}

}  // namespace
}  // namespace starlane
