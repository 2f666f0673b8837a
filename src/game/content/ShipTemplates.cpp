/*
 * Assembles the templates that race ships are made from: one flying body without a visible mesh,
 * and a separate list of models that carry mesh and livery. The body's parts are added first and
 * its agent last, so the agent can be handed the explosion and fever children made before it. The
 * model list is ordered by colour scheme, then by silhouette, and other code can rely on that
 * index.
 */
#include "game/content/ShipTemplates.h"

#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/DecisionRequester.h"
#include "engine/agents/RayPerceptionSensor.h"
#include "engine/onnx/PolicyModelFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailEffect.h"
#include "engine/scene/World.h"
#include "game/art/ParticlePresets.h"
#include "game/art/ShipMeshes.h"
#include "game/core/Tags.h"
#include "game/ships/ShipLivery.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

std::filesystem::path ShipTemplates::DefaultPolicyFile() {
    return std::filesystem::path(STARLANE_ASSETS_DIR) / "policy" / "opponent.policy";
}

GameObject& ShipTemplates::MakeOpponent(World& world, const std::filesystem::path& policyFile) {
    GameObject& ship = world.CreateTemplate("Opponent");
    ship.SetTag(Tags::Agent);
    Rigidbody& body = ship.AddComponent<Rigidbody>();
    body.SetMass(MassKg);
    body.SetDrag(Drag);
    body.SetUseGravity(false);
    ship.AddComponent<BoxCollider>(BodySize);

    GameObject& tail = world.CreateObject("Trail", &ship.GetTransform());
    // Half the body length back, at z = -3.5, which is the rear face of the collider.
    tail.GetTransform().SetLocalPosition(Vec3(0.0f, 0.0f, -BodySize.z / 2.0f));
    tail.AddComponent<TrailEffect>(ParticlePresets::ShipTrail());

    GameObject& explosion = world.CreateObject("Explosion", &ship.GetTransform());
    explosion.AddComponent<ParticleEffect>(ParticlePresets::Explosion());
    // Kept inactive in the template; the agent receives the pointer to it below.
    explosion.SetActive(false);
    GameObject& fever = world.CreateObject("FeverMode", &ship.GetTransform());

    BehaviourParameters& behaviour = ship.AddComponent<BehaviourParameters>();
    behaviour.behaviourName = "SpaceAgent";
    behaviour.vectorObservationSize = ObservationCount;
    // Sizes and branches are set before the policy is loaded into this same component.
    behaviour.actionSpec.discreteBranches = {3, 3};
    if (!policyFile.empty()) {
        const std::string error = PolicyModelFile::Load(behaviour, policyFile);
        // A load failure doesn't stop the build: the template is still completed and returned.
        if (!error.empty()) world.GetLog().Error("opponents fly without a policy: " + error);
    }
    ship.AddComponent<DecisionRequester>();
    ship.AddComponent<RayPerceptionSensor>();

    SpaceAgent& agent = ship.AddComponent<SpaceAgent>();
    agent.explosionEffect = &explosion;
    agent.feverMode = &fever;
    return ship;
}

std::vector<Ref<GameObject>> ShipTemplates::MakeModels(World& world) {
    std::vector<Ref<GameObject>> models;
    for (int scheme = 0; scheme < ShipColours::SchemeCount; ++scheme) {
        for (int shape = 0; shape < ShipShapeCount; ++shape) {
            // The name uses the list's size before this model joins it, so the number equals its
            // index: scheme x ShipShapeCount + shape.
            GameObject& model = world.CreateTemplate("nave" + std::to_string(models.size()));
            std::shared_ptr<const MeshData> mesh =
                ShareMesh(ShipMeshes::Ship(static_cast<ShipShape>(shape), ShipColours::Scheme(scheme)));
            // The scheme's colours are already passed to the mesh builder, so the material stays
            // white.
            model.AddComponent<MeshRenderer>(mesh, Material::LitColour(glm::vec4(1.0f)));
            model.AddComponent<ShipLivery>(scheme);
            models.emplace_back(&model);
        }
    }
    return models;
}

}  // namespace starlane
