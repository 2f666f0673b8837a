// Clips kept for the whole process: a clip made in code is synthesised once, however many worlds
// (races, evaluations, tests, one per thread) ask for it. Clips are immutable, so worlds on any
// thread share them safely; nothing else of a world is kept here.
//
// Use: AudioClipPtr clip = ClipCache::Process().Get("chime", 44100, MakeChime);
// Trap: the name and the rate are the clip's identity for the whole process: two different sounds
// need two names, and a maker must give the same samples every time it is called.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace starlane {

class ClipCache {
public:
    /// The process's cache.
    static ClipCache& Process();

    /// The clip of `name` at `sampleRate` (samples per second): made by `make(sampleRate)` on the
    /// first request of that pair, the same clip after that. Safe from any thread; a second thread
    /// asking while the clip is being made waits for it instead of making it again.
    AudioClipPtr Get(const std::string& name, int sampleRate, const std::function<AudioClipPtr(int sampleRate)>& make);
    /// Clips held.
    int Size() const;

private:
    mutable std::mutex mutex;
    std::map<std::pair<std::string, int>, AudioClipPtr> clips;
};

}  // namespace starlane
