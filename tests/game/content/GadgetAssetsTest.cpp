/*
 * Checks the loading of gadget packs, pickups and obstacle descriptions, with most of the weight
 * on how bad input is refused. The game's own assets must load as they are. Broken ones are
 * written to a temporary folder, one fault per case, and the loader must return nothing and leave
 * a message that names the file and the spot. Obstacle descriptions are also parsed straight from
 * text, without a folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/content/GadgetAssets.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// Valid pickups for the cases with a broken pack, so that the pack is the only thing to complain
// about.
const std::string GoodPickups = R"({"pickups": [{"kind": "present", "scale": 0.4}]})";

TEST(GadgetAssets, TheGamesOwnAssetsLoad) {
    std::string error;
    std::optional<GadgetAssets> assets = GadgetAssets::LoadDefault(error);
    ASSERT_TRUE(assets) << error;
    // Packs may be added without touching this test, but a change in the number of pickups has to
    // be made here too.
    EXPECT_GE(assets->packs.size(), 3u);
    EXPECT_EQ(assets->pickups.size(), 3u);
}

// Bad packs and pickups are refused with the file's name and the place of the problem.
TEST(GadgetAssets, BadAssetsAreRefusedWithThePlace) {
    struct Case {
        // The expected text is only a part of the message, as the full one may also hold the path
        // of the temporary folder.
        std::string packs, pickups, expected;
    };
    // A name alone makes a valid pack, which leaves the pickups as the only fault in the cases
    // that use it.
    const std::string pack = R"({"packs": [{"name": "a"}]})";
    // Numbers such as 1e400 follow the JSON grammar but exceed the range of a double, about
    // 1.8e308, and so get a message of their own. The misspelt "rokcs" is deliberate: unknown
    // fields are refused rather than ignored.
    for (const Case& c : {
             Case{"[", GoodPickups, "packs.json: not JSON"},
             Case{R"({"packs": [{"name": "a", "rocks": [[0.5, 0, 0, 1e400]]}]})", GoodPickups,
                  "packs.json: not JSON (a number out of range)"},
             Case{pack, R"({"minPerPrefab": 1e999})", "pickups.json: not JSON (a number out of range)"},
             Case{R"({"packs": []})", GoodPickups, "packs.json: packs: expected at least one pack"},
             Case{R"({"packs": [{"name": "a", "rocks": [[1.5, 0, 0, 2]]}]})", GoodPickups,
                  "packs.json: packs[0].rocks[0]: along must be from 0 to 1"},
             Case{R"({"packs": [{"name": "a", "loose": [[0.5, 0, 0]]}]})", GoodPickups,
                  "packs[0].loose[0]: expected [along, x, y, size]"},
             Case{R"({"packs": [{"name": "a", "rocks": [[0.5, 0, 0, -1]]}]})", GoodPickups,
                  "packs[0].rocks[0]: size must be positive"},
             Case{R"({"packs": [{"name": "a", "rokcs": []}]})", GoodPickups, "packs[0]: unknown field \"rokcs\""},
             Case{R"({"packs": [{"name": "a", "fields": [{"obstacle": "rock", "size": 1, "values": "../x.json",
                  "points": [[0.5, 0, 0]]}]}]})",
                  GoodPickups, "packs[0].fields[0].values: expected a file name"},
             Case{R"({"packs": [{"name": "a", "fields": [{"obstacle": "rock", "size": 1, "values": "bad.json",
                  "points": [[0.5, 0, 0]]}]}]})",
                  GoodPickups, "bad.json: numberOfObstacles: expected a whole number from 0"},
             Case{pack, R"({"pickups": [{"kind": "bomb"}]})", "pickups.json: pickups[0].kind: expected"},
             Case{pack, R"({"minPerPrefab": 5, "maxPerPrefab": 2, "pickups": []})",
                  "pickups.json: maxPerPrefab: must not be below minPerPrefab"},
             Case{pack, R"({"pickups": [{"kind": "diamond", "scale": "big"}]})", "pickups[0].scale: expected a number"},
         }) {
        starlane::testing::TempFolder folder;
        // Creates the folders before the files, because an ofstream does not make missing
        // directories and would fail without a word.
        std::filesystem::create_directories(folder.Path() / "obstacles");
        std::ofstream(folder.Path() / "packs.json") << c.packs;
        std::ofstream(folder.Path() / "pickups.json") << c.pickups;
        // Written for each case, though only the one whose field names bad.json refers to it; the
        // fault then lies in the referenced file, and the message must name that file instead of
        // packs.json.
        std::ofstream(folder.Path() / "obstacles" / "bad.json") << R"({"numberOfObstacles": -3})";
        std::string error;
        EXPECT_FALSE(GadgetAssets::Load(folder.Path(), folder.Path() / "obstacles", error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(GadgetAssets::Load("/nonexistent-folder", "/nonexistent-folder", error));
    // Both files are missing here, and the message names the packs, so they are the first to be
    // reported.
    EXPECT_NE(error.find("/nonexistent-folder/packs.json: cannot be read"), std::string::npos) << error;
}

TEST(ScriptableObstacle, ReadsItsFieldsAndRefusesBadOnes) {
    std::string error;
    // The file name is passed only for use in messages; the content comes from the string.
    std::optional<ScriptableObstacle> asset = ScriptableObstacle::Parse(
        R"({"numberOfObstacles": 4, "prefabName": "Ring", "rotate": true, "rotation": [[0, 0, 30]], "growthBound": 2})",
        "ring.json", error);
    ASSERT_TRUE(asset) << error;
    EXPECT_EQ(asset->numberOfObstacles, 4);
    EXPECT_EQ(asset->prefabName, "Ring");
    EXPECT_TRUE(asset->rotate);
    // Must hold before the first element is read on the next line.
    ASSERT_EQ(asset->rotation.size(), 1u);
    EXPECT_EQ(asset->rotation[0], Vec3(0, 0, 30));
    EXPECT_EQ(asset->growthBound, 2.0f);
    // This field is absent from the text, so it shows the default of 1.
    EXPECT_EQ(asset->shrinkBound, 1.0f);
    // A count of 1.5 is refused rather than cut to 1, and a rotation needs all three angles.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {R"({"prefabName": 3})", "ring.json: prefabName: expected text"},
             {R"({"rotation": [[0, 0]]})", "ring.json: rotation[0]: expected [x, y, z]"},
             {R"({"numberOfObstacles": 1.5})", "numberOfObstacles: expected a whole number"},
             {R"({"spin": true})", "unknown field \"spin\""},
             {R"({"growthBound": 2e400})", "ring.json: not JSON (a number out of range)"}}) {
        EXPECT_FALSE(ScriptableObstacle::Parse(text, "ring.json", error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace starlane
