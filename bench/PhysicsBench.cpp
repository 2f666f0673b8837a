// The cost of physics in a race-sized world: a fixed step, and the queries the ships make.
//
// The world: a corridor 6000 units long along +z, 45 wide and 35 high (four wall boxes), 6 ships
// (box bodies with frozen rotation, pushed by a thrust of 100 and drifted and banked through
// their transforms every step, as the flight model does), 400 static trigger pickups and 300
// loose dynamic props drifting without gravity (awake all the time: the worst case).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace starlane {
namespace {

constexpr float TrackLength = 6000.0f;
constexpr float TrackCenterX = -10.0f;
constexpr float TrackWidth = 45.0f;
constexpr float TrackCenterY = 15.0f;
constexpr float TrackHeight = 35.0f;
constexpr int ShipCount = 6;
constexpr int PickupCount = 400;
constexpr int PropCount = 300;
constexpr float SensorRange = 250.0f;
constexpr float SensorRadius = 0.5f;

// Flies like a ship: thrust on the body, drift and bank through the transform.
class BenchShip : public Component {
public:
    void Start() override { body = GetComponent<Rigidbody>(); }
    void FixedUpdate() override {
        const float t = static_cast<float>(GetWorld().GetTime().FixedSeconds());
        body->AddForce(Vec3(0, 0, 100));
        GetTransform().Translate(Vec3(std::sin(t + phase) * 0.5f, std::cos(t * 0.7f + phase) * 0.2f, 0), Space::World);
        GetTransform().SetRotation(Math::Euler(0, 0, 20.0f * std::sin(t * 1.3f + phase)));
    }
    Rigidbody* body = nullptr;
    float phase = 0.0f;
};

struct RaceWorld {
    RaceWorld() : world(Settings()) {
        PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
        (void)physics;
        Random& random = world.GetRandom();
        const float minX = TrackCenterX - TrackWidth / 2;
        const float maxX = TrackCenterX + TrackWidth / 2;
        const float minY = TrackCenterY - TrackHeight / 2;
        const float maxY = TrackCenterY + TrackHeight / 2;
        auto wall = [this](const char* tag, const Vec3& center, const Vec3& size) {
            GameObject& object = world.CreateObject(tag);
            object.SetTag(tag);
            object.GetTransform().SetPosition(center);
            object.AddComponent<BoxCollider>(size);
        };
        wall("left", Vec3(minX - 1, TrackCenterY, TrackLength / 2), Vec3(2, TrackHeight, TrackLength));
        wall("right", Vec3(maxX + 1, TrackCenterY, TrackLength / 2), Vec3(2, TrackHeight, TrackLength));
        wall("bottom", Vec3(TrackCenterX, minY - 1, TrackLength / 2), Vec3(TrackWidth, 2, TrackLength));
        wall("down", Vec3(TrackCenterX, maxY + 1, TrackLength / 2), Vec3(TrackWidth, 2, TrackLength));

        for (int i = 0; i < ShipCount; ++i) {
            GameObject& ship = world.CreateObject("ship");
            ship.SetTag(i == 0 ? "player" : "agent");
            ship.GetTransform().SetPosition(Vec3(TrackCenterX - 15 + 6.0f * i, TrackCenterY, 20));
            ship.AddComponent<BoxCollider>(Vec3(2, 1, 4));
            Rigidbody& body = ship.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            body.SetDrag(1.0f);
            body.SetConstraints(RigidbodyConstraints::FreezeRotation);
            ship.AddComponent<BenchShip>().phase = static_cast<float>(i);
            ships.push_back(&ship.GetTransform());
        }
        for (int i = 0; i < PickupCount; ++i) {
            GameObject& pickup = world.CreateObject("pickup");
            pickup.SetTag(i % 3 == 0 ? "present" : "diamond");
            pickup.GetTransform().SetPosition(Vec3(random.Range(minX + 3, maxX - 3), random.Range(minY + 3, maxY - 3),
                                                   random.Range(50.0f, TrackLength)));
            pickup.AddComponent<SphereCollider>(random.Range(1.0f, 3.0f)).SetTrigger(true);
        }
        for (int i = 0; i < PropCount; ++i) {
            GameObject& prop = world.CreateObject("prop");
            prop.GetTransform().SetPosition(Vec3(random.Range(minX + 3, maxX - 3), random.Range(minY + 3, maxY - 3),
                                                 random.Range(50.0f, TrackLength)));
            prop.AddComponent<BoxCollider>(Vec3(random.Range(1.0f, 3.0f)));
            Rigidbody& body = prop.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            body.SetVelocity(Vec3(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f)));
            body.SetAngularVelocity(
                Vec3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)));
        }
        // The 13 directions of a ship's sensor (in the ship's frame; the ships barely turn).
        for (float offset : {70.0f, -70.0f}) {
            for (float angle : {60.0f, 90.0f, 120.0f}) sensor.push_back(Ray(angle, offset));
        }
        for (float angle = 60.0f; angle <= 120.0f; angle += 10.0f) sensor.push_back(Ray(angle, 0.0f));
        world.RunFrames(50, Time::FixedStepSeconds);  // placed, moving, contacts settled
    }

    static WorldSettings Settings() {
        WorldSettings settings;
        settings.logToStderr = false;
        settings.seed = 7;
        return settings;
    }
    static Vec3 Ray(float degrees, float endOffset) {
        const float radians = degrees * Math::Deg2Rad;
        return glm::normalize(Vec3(SensorRange * std::cos(radians), endOffset, SensorRange * std::sin(radians)));
    }
    // Every sensor cast of every ship, as the agents make them at each decision.
    int CastAll(PhysicsWorld& physics) {
        int hits = 0;
        for (Transform* ship : ships) {
            for (const Vec3& direction : sensor) {
                hits += physics.SphereCast(ship->Position(), SensorRadius, direction, SensorRange).has_value() ? 1 : 0;
            }
        }
        return hits;
    }

    World world;
    std::vector<Transform*> ships;
    std::vector<Vec3> sensor;
};

template <class F>
double TimeMicroseconds(F&& run) {
    auto begin = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
}

// Microseconds per fixed step: the ships' FixedUpdate, the physics step and its contact hooks.
void BM_RaceFixedStep(benchmark::State& state) {
    RaceWorld race;
    double total = 0.0;
    for (auto _ : state) total += TimeMicroseconds([&] { race.world.Frame(Time::FixedStepSeconds); });
    state.counters["us_per_step"] = total / static_cast<double>(state.iterations());
    state.counters["objects"] = race.world.GetSystem<PhysicsWorld>().ObjectCount();
}
BENCHMARK(BM_RaceFixedStep)->Unit(benchmark::kMicrosecond);

// Microseconds per sphere cast of 250 units (radius 0.5) from a ship along its sensor rays.
void BM_SensorSphereCast(benchmark::State& state) {
    RaceWorld race;
    PhysicsWorld& physics = race.world.GetSystem<PhysicsWorld>();
    const int casts = static_cast<int>(race.ships.size() * race.sensor.size());
    double total = 0.0;
    int hits = 0;
    for (auto _ : state) total += TimeMicroseconds([&] { hits += race.CastAll(physics); });
    state.counters["us_per_cast"] = total / (static_cast<double>(state.iterations()) * casts);
    state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * casts);
}
BENCHMARK(BM_SensorSphereCast)->Unit(benchmark::kMicrosecond);

// A fixed step followed by every ship's 13 casts: the first cast after the step also brings
// the moved bodies' bounds up to date.
void BM_RaceStepWithSensors(benchmark::State& state) {
    RaceWorld race;
    PhysicsWorld& physics = race.world.GetSystem<PhysicsWorld>();
    double total = 0.0;
    for (auto _ : state) {
        total += TimeMicroseconds([&] {
            race.world.Frame(Time::FixedStepSeconds);
            benchmark::DoNotOptimize(race.CastAll(physics));
        });
    }
    state.counters["us_per_step"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaceStepWithSensors)->Unit(benchmark::kMicrosecond);

// Microseconds per sphere overlap of radius 100 around a ship (a boost or fever aura).
void BM_AuraOverlap(benchmark::State& state) {
    RaceWorld race;
    PhysicsWorld& physics = race.world.GetSystem<PhysicsWorld>();
    double total = 0.0;
    std::size_t found = 0;
    int ship = 0;
    for (auto _ : state) {
        const Vec3 center = race.ships[static_cast<std::size_t>(ship++ % ShipCount)]->Position() + Vec3(0, 0, 500);
        total += TimeMicroseconds([&] { found += physics.OverlapSphere(center, 100.0f).size(); });
    }
    state.counters["us_per_overlap"] = total / static_cast<double>(state.iterations());
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AuraOverlap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace starlane
