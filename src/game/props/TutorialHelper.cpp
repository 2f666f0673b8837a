/*
 * Shows a gesture hint as the player approaches and clears the way when the obstacle is hit. Start
 * turns the gesture flags into the animator parameter that OnTriggerEnter later switches on. Both
 * collision callbacks go through Touch, which explodes the obstacle for a missile or only opens
 * its solid box for a boosting player.
 */
#include "game/props/TutorialHelper.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "game/core/Tags.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

void TutorialHelper::Start() {
    radius = 100.0f;
    explosionForce = 1000.0f;
    if (left) {
        if (dedo) dedo->SetActive(false);
        TutorialStep = "left";
    } else if (right) {
        TutorialStep = "right";
    } else if (up) {
        TutorialStep = "up";
    } else if (tap) {
        TutorialStep = "tap";
    } else if (nothing) {
        TutorialStep = "nothing";
    }
}

void TutorialHelper::OnTriggerEnter(Collider& other) {
    if (!other.GetGameObject().CompareTag(Tags::Player)) return;
    if (dedoAnimation) dedoAnimation->SetBool("nothing", false);
    if (dedo) dedo->SetActive(true);
    // Comes after the reset of "nothing" because TutorialStep may itself be "nothing", which then
    // ends up true. With no step chosen the finger still shows, but no gesture parameter is set.
    if (dedoAnimation && !TutorialStep.empty()) dedoAnimation->SetBool(TutorialStep, true);
}

void TutorialHelper::OnCollisionEnter(const Collision& collision) { Touch(collision); }

// Handled like the first contact, so a ship already pressed against the box gets through once its
// boost begins.
void TutorialHelper::OnCollisionStay(const Collision& collision) { Touch(collision); }

void TutorialHelper::Touch(const Collision& collision) {
    if (!collision.gameObject) return;
    GameObject& other = *collision.gameObject;
    if (other.CompareTag(Tags::Misil)) {
        Explosion();
    } else if (other.CompareTag(Tags::Player)) {
        const SpaceAgent* ship = other.GetComponent<SpaceAgent>();
        BoxCollider* solid = SolidBox();
        if (ship && ship->boost && solid) solid->SetEnabled(false);
    }
}

BoxCollider* TutorialHelper::SolidBox() const {
    for (BoxCollider* box : GetGameObject().GetComponents<BoxCollider>())
        if (!box->IsTrigger()) return box;
    return nullptr;
}

void TutorialHelper::Explosion() {
    World& world = GetWorld();
    const Vec3 centre = GetTransform().Position();
    for (Collider* collider : world.GetSystem<PhysicsWorld>().OverlapSphere(centre, radius)) {
        if (Rigidbody* body = collider->AttachedRigidbody())
            body->AddExplosionForce(explosionForce, centre, radius, 0.0f, ForceMode::Force);
    }
    // Goes off at once, since the object itself stays for another second and would otherwise still
    // block ships.
    if (BoxCollider* solid = SolidBox()) solid->SetEnabled(false);
    world.Destroy(GetGameObject(), RemoveSeconds);
}

}  // namespace starlane
