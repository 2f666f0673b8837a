#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/race/CountdownUI.h"
#include "game/race/LevelHandler.h"

namespace starlane {
namespace {

using testing::RaceFixture;
using testing::RaceLevel;

// Game seconds from StartRaceFunc until gameOver clears (the ships are released).
double ReleaseSeconds(RaceFixture& fixture) {
    const double started = fixture.world.GetTime().Seconds();
    fixture.Race().StartRaceFunc();
    EXPECT_TRUE(fixture.world.RunUntil([&] { return !fixture.Game().gameOver; }, 60 * 30));
    return fixture.world.GetTime().Seconds() - started;
}

TEST(CountdownUI, ReleaseTimeline) {
    struct Case {
        const char* what;
        int buildIndex;
        bool music;
        double releaseSeconds;
        int waits;
    };
    for (const Case& c : {Case{"a level with 5 opponents", SceneIndex::OfLevel(1), true, 10.8, 20},
                          Case{"the first scene", SceneIndex::FirstScene, true, 4.0, 4},
                          Case{"the bonus level", SceneIndex::BonusLevel, true, 4.0, 4},
                          Case{"no music source", SceneIndex::OfLevel(1), false, 6.8, 16}}) {
        RaceFixture fixture(RaceLevel(), c.buildIndex);
        if (!c.music) LevelHandler::Instance(fixture.world)->gameSound = nullptr;
        // A wait resumes in the first frame after its time, so each may end up to a frame late.
        const double seconds = ReleaseSeconds(fixture);
        EXPECT_GE(seconds, c.releaseSeconds - 1e-6) << c.what;
        EXPECT_LE(seconds, c.releaseSeconds + (c.waits + 1) / 60.0) << c.what;
        for (const Ref<SpaceAgent>& ship : fixture.Race().agentList) EXPECT_FALSE(ship->frozen) << c.what;
        EXPECT_FALSE(fixture.Race().countdownUI->GetGameObject().ActiveSelf()) << c.what;
        EXPECT_TRUE(fixture.Race().coronaFirstPosition) << "the crown appears at the release";
        EXPECT_EQ(fixture.Race().coronaFirstPosition->GetTransform().Parent(),
                  &fixture.Race().spacePlayer->GetTransform());
    }
}

TEST(CountdownUI, PresentsTheOpponentsOneByOne) {
    RaceFixture fixture;
    RaceManager& race = fixture.Race();
    CountdownUI& countdown = *race.countdownUI;
    race.StartRaceFunc();
    EXPECT_TRUE(countdown.opponentImage->ActiveSelf());
    EXPECT_EQ(countdown.opponentsTitle->GetText(), "Opponents.");
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() >= 0.45; }, 100);
    EXPECT_EQ(countdown.opponentsTitle->GetText(), "Opponents...");
    EXPECT_EQ(countdown.opponentsText->GetText(), "...");
    // Each name shows, then 0.6 s later its ship appears; the names build a list of lines.
    std::string expected;
    for (std::size_t i = 0; i < race.onlyNpcAgentsList->size(); ++i) {
        SpaceAgent& opponent = *(*race.onlyNpcAgentsList)[i];
        expected += opponent.agentName + "\n";
        ASSERT_TRUE(fixture.world.RunUntil([&] { return countdown.opponentsText->GetText() == expected; }, 200)) << i;
        EXPECT_EQ(countdown.opponentsTitle->GetText(), "Opponents");
        EXPECT_FALSE(opponent.GetGameObject().ActiveSelf()) << "the ship follows its name";
        const double named = fixture.world.GetTime().Seconds();
        ASSERT_TRUE(fixture.world.RunUntil([&] { return opponent.GetGameObject().ActiveSelf(); }, 200)) << i;
        EXPECT_NEAR(fixture.world.GetTime().Seconds() - named, 0.6, 1.5 / 60.0) << i;
        EXPECT_TRUE(opponent.frozen) << "initialised and frozen until the release";
    }
    fixture.world.RunUntil([&] { return countdown.countDownNumbers[3]->ActiveSelf(); }, 1000);
    EXPECT_FALSE(countdown.opponentImage->ActiveSelf());
    EXPECT_FLOAT_EQ(LevelHandler::Instance(fixture.world)->gameSound->GetVolume(), 0.5f) << "music at half volume";
    fixture.world.RunUntil([&] { return !fixture.Game().gameOver; }, 1000);
    EXPECT_FLOAT_EQ(LevelHandler::Instance(fixture.world)->gameSound->GetVolume(), 1.0f);
}

TEST(CountdownUI, LeavesTheMusicAloneWhileAudioIsPaused) {
    RaceFixture fixture(RaceLevel(), SceneIndex::BonusLevel);
    fixture.world.GetSystem<AudioSystem>().SetPaused(true);
    AudioSource& music = *LevelHandler::Instance(fixture.world)->gameSound;
    music.SetVolume(0.8f);
    fixture.Race().StartRaceFunc();
    fixture.world.RunFrames(30);
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.8f);
    fixture.world.RunUntil([&] { return !fixture.Game().gameOver; }, 1000);
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.8f);
}

}  // namespace
}  // namespace starlane
