/*
 * Runs real races from StartRaceFunc to the release and follows what the countdown shows and plays
 * on the way. A regular level first presents its opponents, with cycling dots and then name by
 * name, and after that counts 3, 2, 1, 0; the first scene and the bonus level go straight to the
 * numbers. The tests step the world frame by frame and read texts, active displays, sounds and
 * volume against game time, and gameOver turning false marks the end.
 */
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
    // The clock is read before the start call, so whatever the call itself does falls inside the
    // measured time. The limit of 60 * 30 frames is 30 s, well past the longest case.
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
    // The times add up from two parts: 4.0 s for the numbers and 6.8 s for presenting five
    // opponents make 10.8 s. The waits add up likewise, 4 and 16 to 20. Without a music source the
    // release comes 4.0 s sooner.
    for (const Case& c : {Case{"a level with 5 opponents", SceneIndex::OfLevel(1), true, 10.8, 20},
                          Case{"the first scene", SceneIndex::FirstScene, true, 4.0, 4},
                          Case{"the bonus level", SceneIndex::BonusLevel, true, 4.0, 4},
                          Case{"no music source", SceneIndex::OfLevel(1), false, 6.8, 16}}) {
        RaceFixture fixture(RaceLevel(), c.buildIndex);
        if (!c.music) LevelHandler::Instance(fixture.world)->gameSound = nullptr;
        // A wait resumes in the first frame after its time, so each may end up to a frame late.
        const double seconds = ReleaseSeconds(fixture);
        EXPECT_GE(seconds, c.releaseSeconds - 1e-6) << c.what;
        // With 20 waits the allowance is 21 / 60 = 0.35 s, so the first case must release between
        // 10.8 and 11.15 s. A changed number of waits needs a changed count in the table.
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
    // The fixture has run a single frame before the start, so world time is nearly race time. At
    // 0.45 s two steps of 0.2 s are over and the third, with three dots, is showing.
    fixture.world.RunUntil([&] { return fixture.world.GetTime().Seconds() >= 0.45; }, 100);
    EXPECT_EQ(countdown.opponentsTitle->GetText(), "Opponents...");
    EXPECT_EQ(countdown.opponentsText->GetText(), "...");
    // Each name shows, then 0.6 s later its ship appears; the names build a list of lines.
    std::string expected;
    for (std::size_t i = 0; i < race.onlyNpcAgentsList->size(); ++i) {
        SpaceAgent& opponent = *(*race.onlyNpcAgentsList)[i];
        expected += opponent.agentName + "\n";
        // The whole text is compared, so this stops at the frame the next line is added, and a
        // name out of order or a lost earlier line runs into the limit.
        ASSERT_TRUE(fixture.world.RunUntil([&] { return countdown.opponentsText->GetText() == expected; }, 200)) << i;
        EXPECT_EQ(countdown.opponentsTitle->GetText(), "Opponents");
        EXPECT_FALSE(opponent.GetGameObject().ActiveSelf()) << "the ship follows its name";
        const double named = fixture.world.GetTime().Seconds();
        ASSERT_TRUE(fixture.world.RunUntil([&] { return opponent.GetGameObject().ActiveSelf(); }, 200)) << i;
        // One frame of lateness is about 0.017 s; the tolerance of one and a half frames, 0.025 s,
        // leaves room for it but not for a second frame.
        EXPECT_NEAR(fixture.world.GetTime().Seconds() - named, 0.6, 1.5 / 60.0) << i;
        EXPECT_TRUE(opponent.frozen) << "initialised and frozen until the release";
    }
    // The 3 is the first number to show, so by now the presentation must be hidden and the music
    // lowered.
    fixture.world.RunUntil([&] { return countdown.countDownNumbers[3]->ActiveSelf(); }, 1000);
    EXPECT_FALSE(countdown.opponentImage->ActiveSelf());
    EXPECT_FLOAT_EQ(LevelHandler::Instance(fixture.world)->gameSound->GetVolume(), 0.5f) << "music at half volume";
    fixture.world.RunUntil([&] { return !fixture.Game().gameOver; }, 1000);
    EXPECT_FLOAT_EQ(LevelHandler::Instance(fixture.world)->gameSound->GetVolume(), 1.0f);
}

TEST(CountdownUI, LeavesTheMusicAloneWhileAudioIsPaused) {
    // The bonus level has no presentation, so the 30 frames below already lie within the numbers,
    // where the music would otherwise be lowered.
    RaceFixture fixture(RaceLevel(), SceneIndex::BonusLevel);
    fixture.world.GetSystem<AudioSystem>().SetPaused(true);
    AudioSource& music = *LevelHandler::Instance(fixture.world)->gameSound;
    // 0.8 is neither the 0.5 of the countdown nor the 1.0 of the release, so a write of either
    // volume would show.
    music.SetVolume(0.8f);
    fixture.Race().StartRaceFunc();
    fixture.world.RunFrames(30);
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.8f);
    fixture.world.RunUntil([&] { return !fixture.Game().gameOver; }, 1000);
    EXPECT_FLOAT_EQ(music.GetVolume(), 0.8f);
}

TEST(CountdownUI, SearchingDotsCycleThreeTimes) {
    RaceFixture fixture;
    CountdownUI& countdown = *fixture.Race().countdownUI;
    const double started = fixture.world.GetTime().Seconds();
    fixture.Race().StartRaceFunc();
    // The title each time it changes, up to the end of the dots; the list text shows the same dots.
    std::vector<std::string> titles = {countdown.opponentsTitle->GetText()};
    std::vector<std::string> lists = {countdown.opponentsText->GetText()};
    // The title without dots ends the search; the 5 s limit keeps the loop from running forever if
    // it never comes.
    while (titles.back() != "Opponents" && fixture.world.GetTime().Seconds() < started + 5.0) {
        fixture.world.Frame();
        if (countdown.opponentsTitle->GetText() != titles.back()) {
            titles.push_back(countdown.opponentsTitle->GetText());
            lists.push_back(countdown.opponentsText->GetText());
        }
    }
    std::vector<std::string> expected;
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (const char* dots : {".", "..", "..."}) expected.push_back(dots);
    }
    // Three cycles of three steps make nine titles, and the plain "Opponents" that ended the loop
    // is the tenth.
    ASSERT_EQ(titles.size(), expected.size() + 1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(titles[i], "Opponents" + expected[i]) << "step " << i;
        EXPECT_EQ(lists[i], expected[i]) << "step " << i;
    }
    // Nine steps of 0.2 s; a wait resumes in the first frame after its time, up to a frame late.
    const double seconds = fixture.world.GetTime().Seconds() - started;
    EXPECT_GE(seconds, 1.8 - 1e-6);
    EXPECT_LE(seconds, 1.8 + 10 / 60.0);
}

// Each second one number shows, in the order 3, 2, 1, 0; the first three tick, the last plays the
// start sound.
TEST(CountdownUI, NumbersAndSoundsRunThreeTwoOneZero) {
    // The first scene skips the opponents, so the numbers begin with the start call.
    RaceFixture fixture(RaceLevel(), SceneIndex::FirstScene);
    CountdownUI& countdown = *fixture.Race().countdownUI;
    LevelHandler& handler = *LevelHandler::Instance(fixture.world);
    ASSERT_EQ(handler.countdown.size(), 2u);
    std::vector<int> shown;   // the display shown, each time that changes (-1: none)
    std::vector<int> sounds;  // the countdown sound started, by index
    std::vector<double> shownAt;
    // Takes one reading of the displays and sounds. A display is noted only when it differs from
    // the last one noted, so a number that stays on for 60 frames gives one entry.
    auto sample = [&] {
        int active = -1;
        for (int i = 0; i < 4; ++i) {
            if (countdown.countDownNumbers[static_cast<std::size_t>(i)]->ActiveSelf()) {
                EXPECT_EQ(active, -1) << "two numbers at once";
                active = i;
            }
        }
        if (shown.empty() || shown.back() != active) {
            shown.push_back(active);
            shownAt.push_back(fixture.world.GetTime().Seconds());
        }
        for (std::size_t i = 0; i < handler.countdown.size(); ++i) {
            if (handler.countdown[i]->IsPlaying()) {
                sounds.push_back(static_cast<int>(i));
                // Stopping the sound makes each start count once; left playing, it would be noted
                // again in the next frame's reading.
                handler.countdown[i]->Stop();
            }
        }
    };
    const double started = fixture.world.GetTime().Seconds();
    fixture.Race().StartRaceFunc();
    // Read before the first frame, because the 3 is already up when the call returns.
    sample();
    while (fixture.Game().gameOver && fixture.world.GetTime().Seconds() < started + 10.0) {
        fixture.world.Frame();
        sample();
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0, -1}));
    EXPECT_EQ(sounds, (std::vector<int>{0, 0, 0, 1}));
    for (std::size_t i = 1; i < shownAt.size(); ++i) {
        // The five entries, with the final -1, give four gaps of a second, which is the 4.0 s that
        // the release takes in this scene.
        EXPECT_NEAR(shownAt[i] - shownAt[i - 1], 1.0, 1.5 / 60.0) << "a second each, change " << i;
    }
}

}  // namespace
}  // namespace starlane
