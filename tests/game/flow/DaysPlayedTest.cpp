/*
 * Tests the counter of days played against a clock that moves only when told to. Each simulated
 * start makes a new object with a freshly loaded profile, while the world, its preferences and the
 * save folder carry over, so state passes from one start to the next as it does between scenes.
 * The count is read back from the save file and the time of the last counted day from the
 * preferences, and the tests check that the two move together.
 */
#include "game/flow/DaysPlayed.h"

#include <gtest/gtest.h>

#include "engine/device/LocalClock.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Player.h"
#include "game/flow/SaveSystem.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

constexpr std::int64_t Hour = DateTime::TicksPerHour;

// One world in a data folder; each Start() is one start of the counter's scene with the profile
// loaded from the save file, as a level scene starts.
struct DayCounter {
    DayCounter() { world.GetSystem<LocalClock>().SetFixed(*DateTime::ParseRoundTrip(Start0)); }
    static constexpr const char* Start0 = "2026-03-28T20:00:00.0000000+01:00";

    DaysPlayed& Start(bool debug = false) {
        GameObject& object = world.CreateObject("Day");
        // The object stays inactive while its parts are wired up, so the counter first runs with
        // its player, loaded profile and debug button in place. Activating it earlier would start
        // it with these unset.
        object.SetActive(false);
        Player& player = object.AddComponent<Player>();
        player.LoadPlayer();
        DaysPlayed& days = object.AddComponent<DaysPlayed>();
        days.player = &player;
        days.debug = debug;
        if (debug)
            days.buttonAdvanceDay =
                &ui::RectTransform::Create(world, "Advance").GetGameObject().AddComponent<ui::Button>();
        object.SetActive(true);
        world.Frame();
        return days;
    }
    // Reads through a new SaveSystem, so only what was really written counts. Without a readable
    // save it reports the count of a default profile.
    int DaysOnDisk() {
        return SaveSystem(folder.Path(), world.GetLog()).LoadPlayer().value_or(PlayerData()).daysPlayed;
    }
    std::string Stored() { return world.Prefs().GetString(DaysPlayed::LastRewardTimeKey); }
    void Advance(double hours) { world.GetSystem<LocalClock>().Advance(static_cast<std::int64_t>(hours * Hour)); }

    // Members are built in this order and destroyed in reverse: the world needs the folder's path
    // when it is made, and it is gone before the folder is.
    testing::TempFolder folder;
    World world{WorldSettings{.dataFolder = folder.Path(), .logToStderr = false}};
};

TEST(DaysPlayed, CountsOneDayPerStartOnceTwentyFourHoursHavePassedInEitherDirection) {
    DayCounter counter;
    // With no stored time, the first start only records the present moment; the count stays at the
    // 1 a new profile has.
    counter.Start();
    EXPECT_EQ(counter.Stored(), DayCounter::Start0);
    EXPECT_EQ(counter.DaysOnDisk(), 1);

    // Each row: hours the clock moves before the start, the hours logged, the count after it, and
    // whether the stored time moves to now.
    struct Step {
        double hours;
        const char* logged;
        int days;
        bool moves;
    };
    // Hours add up until a day is counted: 23.5 is logged as 23 and changes nothing, and another
    // 0.5 makes 24 and counts. A gap of 71 hours still adds just one day. Going back 23 hours does
    // nothing, but one more makes -24, which counts as well.
    const Step steps[] = {
        {23.5, " Last claim was 23 hours ago.", 1, false},   {0.5, " Last claim was 24 hours ago.", 2, true},
        {0.0, " Last claim was 0 hours ago.", 2, false},     {71.0, " Last claim was 71 hours ago.", 3, true},
        {-23.0, " Last claim was -23 hours ago.", 3, false}, {-1.0, " Last claim was -24 hours ago.", 4, true},
    };
    for (const Step& step : steps) {
        counter.Advance(step.hours);
        // Clears earlier messages, so that the log checks below can be met only by this start.
        counter.world.GetLog().ClearHistory();
        const std::string before = counter.Stored();
        counter.Start();
        const std::string now = counter.world.GetSystem<LocalClock>().Now().RoundTrip();
        EXPECT_TRUE(counter.world.GetLog().Contains(step.logged)) << step.logged;
        EXPECT_EQ(counter.DaysOnDisk(), step.days) << step.logged;
        EXPECT_EQ(counter.Stored(), step.moves ? now : before) << step.logged;
        EXPECT_EQ(counter.world.GetLog().Contains("Player has played: " + std::to_string(step.days)), step.moves);
    }
    // Days counted are flushed to the preference file at once.
    PreferenceStore reread(counter.world.GetLog(), counter.folder.Path() / PreferenceStore::FileName);
    // A second store reads the file itself, so a value held only in the world's memory would not
    // be found.
    EXPECT_EQ(reread.GetString(DaysPlayed::LastRewardTimeKey), counter.Stored());
}

TEST(DaysPlayed, KeepsTheOffsetOfTheClockAndReadsATimeStoredAtAnother) {
    // In UTC the stored time is 18:00 on the 27th and the clock's is 19:00 on the 28th, hence 25
    // hours. Comparing the written local times would give 31. The new entry takes the clock's
    // offset, not the old one.
    DayCounter counter;
    // Stored by a phone in another time zone, 25 hours before our clock's moment.
    counter.world.Prefs().SetString(DaysPlayed::LastRewardTimeKey, "2026-03-27T13:00:00.0000000-05:00");
    counter.Start();
    EXPECT_EQ(counter.DaysOnDisk(), 2);
    EXPECT_TRUE(counter.world.GetLog().Contains(" Last claim was 25 hours ago."));
    EXPECT_EQ(counter.Stored(), DayCounter::Start0);
}

TEST(DaysPlayed, AStoredTimeThatCannotBeReadStartsTheCountAfreshWithAWarning) {
    DayCounter counter;
    counter.world.Prefs().SetString(DaysPlayed::LastRewardTimeKey, "24/12/2026 07:30");
    counter.Start();
    EXPECT_TRUE(counter.world.GetLog().Contains(LogLevel::Warning, "LastRewardTime '24/12/2026 07:30'"));
    EXPECT_EQ(counter.Stored(), DayCounter::Start0);
    EXPECT_EQ(counter.DaysOnDisk(), 1);
    // The unreadable text was replaced by the current time, so exactly 24 hours later a day counts
    // as usual.
    counter.Advance(24.0);
    counter.Start();
    EXPECT_EQ(counter.DaysOnDisk(), 2);
}

TEST(DaysPlayed, TheDebugButtonAddsAnHourAndChecksAgainAndResetDeletesTheKeys) {
    DayCounter counter;
    DaysPlayed& days = counter.Start(true);
    // The clock stands still here, so the hours come from the presses alone: 23 are not enough and
    // the next one completes the day.
    for (int i = 0; i < 23; ++i) days.buttonAdvanceDay->OnClick().Invoke();
    EXPECT_EQ(counter.DaysOnDisk(), 1);
    days.buttonAdvanceDay->OnClick().Invoke();
    EXPECT_EQ(counter.DaysOnDisk(), 2);
    EXPECT_EQ(counter.world.Prefs().GetInt(DaysPlayed::DebugTimeKey), 24);

    // Set by hand so that Reset has this key to delete as well; otherwise its absence would prove
    // nothing.
    counter.world.Prefs().SetInt(DaysPlayed::LastRewardKey, 3);
    days.Reset();
    for (const char* key : {DaysPlayed::LastRewardTimeKey, DaysPlayed::DebugTimeKey, DaysPlayed::LastRewardKey})
        EXPECT_FALSE(counter.world.Prefs().HasKey(key)) << key;
}

}  // namespace
}  // namespace starlane
