// A service of the world that takes part in the frame: physics, the academy, input, rendering.
//
// Systems are made by World::GetSystem<T>() on first use and live as long as the world. Each
// phase calls the systems in ascending Order(); ties go in the order they were made.
#pragma once

#include "engine/scene/SystemOrder.h"

namespace starlane {

class World;

class WorldSystem {
public:
    explicit WorldSystem(World& owner) : world(owner) {}
    virtual ~WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    /// Place among the systems of a phase (lower first); the places are listed in SystemOrder.
    virtual int Order() const { return SystemOrder::Default; }
    /// In each fixed step, after the components' FixedUpdate hooks (the physics step goes here).
    virtual void FixedStep() {}
    /// Once a frame after the fixed steps, before the Update hooks (input is read here).
    virtual void BeforeUpdate() {}
    /// Once a frame after the LateUpdate hooks (drawing goes here).
    virtual void Draw() {}
    /// When a scene load has removed the old scene's objects, before the new scene is built.
    virtual void OnSceneUnloaded() {}

protected:
    World& world;
};

}  // namespace starlane
