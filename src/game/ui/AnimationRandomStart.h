// Starts a looping animation at a random point, so that several objects playing the same
// controller (badges, flares) do not move in step: at start, the own object's animation
// controller restarts its default state at a normalised time drawn uniformly from [0, 1] with the
// world's random generator.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Animator.h"

namespace starlane {

class AnimationRandomStart final : public Component {
public:
    /// The animation controller of the own object, taken at creation.
    Ref<ui::Animator> animator;

    void Awake() override;
    void Start() override;
};

}  // namespace starlane
