// The game's sounds, synthesised with the engine's ClipSynth: no sound files are shipped. Every
// clip is deterministic and starts and ends at silence, so nothing clicks; the music loop is a
// whole number of bars and joins its end to its start.
#pragma once

#include "engine/audio/AudioClip.h"

namespace starlane {

class AudioSystem;

enum class GameClip {
    CountdownTick,  // one short beep per number of the countdown (0.15 s)
    Start,          // the higher, longer beep at "go" (0.6 s)
    MusicLoop,      // the race music, 8 s at 120 beats per minute, loops seamlessly
    Explosion,      // a ship or obstacle blowing up (1.2 s)
    Pickup,         // a diamond or gift box taken (0.25 s)
    Click,          // a button press (0.04 s)
    Boost,          // a boost gate's rising whoosh (0.8 s)
    SlotSpin,       // the reel's clatter while it spins, loops seamlessly (0.2 s)
    SlotResult,     // the reel stopping on its symbol: a rising chime (0.5 s)
    Launch,         // a missile leaving: a falling hiss (0.4 s)
    Fever,          // fever mode starting: a bright rising sweep with a shimmer (1.0 s)
};

namespace GameClips {

/// Every clip, for listing and tests.
inline constexpr GameClip All[] = {GameClip::CountdownTick, GameClip::Start,  GameClip::MusicLoop, GameClip::Explosion,
                                   GameClip::Pickup,        GameClip::Click,  GameClip::Boost,     GameClip::SlotSpin,
                                   GameClip::SlotResult,    GameClip::Launch, GameClip::Fever};

/// The clip's name ("countdown-tick", "start", "music", ...).
const char* Name(GameClip clip);
/// The clip's length (unit: s); its sample count at a rate is ClipSynth::SampleCount of it.
double Seconds(GameClip clip);
/// Synthesises one clip at a sample rate (> 0).
AudioClipPtr Make(GameClip clip, int sampleRate);
/// The same clip made lazily: its name and length at once, its samples (equal to Make's) on the
/// first read.
AudioClipPtr MakeLazy(GameClip clip, int sampleRate);
/// The clip as the world's audio system shares it, at the mixer's rate: one lazy clip per
/// process (ClipCache), so its samples are synthesised only once a mixer plays it to a sound
/// device, and once for every world.
AudioClipPtr Shared(AudioSystem& audio, GameClip clip);
/// Clips synthesised in this process so far (by Make and by lazy clips' first reads), from any
/// thread.
int SynthesisedCount();

}  // namespace GameClips

}  // namespace starlane
