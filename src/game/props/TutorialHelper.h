// A tutorial obstacle: it teaches one gesture with the finger hint, and it blows apart when a
// missile hits it. The first gesture flag set, in the order left, right, up, tap, nothing,
// chooses TutorialStep at start ("left" also hides the finger until the player arrives).
//
// - The player's ship entering its trigger: the hint's parameter "nothing" goes false, the finger
//   shows, and the parameter named TutorialStep goes true.
// - A missile touching it: Explosion(). The player's ship touching it while boosting: its solid
//   box goes off, so the boosting ship passes through; without boost the ship collides.
// - Explosion(): every rigid body within `radius` gets an explosion force of `explosionForce`
//   (no upward modifier, continuous force), the solid box goes off, and the object is destroyed
//   1 s later.
//
// Traps: the object carries two boxes, the trigger ahead of it and the solid one; the solid one is
// the first box that is not a trigger.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class BoxCollider;
class GameObject;
namespace ui {
class Animator;
}

class TutorialHelper : public Component {
public:
    /// Seconds from the explosion to the obstacle's removal.
    static constexpr float RemoveSeconds = 1.0f;

    /// Drives the finger hint.
    Ref<ui::Animator> dedoAnimation;
    /// The finger hint object.
    Ref<GameObject> dedo;
    bool left = false;
    bool right = false;
    bool up = false;
    bool tap = false;
    bool nothing = false;
    /// Name of the hint animation's parameter for the gesture ("left", "right", "up", "tap",
    /// "nothing"), empty with no flag set.
    std::string TutorialStep;
    /// Explosion reach (units) and force, 100 and 1000 at start.
    float radius = 100.0f;
    float explosionForce = 1000.0f;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

    /// Pushes the rigid bodies around, turns the solid box off, removes the obstacle 1 s later.
    void Explosion();
    /// The solid box (the first box collider that is not a trigger), or null.
    BoxCollider* SolidBox() const;

private:
    void Touch(const Collision& collision);
};

}  // namespace starlane
