/*
 * Compares the current time with a stored moment and counts a played day once they are a day or
 * more apart. Enabling must come first, since it takes the clock reading that Start's check and
 * later debug checks use; the reading does not advance by itself.
 */
#include "game/flow/DaysPlayed.h"

#include <cmath>
#include <string>

#include "engine/device/LocalClock.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/flow/Player.h"

namespace starlane {

void DaysPlayed::OnEnable() {
    RefreshTime();
    if (debug) {
        if (ui::Button* button = buttonAdvanceDay.Get()) {
            button->OnClick().AddListener(*this, [this] {
                // The clock reading stays fixed, so 24 presses after a freshly stored moment make
                // up one day.
                debugTime += DateTime::TicksPerHour;
                Check();
            });
        }
    }
}

void DaysPlayed::Start() { Check(); }

void DaysPlayed::RefreshTime() { now = GetWorld().GetSystem<LocalClock>().Now(); }

void DaysPlayed::Store(const DateTime& moment) {
    PreferenceStore& prefs = GetWorld().Prefs();
    prefs.SetString(LastRewardTimeKey, moment.RoundTrip());
    // Kept in whole hours, because ticks are too large for an int: one hour is already
    // 36,000,000,000 of them.
    prefs.SetInt(DebugTimeKey, static_cast<int>(debugTime / DateTime::TicksPerHour));
}

bool DaysPlayed::Check() {
    World& world = GetWorld();
    const DateTime t = now.Plus(debugTime);
    const std::string stored = world.Prefs().GetString(LastRewardTimeKey);
    if (stored.empty()) {
        Store(t);
        return false;
    }
    std::string error;
    const std::optional<DateTime> last = DateTime::ParseRoundTrip(stored, &error);
    if (!last) {
        world.GetLog().Warning("preference " + std::string(LastRewardTimeKey) + " '" + stored + "': " + error +
                               "; the day count starts afresh from now");
        Store(t);
        world.Prefs().Flush();
        return false;
    }
    lastRewardTime = *last;
    const double hours = t.HoursSince(lastRewardTime);
    world.GetLog().Info(" Last claim was " + std::to_string(static_cast<long long>(hours)) + " hours ago.");
    // The cast drops the fraction: 47.9 hours give 1, 23.9 give 0, and -30 also give 1.
    const long long days = static_cast<long long>(std::fabs(hours) / 24.0);
    if (days < 1) return false;
    // The stored moment jumps to the present even after a long gap, so 72 hours add one day, not
    // three.
    Store(t);
    world.Prefs().Flush();
    if (!player) return true;
    player->daysPlayed += 1;
    player->SavePlayer();
    world.GetLog().Info("Player has played: " + std::to_string(player->daysPlayed));
    return true;
}

void DaysPlayed::Reset() {
    PreferenceStore& prefs = GetWorld().Prefs();
    prefs.DeleteKey(LastRewardTimeKey);
    prefs.DeleteKey(DebugTimeKey);
    prefs.DeleteKey(LastRewardKey);
}

}  // namespace starlane
