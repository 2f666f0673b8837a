// The video and banner ad start-up: this build shows no ads, so both operations do nothing. Kept
// so the pages' bindings have their target.
#pragma once

#include "engine/scene/Component.h"

namespace starlane {

class VideoAdInit final : public Component {
public:
    /// Does nothing.
    void BannerStart() {}
    /// Does nothing, whatever `skip`.
    void VideoStart(bool skip) { (void)skip; }
};

}  // namespace starlane
