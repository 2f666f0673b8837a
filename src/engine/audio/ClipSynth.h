// The game's sounds, synthesised from sine, square and noise generators: no sound files are
// shipped. Every clip is deterministic (fixed noise seeds) and starts and ends at silence, so
// nothing clicks; the music loop is a whole number of bars and joins its end to its start.
#pragma once

#include "engine/audio/AudioClip.h"

namespace starlane {

enum class StandardClip {
    CountdownTick,  // one short beep per number of the countdown (0.15 s)
    Start,          // the higher, longer beep at "go" (0.6 s)
    MusicLoop,      // the race music, 8 s at 120 beats per minute, loops seamlessly
    Explosion,      // a ship or obstacle blowing up (1.2 s)
    Pickup,         // a diamond or gift box taken (0.25 s)
    Click,          // a button press (0.04 s)
    Boost,          // a boost gate's rising whoosh (0.8 s)
};

class ClipSynth {
public:
    /// Every standard clip, for listing and tests.
    static constexpr StandardClip All[] = {
        StandardClip::CountdownTick, StandardClip::Start, StandardClip::MusicLoop, StandardClip::Explosion,
        StandardClip::Pickup,        StandardClip::Click, StandardClip::Boost};

    /// The clip's name ("countdown-tick", "start", "music", ...).
    static const char* Name(StandardClip clip);
    /// Synthesises one standard clip at a sample rate (> 0).
    static AudioClipPtr Make(StandardClip clip, int sampleRate);
};

}  // namespace starlane
