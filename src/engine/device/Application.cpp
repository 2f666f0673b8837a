/*
 * Acts on focus and pause reports only when the state changes, and saves what pausing overwrites
 * so that resuming can restore it.
 */
#include "engine/device/Application.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace starlane {

void Application::SetFocus(bool hasFocus) {
    if (hasFocus == focused) return;
    focused = hasFocus;
    world.SendApplicationFocus(hasFocus);
}

void Application::SetPaused(bool pause) {
    // Without this a second pause would save the zeroed time scale, and resuming would leave the
    // game stopped.
    if (pause == paused) return;
    paused = pause;
    Time& time = world.GetTime();
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    if (pause) {
        timeScaleBeforePause = time.TimeScale();
        audioPausedBeforePause = audio.IsPaused();
        time.SetTimeScale(0.0f);
        audio.SetPaused(true);
    } else {
        time.SetTimeScale(timeScaleBeforePause);
        audio.SetPaused(audioPausedBeforePause);
    }
}

}  // namespace starlane
