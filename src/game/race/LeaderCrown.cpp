/*
 * Keeps one alpha for the whole crown, picks its target from the tag of the parent object and
 * writes it to the material of each mesh; OnEnable jumps to the target, LateUpdate approaches it.
 */
#include "game/race/LeaderCrown.h"

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/Tags.h"

namespace starlane {

float LeaderCrown::TargetAlpha() const {
    const Transform* parent = GetTransform().Parent();
    return parent && parent->GetGameObject().CompareTag(Tags::Player) ? ownShipAlpha : 1.0f;
}

void LeaderCrown::Apply() {
    GetGameObject().GetComponentsInChildren<MeshRenderer>(true, meshes);
    for (MeshRenderer* mesh : meshes) {
        // Opaque when whole, so a full crown draws like any other mesh.
        mesh->material.blend = alpha < 1.0f ? BlendMode::Alpha : BlendMode::Opaque;
        mesh->material.tint.w = alpha;
    }
}

void LeaderCrown::OnEnable() {
    alpha = TargetAlpha();
    Apply();
}

void LeaderCrown::LateUpdate() {
    const float step = fadeSeconds > 0.0f ? GetWorld().GetTime().DeltaTime() / fadeSeconds : 1.0f;
    // Scaled by the distance between the two alphas: with 0.2, 0.3 s and a 0.03 s frame the step
    // is 0.1 * 0.8 = 0.08, so the 0.8 takes ten frames.
    alpha = Math::MoveTowards(alpha, TargetAlpha(), step * (1.0f - ownShipAlpha));
    Apply();
}

}  // namespace starlane
