// A quiet world with its physics, run one fixed step per frame, and ways to make bodies,
// colliders and a journal of contact hooks.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace starlane {

// Writes "<object>.<Hook> <other object> @<fixed step>" for every contact hook it gets.
class ContactJournal : public Component {
public:
    explicit ContactJournal(std::vector<std::string>* into) : lines(into) {}
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& collision) override { Note("CollisionEnter", *collision.collider); }
    void OnCollisionStay(const Collision& collision) override { Note("CollisionStay", *collision.collider); }
    void OnCollisionExit(const Collision& collision) override { Note("CollisionExit", *collision.collider); }

    std::vector<std::string>* lines;

private:
    void Note(const char* hook, const Collider& other) {
        lines->push_back(Name() + "." + hook + " " + other.Name() + " @" +
                         std::to_string(GetWorld().GetTime().FixedStepCount()));
    }
};

// Names table cases after their `name` field.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& test) const {
        return test.param.name;
    }
};

struct PhysicsTestWorld {
    static WorldSettings Quiet() {
        WorldSettings settings;
        settings.logToStderr = false;
        return settings;
    }

    /// Runs `count` frames of exactly one fixed step each.
    void Steps(int count) { world.RunFrames(count, Time::FixedStepSeconds); }

    GameObject& Object(const std::string& name, const Vec3& position, Transform* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        return object;
    }
    /// A dynamic body without gravity or drag.
    Rigidbody& Body(GameObject& object, float mass = 1.0f) {
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }
    BoxCollider& Box(GameObject& object, const Vec3& size, bool trigger = false) {
        BoxCollider& box = object.AddComponent<BoxCollider>(size);
        box.SetTrigger(trigger);
        return box;
    }
    SphereCollider& Sphere(GameObject& object, float radius, bool trigger = false) {
        SphereCollider& sphere = object.AddComponent<SphereCollider>(radius);
        sphere.SetTrigger(trigger);
        return sphere;
    }

    World world{Quiet()};
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
};

}  // namespace starlane
