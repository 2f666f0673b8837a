/*
 * Feeds lists of names as text into the pool component and compares the list it makes, then
 * reloads a scene to see that the first pool outlives its copy with the drawn name still gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"
#include "engine/scene/World.h"
#include "game/race/CSVnames.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

TEST(CSVnames, SkipsTheHeaderKeepsALastLineWithoutBreakAndRepairsUtf8) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    const std::string r(Utf8::Replacement);
    // Commas and line breaks both end a name, and spaces and empty fields are kept: " a,,b " gives
    // " a", "" and "b ", and the blank line after it gives one more "".
    for (const Case& c :
         {Case{"names\nAnna,Ben\nCarl\n", {"Anna", "Ben", "Carl"}},
          Case{"names\nAnna,Ben\nCarl", {"Anna", "Ben", "Carl"}}, Case{"names\n a,,b \n\n", {" a", "", "b ", ""}},
          Case{"only a header", {}}, Case{"only a header\n", {}}, Case{"", {}},
          Case{"names\nZ\xFFra,J\xC3\xBCrgen\n\xC3", {"Z" + r + "ra", "J\xC3\xBCrgen", r}},
          Case{"n\xE2\x82\nAnna\n", {"Anna"}}}) {
        World world(testing::QuietSettings());
        CSVnames& pool = world.CreateObject("names").AddComponent<CSVnames>();
        pool.csvFile = c.text;
        EXPECT_EQ(*pool.generateNamesList(), c.names) << c.text;
    }
}

TEST(CSVnames, ASecondCopyDestroysItselfAndLeavesThePool) {
    World world(testing::QuietSettings());
    world.Scenes().Register(0, "level", [](World& w) {
        CSVnames& pool = w.CreateObject("names").AddComponent<CSVnames>();
        pool.csvFile = "names\nAnna,Ben\nCarl\n";
    });
    world.LoadScene(0);
    world.Frame();
    CSVnames* first = CSVnames::Instance(world);
    ASSERT_NE(first, nullptr);
    first->namesList->pop_back();  // a race drew "Carl"
    // The second load builds another pool from the full text, so a "Carl" in the list afterwards
    // would mean that the drawn name came back.
    world.LoadScene(0);
    world.Frame();
    EXPECT_EQ(CSVnames::Instance(world), first);
    EXPECT_EQ(world.FindObjectsOfType<CSVnames>().size(), 1u);
    EXPECT_EQ(*first->namesList, (std::vector<std::string>{"Anna", "Ben"}));
}

}  // namespace
}  // namespace starlane
