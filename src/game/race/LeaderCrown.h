// The leader's crown as a player sees it: full over an opponent that leads, faded over the
// player's own ship, where the chase camera would see it in front of the track ahead.
//
// Sits on the crown's object; the race controller moves the crown to the leader in its Update,
// and LateUpdate eases every mesh of the crown toward the alpha of its current parent.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace starlane {

class MeshRenderer;

class LeaderCrown : public Component {
public:
    LeaderCrown() = default;
    LeaderCrown(const LeaderCrown& other) = default;

    /// Alpha over the player's own ship (0..1; 1 over an opponent).
    float ownShipAlpha = 0.2f;
    /// Time a whole fade between the two takes (unit: s, > 0).
    float fadeSeconds = 0.3f;

    /// The alpha drawn now (0..1).
    float Alpha() const { return alpha; }

    /// Takes the alpha of its parent at once: a new crown does not fade in.
    void OnEnable() override;
    void LateUpdate() override;

private:
    float TargetAlpha() const;
    void Apply();

    float alpha = 1.0f;
    // The crown's meshes, gathered again each frame into this one buffer.
    std::vector<MeshRenderer*> meshes;
};

}  // namespace starlane
