/*
 * Keeps a set of child objects with trails and moves each one to a random place in a ring ahead
 * whenever its time runs out. Awake() makes the children silent, Play() switches them on and
 * places them, and Update() counts down until Stop(). `emitters` and `stayLeft` run in parallel,
 * one entry per emitter.
 */
#include "engine/render/SpeedStreaks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/TrailEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

TrailSettings SpeedStreakSettings::DefaultTrail() {
    TrailSettings trail;
    // The line's length is speed times lifetime: at 100 units/s, 0.08 s leaves about 8 units.
    trail.lifetimeSeconds = 0.08f;
    trail.minVertexDistance = 1.0f;
    trail.startWidth = 0.06f;
    trail.endWidth = 0.0f;
    trail.startColour = {0.85f, 0.95f, 1.0f, 0.7f};
    trail.endColour = {0.6f, 0.8f, 1.0f, 0.0f};
    trail.blend = BlendMode::Additive;
    trail.maxPoints = 32;
    return trail;
}

void SpeedStreaks::Awake() {
    if (!emitters.empty()) return;  // a copy of a made set
    World& world = GetWorld();
    const int count = std::max(settings.count, 1);
    for (int i = 0; i < count; ++i) {
        GameObject& object = world.CreateObject("Streak" + std::to_string(i), &GetTransform());
        TrailEffect& trail = object.AddComponent<TrailEffect>(settings.trail);
        trail.SetEmitting(false);
        emitters.emplace_back(&trail);
    }
    stayLeft.assign(emitters.size(), 0.0f);
}

void SpeedStreaks::Move(std::size_t emitter) {
    TrailEffect* trail = emitters[emitter].Get();
    // An empty reference keeps its expired time, so Update() merely tries it again each frame.
    if (!trail) return;
    const float angle = random.Range(0.0f, 6.2831853f);
    const float radius = random.Range(settings.innerRadius, settings.outerRadius);
    const float ahead = random.Range(settings.nearDistance, settings.farDistance);
    trail->Clear();
    trail->GetTransform().SetLocalPosition(Vec3(radius * std::cos(angle), radius * std::sin(angle), ahead));
    // The default 0.3 s gives stays of 0.15 to 0.3 s, which spreads the jumps over different
    // frames.
    stayLeft[emitter] = settings.moveSeconds * random.Range(0.5f, 1.0f);
}

void SpeedStreaks::Play() {
    playing = true;
    stayLeft.resize(emitters.size(), 0.0f);
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        if (TrailEffect* trail = emitters[i].Get()) {
            // Trail settings changed since Awake() take effect here; a changed `count` does not,
            // as no emitters are made.
            trail->SetSettings(settings.trail);
            trail->SetEmitting(true);
        }
        Move(i);
    }
}

void SpeedStreaks::Stop() {
    playing = false;
    for (const Ref<TrailEffect>& trail : emitters)
        if (trail) trail->SetEmitting(false);
}

void SpeedStreaks::Update() {
    if (!playing) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        stayLeft[i] -= dt;
        if (stayLeft[i] <= 0.0f) Move(i);
    }
}

}  // namespace starlane
