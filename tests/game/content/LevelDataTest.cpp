/*
 * Checks the level reader from three sides: what it accepts, what it refuses and what its error
 * text says. Parse takes JSON text with a name to put in front of its errors, while Load takes a
 * path and also judges the file itself. Both give back an optional level and write the reason for
 * a refusal into the error string passed in. The larger table of refusals edits a fresh copy of
 * one small legal level, so the expected message has to come from that edit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/content/LevelData.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

using nlohmann::json;

// Guards the shipped level1.json as well as the reader, so editing that asset can fail the numbers
// below. The ASSERT on the optional comes first because the lines after it dereference the level.
TEST(LevelData, FirstTrackLoads) {
    std::string error;
    std::optional<LevelData> level =
        LevelData::Load(std::filesystem::path(STARLANE_ASSETS_DIR) / "levels/level1.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->startPositions.size(), 6u);
    // Waypoints must rise in z, so last minus first is the full extent of the course along z.
    // front() and back() are valid because a level with fewer than two waypoints is refused.
    EXPECT_GE(level->waypoints.back().position.z - level->waypoints.front().position.z, 5800.0f);
    EXPECT_FALSE(level->trainingMode);
    int slanted = 0;
    for (const LevelData::Wall& wall : level->walls) {
        EXPECT_TRUE(wall.face || wall.tag == "bottom") << "every corridor slab names the side ships touch";
        // Adds 1 for a wall with any non-zero rotation component; an axis-aligned wall equals the
        // zero vector and adds 0.
        slanted += wall.rotation != Vec3(0.0f) ? 1 : 0;
    }
    EXPECT_GT(slanted, 100) << "the corridor follows the path in rotated slabs";
}

// Uses hand-written text instead of edited JSON objects, because some of the cases are not valid
// JSON at all. Places in the messages count from zero: path.waypoints[1][2] is the z of the second
// waypoint.
TEST(LevelData, BadFilesGetALocatedError) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A fragment without its outer braces, so that further keys can be added before the closing
    // one. It is also parsed alone below, which shows that the refusal of the walls variant comes
    // from the wall.
    const std::string good = R"("path": {"waypoints": [[0,0,0,0],[0,0,100,0]]}, "startPositions": [[0,0,-10]])";
    for (const Case& c : {
             // The parse error's column counts from 1: in {"path": 1x} the brace is column 1, the
             // digit is 10 and the stray x is 11. 1e400 is too large for a double, so the JSON
             // library fails on it before any level rule can run.
             Case{"[1, 2]", "not a JSON object"},
             Case{"{\"startPositions\": [[0,0,0]]}", "level: missing \"path\""},
             Case{"{\"path\": {\"waypoints\": [[0,0,0,0]]}, \"startPositions\": [[0,0,0]]}",
                  "path.waypoints: expected at least 2 entries"},
             Case{"{\"path\": {\"waypoints\": [[0,0,0,0],[0,0,\"x\",0]]}, \"startPositions\": [[0,0,0]]}",
                  "path.waypoints[1][2]: expected a number"},
             Case{"{\"path\": {\"waypoints\": [[0,0,0,0],[0,0,1,0]]}, \"startPositions\": []}",
                  "startPositions: expected at least 1 entry"},
             Case{"{\"path\": 1x}", "not valid JSON: parse error at line 1, column 11"},
             Case{"{\"path\": {\"waypoints\": [[0,0,0,0],[0,0,1e400,0]]}}", "not valid JSON: number overflow"},
         }) {
        std::string error;
        EXPECT_FALSE(LevelData::Parse(c.text, "bad.json", error));
        EXPECT_NE(error.find("bad.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    // A single zero component is enough to refuse the wall, so zero does not count as positive.
    EXPECT_FALSE(LevelData::Parse("{" + good + R"(, "walls": [{"tag": "left", "center": [0,0,0], "size": [1,0,1]}]})",
                                  "w.json", error));
    EXPECT_NE(error.find("walls[0].size: sizes must be positive"), std::string::npos) << error;
    EXPECT_TRUE(LevelData::Parse("{" + good + "}", "ok.json", error)) << error;
    EXPECT_FALSE(LevelData::Load("/nonexistent/level.json", error));
    EXPECT_NE(error.find("cannot open level file /nonexistent/level.json"), std::string::npos);
}

// A small legal level with every key; each hostile case below edits one thing in it.
json GoodLevel() {
    // Builds a new document on each call, so an edit made for one case cannot leak into the next.
    // The waypoints are x, y, z and roll, with z rising 0, 100, 200; the cases for the order rule
    // lower one of these z values.
    return json::parse(R"({
        "name": "Test Run", "trainingMode": false,
        "path": {"looped": false, "waypoints": [[0,0,0,0], [5,0,100,10], [0,3,200,0]]},
        "startPositions": [[0,0,-10], [5,0,-10]],
        "walls": [{"tag": "left", "center": [-25,0,100], "size": [5,40,220]}],
        "gates": {"checkpoint": {"size": [40,30,2]}, "boost": {"size": [40,30,2]}, "finish": {"size": [45,35,2]}},
        "obstacles": [{"position": [0,0,150], "size": 3}]
    })");
}

// Going through a vector gives one flat array of count copies. At the call sites a braced list
// such as {0, 0, -10} converts to a JSON array, so it can be passed as the entry.
json Repeated(const json& entry, std::size_t count) { return json(std::vector<json>(count, entry)); }

TEST(LevelData, HostileValuesAreLevelErrorsNamingThePlace) {
    struct Case {
        std::function<void(json&)> edit;
        const char* message;
    };
    // Indexing a missing key creates it, so the edits can add keys as well as change them. Some
    // values sit just past a boundary: a name of 81 bytes is one over the limit, and a z equal to
    // the previous waypoint's is refused like a smaller one. 1e39 fits a double but not a float,
    // while -2e6 would fit a float and is still refused, so the number check bounds the magnitude
    // too.
    const std::vector<Case> cases = {
        {[](json& d) { d["name"] = 3; }, "name: expected a string"},
        {[](json& d) { d["name"] = std::string(81, 'n'); }, "name: longer than 80 bytes"},
        {[](json& d) { d["trainingMode"] = "yes"; }, "trainingMode: expected true or false"},
        {[](json& d) { d["path"]["looped"] = 1; }, "path.looped: expected true or false"},
        {[](json& d) { d["path"] = json::array(); }, "path: expected an object"},
        {[](json& d) { d["path"]["waypoints"] = 7; }, "path.waypoints: expected a list"},
        {[](json& d) {
             d["path"]["waypoints"][1] = {0, 0, 100};
         },
         "path.waypoints[1]: expected [x, y, z, roll]"},
        {[](json& d) { d["path"]["waypoints"][2][2] = 1e39; }, "path.waypoints[2][2]: must be a finite number"},
        {[](json& d) { d["path"]["waypoints"][1][0] = -2e6; }, "path.waypoints[1][0]: must be a finite number"},
        {[](json& d) { d["path"]["waypoints"][1][3] = true; }, "path.waypoints[1][3]: expected a number"},
        {[](json& d) { d["path"]["waypoints"][2][2] = 50; },
         "path.waypoints[2]: z 50 must be greater than the previous waypoint's 100"},
        {[](json& d) { d["path"]["waypoints"][1][2] = 0; }, "path.waypoints[1]: z 0 must be greater"},
        {[](json& d) {
             // The loop includes 10000 and so makes 10001 entries. z rises with i, which keeps the
             // order rule satisfied and leaves the count as the one thing wrong.
             json many = json::array();
             for (int i = 0; i <= 10000; ++i) many.push_back({0, 0, i, 0});
             d["path"]["waypoints"] = many;
         },
         "path.waypoints: has 10001 entries, more than the 10000 allowed"},
        {[](json& d) {
             // One more than the limit; EveryKeyIsRead shows that 16 start positions are still
             // accepted.
             d["startPositions"] = Repeated({0, 0, -10}, 17);
         },
         "startPositions: has 17 entries, more than the 16 allowed"},
        {[](json& d) {
             d["startPositions"][1] = {0, 0};
         },
         "startPositions[1]: expected [x, y, z]"},
        {[](json& d) { d["walls"] = json::object(); }, "walls: expected a list"},
        {[](json& d) { d["walls"] = Repeated(d["walls"][0], 1001); }, "walls: has 1001 entries"},
        {[](json& d) { d["walls"][0]["tag"] = 5; }, "walls[0].tag: expected a string"},
        {[](json& d) { d["walls"][0]["tag"] = "finishline"; }, "walls[0].tag: \"finishline\" is not a wall tag"},
        {[](json& d) { d["walls"][0].erase("center"); }, "walls[0]: missing \"center\""},
        {[](json& d) { d["walls"][0]["size"][1] = "tall"; }, "walls[0].size[1]: expected a number"},
        {[](json& d) {
             // A misspelt optional key. If it were ignored, the wall would stay unrotated with
             // nothing to show why, so unknown keys are errors.
             d["walls"][0]["rotaton"] = {0, 0, 0};
         },
         "walls[0].rotaton: unknown key"},
        {[](json& d) {
             d["walls"][0]["rotation"] = {0, 1};
         },
         "walls[0].rotation: expected [x, y, z]"},
        {[](json& d) { d["walls"][0]["face"] = "x"; }, "walls[0].face: expected one of \"+x\""},
        {[](json& d) {
             // The base level has no theme. Indexing turns each new null value into an object, so
             // this one statement builds the whole chain down to zenith; the 2 is what breaks the
             // colour range.
             d["theme"]["sky"]["zenith"] = {0, 2, 0};
         },
         "theme.sky.zenith: colour values run from 0 to 1"},
        {[](json& d) {
             // The wall colour carries an alpha and needs four numbers, where the sky and rock
             // colours take three.
             d["theme"]["walls"] = {0, 0, 0};
         },
         "theme.walls: expected [r, g, b, a]"},
        {[](json& d) { d["theme"]["sky"]["stars"] = 2; }, "theme.sky.stars: a share from 0 to 1"},
        {[](json& d) {
             d["theme"]["lid"] = {0, 0, 0};
         },
         "theme.lid: unknown key"},
        {[](json& d) { d["gates"]["checkpoint"] = 3; }, "gates.checkpoint: expected an object"},
        {[](json& d) {
             // One negative component among valid ones is enough for the refusal.
             d["gates"]["finish"]["size"] = {45, -35, 2};
         },
         "gates.finish.size: sizes must be positive"},
        {[](json& d) { d["gates"]["start"] = d["gates"]["boost"]; }, "gates.start: unknown key"},
        {[](json& d) { d["obstacles"] = Repeated(d["obstacles"][0], 2001); }, "obstacles: has 2001 entries"},
        {[](json& d) { d["obstacles"][0]["size"] = 0; }, "obstacles[0].size: must be positive"},
        {[](json& d) { d["obstacles"][0]["size"] = "big"; }, "obstacles[0].size: expected a number"},
        {[](json& d) { d["obstacles"][0] = 4; }, "obstacles[0]: expected an object"},
        {[](json& d) { d["obstacle"] = json::array(); }, "obstacle: unknown key"},
    };
    std::string error;
    // The unedited level has to pass first. Otherwise the refusals below could come from the base
    // document and would prove nothing about the edits.
    ASSERT_TRUE(LevelData::Parse(GoodLevel().dump(), "level1.json", error)) << error;
    for (const Case& c : cases) {
        json document = GoodLevel();
        c.edit(document);
        // Clearing stops the previous case's message from satisfying the checks when this case
        // writes none.
        error.clear();
        EXPECT_FALSE(LevelData::Parse(document.dump(), "level1.json", error)) << c.message;
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // starts-with test: the file name must lead the message, not just occur in it.
        EXPECT_EQ(error.rfind("level1.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Works in three passes: the plain level with its defaults, a level that sets rotation, face and
// theme, and one filled to two of the count limits. A key that the reader accepted but dropped
// would get past the refusal tests and fail here.
TEST(LevelData, EveryKeyIsRead) {
    std::string error;
    std::optional<LevelData> level = LevelData::Parse(GoodLevel().dump(), "level1.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->name, "Test Run");
    ASSERT_EQ(level->waypoints.size(), 3u);
    EXPECT_EQ(level->waypoints[1].position, Vec3(5, 0, 100));
    // The fourth number of a waypoint is its roll; the first three make the position.
    EXPECT_EQ(level->waypoints[1].roll, 10.0f);
    EXPECT_EQ(level->startPositions, (std::vector<Vec3>{{0, 0, -10}, {5, 0, -10}}));
    ASSERT_EQ(level->walls.size(), 1u);
    EXPECT_EQ(level->walls[0].tag, "left");
    EXPECT_EQ(level->walls[0].center, Vec3(-25, 0, 100));
    EXPECT_EQ(level->walls[0].size, Vec3(5, 40, 220));
    EXPECT_EQ(level->finishSize, Vec3(45, 35, 2));
    ASSERT_EQ(level->obstacles.size(), 1u);
    EXPECT_EQ(level->obstacles[0].size, 3.0f);
    EXPECT_EQ(level->walls[0].rotation, Vec3(0.0f)) << "no rotation: axis-aligned, as before";
    // A wall without a face holds an empty optional, not a zero vector.
    EXPECT_FALSE(level->walls[0].face);
    EXPECT_EQ(level->theme.skyZenith, LevelData::Theme().skyZenith) << "no theme: the default look";

    json turned = GoodLevel();
    turned["walls"][0]["rotation"] = {0, 12.5, -3};
    turned["walls"][0]["face"] = "+x";
    // The JSON library reads a braced list as an object when all its elements are pairs that begin
    // with a string, and as an array otherwise. So sky becomes an object here, and walls an array
    // of four numbers.
    turned["theme"] = {
        {"sky", {{"horizon", {0.5, 0.25, 0}}, {"stars", 0.75}}}, {"walls", {0.1, 0.2, 0.3, 0.4}}, {"rocks", {1, 0, 0}}};
    level = LevelData::Parse(turned.dump(), "turned.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->walls[0].rotation, Vec3(0.0f, 12.5f, -3.0f));
    ASSERT_TRUE(level->walls[0].face);
    // The face text turns into a unit direction.
    EXPECT_EQ(*level->walls[0].face, Vec3(1, 0, 0));
    EXPECT_EQ(level->theme.skyHorizon, Vec3(0.5f, 0.25f, 0.0f));
    EXPECT_FLOAT_EQ(level->theme.starDensity, 0.75f);
    // Exact comparison holds because the parsed doubles narrow to the same floats as these
    // literals.
    EXPECT_EQ(level->theme.wallColour, Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(level->theme.rockColour, Vec3(1, 0, 0));
    EXPECT_EQ(level->theme.skyZenith, LevelData::Theme().skyZenith) << "keys left out keep the default";

    json largest = GoodLevel();
    json waypoints = json::array();
    // Stops at 9999 and so makes exactly 10000 waypoints, one fewer than the refused case.
    for (int i = 0; i < 10000; ++i) waypoints.push_back({0, 0, i, 0});
    largest["path"]["waypoints"] = waypoints;
    largest["startPositions"] = Repeated({0, 0, -10}, 16);
    ASSERT_TRUE(LevelData::Parse(largest.dump(), "largest.json", error))
        << "the limits themselves are legal: " << error;
}

// File type and size have to be judged before any content is read: /dev/zero has no end, so a
// reader that first tried to take in the whole file would never return.
TEST(LevelData, FilesThatAreNotLevelsAreRefusedUnread) {
    testing::TempFolder folder;
    const std::filesystem::path huge = folder / "huge.json";
    // The temporary stream closes at the end of this statement, so the brace is written out before
    // the file is resized.
    std::ofstream(huge) << "{";
    // The limit is 4 x 1024 x 1024 = 4194304 bytes, so one byte more is the smallest size that is
    // refused.
    std::filesystem::resize_file(huge, LevelData::MaxFileBytes + 1);  // sparse: nothing is written
    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    for (const Case& c : {Case{"/dev/zero", "not a regular file"}, Case{folder.Path(), "not a regular file"},
                          Case{huge, "4194305 bytes, more than the 4194304 a level file may have"},
                          Case{folder / "missing.json", "no such file"}}) {
        std::string error;
        EXPECT_FALSE(LevelData::Load(c.file, error));
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace starlane
