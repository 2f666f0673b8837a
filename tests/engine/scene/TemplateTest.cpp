/*
 * Checks copying object trees from templates and finding objects by name, tag and type. A template
 * is an object tree that does not wake and that searches pass over; Instantiate turns it into a
 * live copy, with references inside the tree redirected to the copy's own objects. The search
 * tests then tell apart active, inactive and template objects.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Points at an object inside its own tree and at one outside it.
struct Launcher : Component {
    float fuerza = 1.0f;
    Ref<GameObject> muzzle;
    Ref<Transform> target;
    // The test puts one inner and one outer object here, so that Refs held in a container are
    // checked as well as plain fields.
    std::vector<Ref<GameObject>> spares;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

TEST(Template, CopyIsDeepAndRefsPointIntoTheCopy) {
    World world(testing::QuietSettings());
    GameObject& outside = world.CreateObject("outside");
    GameObject& original = world.CreateTemplate("ship");
    original.SetTag("agent");
    original.SetLayer(3);
    // Parenting the muzzle to the template makes it part of the tree that gets copied.
    GameObject& muzzle = world.CreateObject("muzzle", &original.GetTransform());
    muzzle.GetTransform().SetLocalPosition(Vec3(0, 0, 2));
    Launcher& launcher = original.AddComponent<Launcher>();
    launcher.fuerza = 7.5f;
    launcher.muzzle = &muzzle;
    launcher.target = &outside.GetTransform();
    launcher.spares = {Ref<GameObject>(muzzle), Ref<GameObject>(outside)};
    EXPECT_EQ(launcher.awakes, 0) << "templates never wake";
    EXPECT_EQ(world.Find("ship"), nullptr) << "templates are not found";

    GameObject& copy = world.Instantiate(original, Vec3(10, 0, 0), Math::Euler(0, 90, 0));
    Launcher* copied = copy.GetComponent<Launcher>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->fuerza, 7.5f);
    EXPECT_EQ(copied->awakes, 1);
    EXPECT_EQ(copy.Tag(), "agent");
    EXPECT_EQ(copy.TagId(), original.TagId()) << "the tag's number comes along";
    EXPECT_EQ(copy.Layer(), 3);
    // Has to hold before GetChild(0) is used below.
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    GameObject& copiedMuzzle = copy.GetTransform().GetChild(0).GetGameObject();
    EXPECT_EQ(copied->muzzle.Get(), &copiedMuzzle) << "a Ref into the tree points into the copy";
    EXPECT_EQ(copied->target.Get(), &outside.GetTransform()) << "a Ref out of the tree is kept";
    EXPECT_EQ(copied->spares[0].Get(), &copiedMuzzle);
    EXPECT_EQ(copied->spares[1].Get(), &outside);
    EXPECT_EQ(launcher.muzzle.Get(), &muzzle) << "the original is untouched";

    // Turned 90 degrees about y, the local offset (0, 0, 2) becomes (2, 0, 0), and the copy's own
    // x of 10 brings it to 12.
    Vec3 muzzleAt = copiedMuzzle.GetTransform().Position();
    EXPECT_NEAR(muzzleAt.x, 12.0f, 1e-4f) << "the child's local offset turns with the copy";
    EXPECT_NEAR(muzzleAt.z, 0.0f, 1e-4f);
    EXPECT_TRUE(copiedMuzzle.ActiveInHierarchy());
}

TEST(Template, InstantiateUnderAParentKeepsLocalValues) {
    World world(testing::QuietSettings());
    GameObject& parent = world.CreateObject("track");
    parent.GetTransform().SetPosition(Vec3(0, 5, 0));
    GameObject& original = world.CreateTemplate("gate");
    original.GetTransform().SetLocalPosition(Vec3(1, 0, 0));
    GameObject& copy = world.Instantiate(original, &parent.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &parent.GetTransform());
    // The template's local (1, 0, 0) is kept and added to the parent's (0, 5, 0). Keeping the
    // world position instead would give a height of 0.
    EXPECT_EQ(copy.GetTransform().Position(), Vec3(1, 5, 0));

    parent.SetActive(false);
    GameObject& hidden = world.Instantiate(original, &parent.GetTransform());
    EXPECT_FALSE(hidden.ActiveInHierarchy()) << "a copy under an inactive parent is inactive";
}

TEST(Find, TagsAreNumberedPerWorld) {
    World world(testing::QuietSettings());
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    // Number 0 belongs to Untagged, so a new object has it before a tag is set and gets it back
    // when set to Untagged again.
    EXPECT_EQ(a.TagId(), 0u) << "Untagged";
    a.SetTag("checkpoint");
    b.SetTag("wall");
    EXPECT_NE(a.TagId(), b.TagId());
    EXPECT_NE(a.TagId(), 0u);
    b.SetTag("checkpoint");
    EXPECT_EQ(a.TagId(), b.TagId());
    // InternTag gives the existing number for a known name, so tags can be compared as numbers.
    EXPECT_EQ(world.InternTag("checkpoint"), a.TagId());
    b.SetTag("Untagged");
    EXPECT_EQ(b.TagId(), 0u);
}

TEST(Find, ByNameTagAndType) {
    World world(testing::QuietSettings());
    GameObject& a = world.CreateObject("a");
    a.SetTag("checkpoint");
    a.AddComponent<Launcher>();
    GameObject& b = world.CreateObject("b", &a.GetTransform());
    b.SetTag("checkpoint");
    b.AddComponent<Launcher>();
    // A third Launcher that must not show up in the counts below, which stay at 2.
    world.CreateTemplate("template").AddComponent<Launcher>();

    EXPECT_EQ(world.Find("b"), &b);
    EXPECT_EQ(world.FindGameObjectsWithTag("checkpoint").size(), 2u);
    EXPECT_EQ(world.FindObjectsOfType<Launcher>().size(), 2u);
    // Both searches begin at the object itself: a and b each have a Launcher of their own, and
    // that one is returned.
    EXPECT_EQ(a.GetComponentInChildren<Launcher>(), a.GetComponent<Launcher>());
    EXPECT_EQ(b.GetComponentInParent<Launcher>(), b.GetComponent<Launcher>());

    // From here b is skipped by default, and passing true brings inactive objects back into the
    // results.
    b.SetActive(false);
    EXPECT_EQ(world.Find("b"), nullptr);
    EXPECT_EQ(world.FindWithTag("checkpoint"), &a);
    EXPECT_EQ(world.FindObjectsOfType<Launcher>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Launcher>(true).size(), 2u);
    EXPECT_EQ(a.GetComponentsInChildren<Launcher>().size(), 1u);
    EXPECT_EQ(a.GetComponentsInChildren<Launcher>(true).size(), 2u);
    std::vector<Launcher*> kept;
    a.GetComponentsInChildren(true, kept);
    // The buffer still holds both launchers from the call above. Appending would leave three
    // entries instead of one.
    a.GetComponentsInChildren(false, kept);
    EXPECT_EQ(kept, a.GetComponentsInChildren<Launcher>()) << "a kept buffer holds only the last gathering";
    // Searching through the parent's transform still finds the inactive child, unlike World::Find
    // above.
    EXPECT_EQ(a.GetTransform().Find("b"), &b.GetTransform());
}

}  // namespace
}  // namespace starlane
