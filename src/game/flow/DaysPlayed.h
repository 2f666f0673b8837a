// The day counter: once per start of its scene it counts a new day in the profile's `daysPlayed`
// when at least 24 hours have passed since the last counted day, in either direction (a clock set
// back by a day counts too), however many days it was. The last counted day is the preference
// "LastRewardTime" in round-trip text; the first start only writes it (a fresh profile already
// counts its first day).
//
// A stored time that cannot be read starts the count afresh: a warning, and now is stored.
// `debug` with `buttonAdvanceDay` set turns that button into "one hour later" for trying it out.
#pragma once

#include <cstdint>

#include "engine/core/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class Player;
namespace ui {
class Button;
}

class DaysPlayed : public Component {
public:
    static constexpr const char* LastRewardTimeKey = "LastRewardTime";
    static constexpr const char* DebugTimeKey = "DebugTime";
    static constexpr const char* LastRewardKey = "LastReward";

    /// Makes the advance button work (scene).
    bool debug = false;
    /// Adds one hour to debugTime and checks again (scene; may be absent).
    Ref<ui::Button> buttonAdvanceDay;
    /// The local date and time of the enable step.
    DateTime now;
    /// The last counted day, as read at the last check.
    DateTime lastRewardTime;
    /// Added to now: ticks of 100 ns (zero at start).
    std::int64_t debugTime = 0;
    /// The profile.
    Ref<Player> player;

    /// Takes now from the world's local clock; binds the advance button when debugging.
    void OnEnable() override;
    /// The check (see the top of the file).
    void Start() override;
    /// Counts a day when one has passed; returns whether it did.
    bool Check();
    /// Deletes the three preference keys (for a control).
    void Reset();
    /// now = the current local date and time (for a control).
    void RefreshTime();

private:
    void Store(const DateTime& moment);
};

}  // namespace starlane
