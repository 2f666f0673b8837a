/*
 * Checks which haptic pulses get through to the output callback and the history, and that the
 * history stays bounded. The two lists are compared with the same expected sequence, so a silenced
 * pulse must appear in neither.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/device/Haptics.h"
#include "engine/scene/World.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

std::vector<HapticKind> Kinds(const Haptics& haptics) {
    std::vector<HapticKind> kinds;
    for (const HapticRecord& record : haptics.History()) kinds.push_back(record.kind);
    return kinds;
}

TEST(Haptics, SwitchSilencesPulsesButNotThePlainVibration) {
    World world(testing::QuietWorldSettings());
    Haptics& haptics = world.GetSystem<Haptics>();
    std::vector<HapticKind> output;
    // The callback stands in for the device and writes to a local list.
    haptics.SetOutput([&output](HapticKind kind) { output.push_back(kind); });

    haptics.Selection();
    haptics.Light();
    world.Frame();
    haptics.Medium();
    haptics.Success();
    haptics.SetEnabled(false);
    haptics.Selection();
    haptics.Light();
    haptics.Medium();
    haptics.Success();
    haptics.Vibrate();  // the feedback for switching haptics back on
    haptics.SetEnabled(true);
    haptics.Light();

    // Ten calls are made in all. The four pulses while disabled vanish, which leaves four from
    // before, the vibration, and the last light pulse.
    const std::vector<HapticKind> expected = {HapticKind::Selection, HapticKind::Light,   HapticKind::Medium,
                                              HapticKind::Success,   HapticKind::Vibrate, HapticKind::Light};
    EXPECT_EQ(Kinds(haptics), expected);
    EXPECT_EQ(output, expected);
    // The single Frame call sits between Light and Medium, so their records differ by one frame.
    EXPECT_EQ(haptics.History()[1].frame, 0);
    EXPECT_EQ(haptics.History()[2].frame, 1) << "each record carries the frame it played in";
}

TEST(Haptics, HistoryIsBounded) {
    World world(testing::QuietWorldSettings());
    Haptics& haptics = world.GetSystem<Haptics>();
    // Ten entries too many, then a different kind: finding it last at the full size shows that old
    // records make room for new ones.
    for (std::size_t i = 0; i < Haptics::HistoryLimit + 10; ++i) haptics.Selection();
    haptics.Success();
    EXPECT_EQ(haptics.History().size(), Haptics::HistoryLimit);
    EXPECT_EQ(haptics.History().back().kind, HapticKind::Success);
}

}  // namespace
}  // namespace starlane
