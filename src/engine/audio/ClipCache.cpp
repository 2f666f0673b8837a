#include "engine/audio/ClipCache.h"

namespace starlane {

ClipCache& ClipCache::Process() {
    static ClipCache cache;
    return cache;
}

AudioClipPtr ClipCache::Get(const std::string& name, int sampleRate,
                            const std::function<AudioClipPtr(int sampleRate)>& make) {
    // Made under the lock: a clip takes milliseconds and is made once, so waiting is cheaper than
    // making it twice.
    const std::lock_guard<std::mutex> lock(mutex);
    AudioClipPtr& slot = clips[{name, sampleRate}];
    if (!slot) slot = make(sampleRate);
    return slot;
}

int ClipCache::Size() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int>(clips.size());
}

}  // namespace starlane
