/*
 * Once a frame, Draw() works out how many samples are due and Mix() sums the registered sources
 * into them. With a device open, that number is whatever tops the SDL queue up to the latency
 * target; without one it comes from elapsed time, and the sources advance with no buffer. Sources
 * enter and leave the list through Register() and Unregister(). Clip() keeps one shared clip per
 * name, and opening a device makes the samples of those already held.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace starlane {

AudioSystem::~AudioSystem() { CloseDevice(); }

void AudioSystem::SetVolume(float value) { volume = Math::Clamp01(value); }

AudioClipPtr AudioSystem::Clip(const std::string& name, const std::function<AudioClipPtr(int sampleRate)>& make) {
    AudioClipPtr& slot = clips[name];
    if (!slot) slot = make(OutputSampleRate);
    // With a device the clip will be heard: its samples are made now, while the scene loads,
    // not in the frame that first plays it.
    if (device != 0) slot->Samples();
    return slot;
}

bool AudioSystem::OpenDevice() {
    if (device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        world.GetLog().Info(std::string("Audio: no sound system, running silent: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = OutputSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    wanted.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec got{};
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device == 0) {
        world.GetLog().Info(std::string("Audio: no sound device, running silent: ") + SDL_GetError());
        // Balances the successful SDL_InitSubSystem above, as SDL counts these calls;
        // CloseDevice() does the same for a device that did open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused, so queued sound would not play without this.
    SDL_PauseAudioDevice(device, 0);
    pendingFrames = 0.0;
    for (const auto& [name, clip] : clips) clip->Samples();
    return true;
}

void AudioSystem::CloseDevice() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::Register(AudioSource& source) {
    // A source listed twice would be mixed twice and advance at double speed.
    for (const Ref<AudioSource>& known : sources) {
        if (known.Get() == &source) return;
    }
    sources.emplace_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    // Dead Refs are swept out here too, so they do not pile up in the list.
    std::erase_if(sources, [&source](const Ref<AudioSource>& known) { return !known || known.Get() == &source; });
}

void AudioSystem::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // Cleared before the pause check, so a paused mix still leaves silence in the buffer and not
    // old contents.
    if (out) std::fill(out, out + frames, 0.0f);
    if (paused) return;
    // A source removed without OnDisable (its world going away) leaves a dead Ref: skipped.
    for (const Ref<AudioSource>& known : sources) {
        if (AudioSource* source = known.Get()) source->MixInto(out, frames, OutputSampleRate, volume);
    }
    if (out) {
        // Clamped once after all sources are summed: 0.8 + 0.7 - 0.6 comes out as 0.9, where
        // clamping after each addition would give 0.4.
        for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
    mixedFrames += frames;
}

void AudioSystem::Draw() {
    int frames = 0;
    if (device != 0) {
        // The queue size is in bytes, and a mono frame is one float. The target is 0.08 x 44100 =
        // 3528 frames, so with 2000 queued this frame renders 1528.
        const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device)) / sizeof(float);
        frames = static_cast<int>(std::max(0.0, DeviceLatencySeconds * OutputSampleRate - queued));
    } else {
        pendingFrames += static_cast<double>(world.GetTime().UnscaledDeltaTime()) * OutputSampleRate;
        frames = static_cast<int>(pendingFrames);
        // The fraction carries over to the next frame: at 144 frames a second 306.25 samples are
        // due each time, and dropping the quarter would make silent playback run slow.
        pendingFrames -= frames;
    }
    if (frames <= 0) return;
    if (device == 0) {
        // Nobody hears it: the sources only advance.
        Mix(nullptr, frames);
        return;
    }
    scratch.resize(static_cast<std::size_t>(frames));
    Mix(scratch.data(), frames);
    // Nothing is queued while paused, so sound already on the device plays out and then it falls
    // silent.
    if (!paused) {
        if (SDL_QueueAudio(device, scratch.data(), static_cast<std::uint32_t>(frames * sizeof(float))) != 0) {
            world.GetLog().Warning(std::string("Audio: queueing sound failed: ") + SDL_GetError());
        }
    }
}

}  // namespace starlane
