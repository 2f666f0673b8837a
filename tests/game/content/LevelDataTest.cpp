#include <gtest/gtest.h>

#include "game/content/LevelData.h"

namespace starlane {
namespace {

TEST(LevelData, FirstTrackLoads) {
    std::string error;
    std::optional<LevelData> level =
        LevelData::Load(std::filesystem::path(STARLANE_ASSETS_DIR) / "levels/level1.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->startPositions.size(), 6u);
    EXPECT_GE(level->waypoints.back().position.z - level->waypoints.front().position.z, 5800.0f);
    for (const LevelData::Waypoint& w : level->waypoints) {
        EXPECT_LT(std::fabs(w.position.x), 22.5f) << "inside the corridor";
        EXPECT_LT(std::fabs(w.position.y), 17.5f);
    }
    EXPECT_FALSE(level->trainingMode);
}

TEST(LevelData, BadFilesGetALocatedError) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::string good = R"("path": {"waypoints": [[0,0,0,0],[0,0,100,0]]}, "startPositions": [[0,0,-10]])";
    for (const Case& c : {
             Case{"[1, 2]", "not a JSON object"},
             Case{"{\"startPositions\": [[0,0,0]]}", "missing \"path\""},
             Case{"{\"path\": {\"waypoints\": [[0,0,0,0]]}, \"startPositions\": [[0,0,0]]}", "at least 2 waypoints"},
             Case{"{\"path\": {\"waypoints\": [[0,0,0,0],[0,0,\"x\",0]]}, \"startPositions\": [[0,0,0]]}",
                  "path.waypoints[1]: expected a number"},
             Case{"{\"path\": {\"waypoints\": [[0,0,0,0],[0,0,1,0]]}, \"startPositions\": []}",
                  "at least one position"},
         }) {
        std::string error;
        EXPECT_FALSE(LevelData::Parse(c.text, "bad.json", error));
        EXPECT_NE(error.find("bad.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(LevelData::Parse("{" + good + R"(, "walls": [{"tag": "left", "center": [0,0,0], "size": [1,0,1]}]})",
                                  "w.json", error));
    EXPECT_NE(error.find("walls[0].size: sizes must be positive"), std::string::npos) << error;
    EXPECT_TRUE(LevelData::Parse("{" + good + "}", "ok.json", error)) << error;
    EXPECT_FALSE(LevelData::Load("/nonexistent/level.json", error));
    EXPECT_NE(error.find("cannot open level file /nonexistent/level.json"), std::string::npos);
}

}  // namespace
}  // namespace starlane
