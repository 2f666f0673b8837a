// A button's click sound: at start, when its object carries a button and `sound` is set,
// PlaySoud() is added to the button's press. Without a sound it attaches nothing.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class ButtonSound final : public Component {
public:
    /// The sound of a press; may be absent.
    Ref<AudioSource> sound;

    void Start() override;
    /// Plays `sound` when it is set (the name is the game's own).
    void PlaySoud();
};

}  // namespace starlane
