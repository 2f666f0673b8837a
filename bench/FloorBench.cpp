// Figures beside their floors, measured in one run: a race's fixed step against Bullet's bare
// step for the same world, a sensor cast (alone, and within its fan) against a bare ray-box test,
// and a training agent step against one ship's share of the race's fixed step.
//
// The world is level 1's race with every pickup and the obstacle pack placed (range(0) 1), or
// the bare track (0), the player on the follow steering firing its gadgets. The race step is
// all a headless race does per fixed step (frames of 1/60 s included), averaged over the whole
// race; the floors are taken once, 25 s into it, on the world as it stands then (the time they
// take is left out of the race's). The training step is from a short generation of the shipped
// set-up (4 pairs) on one worker, after the races; the race's share per ship is its fixed step
// over the ships in its field.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <span>

#include "LevelOne.h"
#include "ShippedTraining.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereSweep.h"
#include "engine/scene/World.h"
#include "game/content/GameScenes.h"
#include "game/core/Tags.h"
#include "game/sim/HeadlessRace.h"

namespace starlane {
namespace {

constexpr int FloorFrame = 25 * 60;
constexpr int CastRepeats = 200;
constexpr int BareSteps = 100;
constexpr int TrainingPairs = 4;
constexpr float RayLength = 250.0f;
constexpr float CastRadius = 0.5f;
// An opponent's rays: the angles of its three groups and their end offsets.
constexpr float RayAngles[] = {60, 90, 120, 60, 90, 120, 60, 70, 80, 90, 100, 110, 120};
constexpr float RayEnds[] = {70, 70, 70, -70, -70, -70, 0, 0, 0, 0, 0, 0, 0};
constexpr int RayCount = 13;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Floors {
    double castSeconds = 0.0;
    double fanCastSeconds = 0.0;
    double rayBoxSeconds = 0.0;
    double bulletSeconds = 0.0;
    double spentSeconds = 0.0;
};

// The casts of one opponent's sensor from where the middle of the field is now, each repeated,
// and the same rays against a lone box in closed form; then Bullet's bare steps.
void MeasureFloors(World& world, Floors& floors) {
    const auto begin = Clock::now();
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    GameObject* ship = nullptr;
    for (GameObject* object : world.FindGameObjectsWithTag(Tags::Agent)) ship = ship ? ship : object;
    const Vec3 origin = ship ? ship->GetTransform().Position() : Vec3(0.0f);
    const Quat rotation = ship ? ship->GetTransform().Rotation() : Quat(1, 0, 0, 0);
    Vec3 directions[RayCount];
    for (int i = 0; i < RayCount; ++i) {
        const float radians = RayAngles[i] * Math::Deg2Rad;
        Vec3 direction = rotation * Vec3(RayLength * std::cos(radians), 0.0f, RayLength * std::sin(radians));
        direction.y = RayEnds[i];
        directions[i] = Math::Normalized(direction);
    }
    auto start = Clock::now();
    for (int r = 0; r < CastRepeats; ++r) {
        for (const Vec3& direction : directions) {
            std::optional<RaycastHit> hit =
                physics.SphereCast(origin, CastRadius, direction, RayLength, AllLayers, QueryTriggers::Collide);
            benchmark::DoNotOptimize(hit);
        }
    }
    floors.castSeconds += Since(start) / (CastRepeats * RayCount);
    // The same rays as the sensor casts them: one fan per group (3, 3 and 7 rays).
    std::optional<RaycastHit> fanHits[RayCount];
    const std::span<const Vec3> rays(directions);
    const std::span<std::optional<RaycastHit>> hits(fanHits);
    start = Clock::now();
    for (int r = 0; r < CastRepeats; ++r) {
        physics.SphereCastFan(origin, CastRadius, rays.subspan(0, 3), RayLength, hits.subspan(0, 3));
        physics.SphereCastFan(origin, CastRadius, rays.subspan(3, 3), RayLength, hits.subspan(3, 3));
        physics.SphereCastFan(origin, CastRadius, rays.subspan(6), RayLength, hits.subspan(6));
        benchmark::DoNotOptimize(fanHits);
    }
    floors.fanCastSeconds += Since(start) / (CastRepeats * RayCount);
    // A wall slab 40 units ahead of the ship, in its own frame.
    const Vec3 half(20.0f, 20.0f, 1.0f);
    const Vec3 fromBox = -Vec3(0.0f, 0.0f, 40.0f);
    start = Clock::now();
    for (int r = 0; r < CastRepeats; ++r) {
        for (const Vec3& direction : directions) {
            std::optional<float> met = SphereSweep::RayToRoundedBox(fromBox, direction, half, CastRadius, RayLength);
            benchmark::DoNotOptimize(met);
        }
    }
    floors.rayBoxSeconds += Since(start) / (CastRepeats * RayCount);
    start = Clock::now();
    for (int s = 0; s < BareSteps; ++s) physics.StepBulletAlone();
    floors.bulletSeconds += Since(start) / BareSteps;
    floors.spentSeconds += Since(begin);
}

void BM_RaceStepOverFloor(benchmark::State& state) {
    std::string error;
    std::optional<LevelData> level = LoadLevelOne(state);
    if (!level) return;
    double stepSeconds = 0.0;
    double shipStepSeconds = 0.0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    Floors floors;
    for (auto _ : state) {
        WorldSettings settings;
        settings.logToStderr = false;
        settings.seed = 1;
        World world(settings);
        int frames = 0;
        const double spentBefore = floors.spentSeconds;
        RaceReport report = HeadlessRace::Run(world, *level, Pilot::Follow, "", error, state.range(0) != 0, [&] {
            if (++frames == FloorFrame) MeasureFloors(world, floors);
        });
        const double raceWall = report.wallSeconds - (floors.spentSeconds - spentBefore);
        const double raceStep = raceWall / (report.gameSeconds / Time::FixedStepSeconds);
        stepSeconds += raceStep;
        shipStepSeconds += raceStep / static_cast<double>(std::max<std::size_t>(1, report.standings.size()));
        gameSeconds += report.gameSeconds;
        wallSeconds += raceWall;
    }
    std::optional<LevelData> trainingLevel = ShippedTraining::Level(state);
    if (!trainingLevel) return;
    std::unique_ptr<EvolutionTrainer> trainer = ShippedTraining::Trainer(*trainingLevel, 1, TrainingPairs);
    const ShippedTraining::Generation generation = ShippedTraining::Run(*trainer);
    if (generation.agentSteps == 0) {
        state.SkipWithError("the training generation played no agent step");
        return;
    }
    const double trainingStepSeconds = generation.wallSeconds / static_cast<double>(generation.agentSteps);
    const double runs = static_cast<double>(state.iterations());
    state.counters["race_us_per_step"] = stepSeconds / runs * 1e6;
    state.counters["bullet_us_per_step"] = floors.bulletSeconds / runs * 1e6;
    state.counters["race_over_bullet"] = stepSeconds / floors.bulletSeconds;
    state.counters["cast_ns"] = floors.castSeconds / runs * 1e9;
    state.counters["fan_cast_ns"] = floors.fanCastSeconds / runs * 1e9;
    state.counters["raybox_ns"] = floors.rayBoxSeconds / runs * 1e9;
    state.counters["cast_over_raybox"] = floors.castSeconds / floors.rayBoxSeconds;
    state.counters["ship_step_us"] = shipStepSeconds / runs * 1e6;
    state.counters["training_step_us"] = trainingStepSeconds * 1e6;
    state.counters["training_over_ship_step"] = trainingStepSeconds / (shipStepSeconds / runs);
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_RaceStepOverFloor)->ArgName("pickups")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace starlane
