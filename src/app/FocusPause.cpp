/*
 * Runs one frame per turn of the loop or none, and touches the audio and the focus only when
 * `away` changes, so a long pause saves the audio state just once.
 */
#include "app/FocusPause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/device/Application.h"
#include "engine/scene/World.h"

namespace starlane {

bool FocusPause::Turn(bool away, double frameSeconds) {
    if (away) {
        if (!paused) Pause();
        return false;
    }
    if (paused) Resume();
    world.Frame(frameSeconds);
    return true;
}

void FocusPause::Pause() {
    paused = true;
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    // Must be read before SetPaused(true); afterwards it would be true every time, and Resume
    // would leave the audio paused.
    audioWasPaused = audio.IsPaused();
    audio.SetPaused(true);
    world.GetSystem<Application>().SetFocus(false);
}

void FocusPause::Resume() {
    paused = false;
    world.GetSystem<AudioSystem>().SetPaused(audioWasPaused);
    world.GetSystem<Application>().SetFocus(true);
}

}  // namespace starlane
