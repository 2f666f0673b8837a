// A bare world for the track props: physics without gravity and a fixed seed.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane::testing {

struct PropsWorld {
    World world{QuietSettings(7)};

    /// A dynamic box of `size` at `at`, without gravity, tagged `tag`.
    Rigidbody& Body(const std::string& name, const Vec3& at, const std::string& tag = "Untagged",
                    Vec3 size = Vec3(2.0f)) {
        GameObject& object = world.CreateObject(name);
        object.SetTag(tag);
        object.GetTransform().SetPosition(at);
        object.AddComponent<BoxCollider>(size);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        return body;
    }
};

}  // namespace starlane::testing
