// The ship templates of a race scene, made in code: the flying body shared by every ship, the
// visible models (one per silhouette and colour scheme), and their physics tuning.
//
// Tuning: with mass 1 and drag 1 the default thrust of 100 settles near 100 units per second
// (terminal speed = thrust / (mass x drag)); gravity is off, since ships hold their height.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace starlane {

class GameObject;
class World;

struct ShipTemplates {
    static constexpr float MassKg = 1.0f;
    static constexpr float Drag = 1.0f;
    /// The body's collider (units): wide, flat and long.
    static constexpr Vec3 BodySize{6.0f, 2.0f, 7.0f};
    /// Observations and branches of an opponent's behaviour.
    static constexpr int ObservationCount = 55;

    /// The trained policy every opponent flies with (assets/policy/opponent.policy).
    static std::filesystem::path DefaultPolicyFile();

    /// The body of an opponent ship ("agent"): rigid body, box collider, trail, explosion and
    /// fever children, the flight model, its behaviour (55 observations, two branches of three)
    /// with the policy read from `policyFile`, a decision every step and the ray sensor. An empty
    /// path loads no policy (training sets its own); a missing or refused file is logged as an
    /// error and the ship flies without a policy. Its meshObject is left for whoever places it.
    static GameObject& MakeOpponent(World& world, const std::filesystem::path& policyFile = DefaultPolicyFile());
    /// One template per ship model, every silhouette in every colour scheme (its ShipLivery);
    /// model k is the race model of ship "nave<k>" and is named so.
    static std::vector<Ref<GameObject>> MakeModels(World& world);
};

}  // namespace starlane
